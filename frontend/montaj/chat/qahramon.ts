// Who each scene picture shows and who its narration speaks of: the script work's cast by scene, and
// the check that a recurring character's picture fits what the narration says.
import {
  builtinCharacters,
  findCharacter,
  guessCharacterLook,
  guessPersonLook,
  type CastRole,
  type RecurringCharacter,
} from '../../kutubxona';
import { sceneId } from '../../project/nomlar';
import type { ScriptWork } from '../../ssenariy/ish';
import { sceneRoles } from '../../ssenariy/qahramonTanlash';

export type Gender = 'erkak' | 'ayol';

export interface CastMember {
  rol: CastRole;
  /** The story person's name (empty for an unnamed main character). */
  ism: string;
  /** The character's name, else its id. */
  rasm: string;
  /** The gender the character is drawn with. */
  rasmJins: Gender | null;
  /** The gender of the plan's person of the same name. */
  odamJins: Gender | null;
}

export interface CastTable {
  /** Every planned scene in order with the roles in its picture. */
  sahnalar: { id: string; rollar: CastRole[] }[];
  cast: CastMember[];
  /** The plan's people's names. */
  ismlar: string[];
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

/** The cast by scene from the script work; null when the work has no cast. */
export function buildCastTable(work: ScriptWork | null, userCharacters: readonly RecurringCharacter[]): CastTable | null {
  if (!work || work.qahramonlar.length === 0) return null;
  const sahnalar: CastTable['sahnalar'] = [];
  for (const split of work.sahnalar) for (const s of split?.sahnalar ?? []) sahnalar.push({ id: sceneId(sahnalar.length + 1), rollar: sceneRoles(s) });
  const odamlar = work.reja?.personajlar ?? [];
  const cast = work.qahramonlar.map((e): CastMember => {
    const c = findCharacter(e.personajId, userCharacters, builtinCharacters);
    const odam = e.ism.trim() === '' ? undefined : odamlar.find((p) => sameName(p.ism, e.ism));
    return {
      rol: e.rol,
      ism: e.ism,
      rasm: c?.nom.trim() || e.personajId,
      rasmJins: c ? guessCharacterLook(c.qulf).jins : null,
      odamJins: odam ? guessPersonLook(odam).jins : null,
    };
  });
  return { sahnalar, cast, ismlar: odamlar.map((p) => p.ism.trim()).filter((n) => n !== '') };
}

const wordPatterns = new Map<string, RegExp>();

/** The text holds the phrase as whole words, ignoring case. */
function saysWord(text: string, phrase: string): boolean {
  const key = phrase.toLowerCase();
  let re = wordPatterns.get(key);
  if (!re) {
    const body = key.trim().replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/\s+/g, '\\s+');
    re = new RegExp(`(?<![\\p{L}\\p{N}])${body}(?![\\p{L}\\p{N}])`, 'iu');
    wordPatterns.set(key, re);
  }
  return re.test(text);
}

// Singular third-person pronouns: English, Russian, Spanish, Portuguese. Forms that double as
// articles or plurals (Spanish "la", Portuguese "a", Russian "им") tell nothing and are left out.
const femalePronouns = ['she', 'her', 'hers', 'herself', 'она', 'её', 'ее', 'ей', 'неё', 'нее', 'ней', 'нею', 'ею', 'сама', 'ella', 'ela', 'dela', 'nela'];
const malePronouns = ['he', 'him', 'his', 'himself', 'он', 'его', 'него', 'ему', 'нему', 'нём', 'нем', 'сам', 'él', 'ele', 'dele', 'nele'];

const wordsOf = (text: string) => text.toLowerCase().match(/[\p{L}\p{N}]+/gu) ?? [];

/** The gender the narration's pronouns speak of: one kind only, else none. */
export function narrationGender(text: string): Gender | null {
  let ayol = 0;
  let erkak = 0;
  for (const w of wordsOf(text)) {
    if (femalePronouns.includes(w)) ayol++;
    else if (malePronouns.includes(w)) erkak++;
  }
  return ayol > 0 && erkak === 0 ? 'ayol' : erkak > 0 && ayol === 0 ? 'erkak' : null;
}

export type CharacterProblem =
  | { tur: 'ism'; sahna: string; ismlar: string[]; rasmda: string[] }
  | { tur: 'cast' | 'jins'; sahna: string; jins: Gender; rasmJins: Gender };

/** How a cast member is named in the lists: the story name, else the character's. */
export const castLabel = (c: CastMember) => c.ism.trim() || c.rasm;

/**
 * Scenes whose picture cannot fit the narration: a role drawn with the other gender than its person
 * (once per role), a narration naming only people the picture does not show, or a lone named
 * character whose pronouns in the narration are of the other gender.
 */
export function checkCharacters(table: CastTable, narration: ReadonlyMap<string, string>): CharacterProblem[] {
  const natija: CharacterProblem[] = [];
  const aytildi = new Set<CastRole>();
  for (const s of table.sahnalar) {
    const matn = narration.get(s.id);
    if (s.rollar.length === 0 || matn === undefined) continue;
    const kadrda = table.cast.filter((c) => s.rollar.includes(c.rol));
    let castBor = false;
    for (const c of kadrda) {
      if (c.odamJins === null || c.rasmJins === null || c.odamJins === c.rasmJins) continue;
      castBor = true;
      if (aytildi.has(c.rol)) continue;
      aytildi.add(c.rol);
      natija.push({ tur: 'cast', sahna: s.id, jins: c.odamJins, rasmJins: c.rasmJins });
    }
    const nomlangan = table.ismlar.filter((n) => saysWord(matn, n));
    if (nomlangan.length > 0 && !nomlangan.some((n) => kadrda.some((c) => sameName(c.ism, n)))) {
      natija.push({ tur: 'ism', sahna: s.id, ismlar: nomlangan, rasmda: s.rollar.map((r) => { const c = kadrda.find((x) => x.rol === r); return c ? castLabel(c) : r; }) });
      continue;
    }
    if (kadrda.length !== 1 || castBor) continue;
    const [yolgiz] = kadrda;
    if (yolgiz.ism.trim() === '' || yolgiz.rasmJins === null || !saysWord(matn, yolgiz.ism)) continue;
    const jins = narrationGender(matn);
    if (jins !== null && jins !== yolgiz.rasmJins) natija.push({ tur: 'jins', sahna: s.id, jins, rasmJins: yolgiz.rasmJins });
  }
  return natija;
}
