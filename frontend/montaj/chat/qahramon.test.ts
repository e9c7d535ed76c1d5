import { describe, expect, it } from 'vitest';
import type { RecurringCharacter } from '../../kutubxona';
import { doc, rasm } from '../../project/namuna';
import type { Scene } from '../../project/turlar';
import { readScriptWork } from '../../ssenariy/ish';
import { emptyChat } from './hujjat';
import { buildAssistantContext, problemStartTime } from './kontekst';
import { buildAssistantPrompt, checkPromptLine } from './prompt';
import { buildCastTable, checkCharacters, narrationGender, type CastTable } from './qahramon';
import { describeAutomaticCheck } from './tavsif';

const own = (id: string, nom: string, qulf: string): RecurringCharacter => ({ id, nom, rol: '', tur: 'cartoon', qulf, referensNomi: `${id}-ref` });
const characters = [own('o-lola', 'Lola rasmi', 'a young woman with a long braid'), own('o-bek', '', 'a tall man with a short beard')];

/** A stored script work: scenes given as their roles, the plan's people and the cast. */
function work(o: { bolimlar?: unknown[]; personajlar?: unknown[]; qahramonlar?: unknown[] }) {
  return readScriptWork({ versiya: 3, reja: { personajlar: o.personajlar ?? [] }, sahnalar: o.bolimlar ?? [], qahramonlar: o.qahramonlar ?? [] }).ish;
}
const section = (...sahnalar: object[]) => ({ sarlavha: 'x', izi: 'x', sahnalar: sahnalar.map((s) => ({ matn: 'a', ...s })) });

describe('cast table', () => {
  it('is none without a work or without a cast', () => {
    expect(buildCastTable(null, characters)).toBeNull();
    expect(buildCastTable(work({ bolimlar: [section({})], personajlar: [{ ism: 'Lola' }] }), characters)).toBeNull();
  });

  it('numbers every planned scene across sections, padded to three digits and four from 1000, with its roles', () => {
    const katta = Array.from({ length: 200 }, () => ({ main: false }));
    const w = work({
      bolimlar: [section({ qahramonlar: ['A'] }, {}, { main: false }, { qahramonlar: ['B', 'MAIN'] }), null, ...Array.from({ length: 5 }, () => section(...katta))],
      qahramonlar: [{ rol: 'MAIN', personajId: 'yigit', ism: '' }],
    });
    const t = buildCastTable(w, characters)!;
    expect(t.sahnalar.slice(0, 4)).toEqual([
      { id: 'S001', rollar: ['A'] },
      { id: 'S002', rollar: ['MAIN'] },
      { id: 'S003', rollar: [] },
      { id: 'S004', rollar: ['MAIN', 'B'] },
    ]);
    expect(t.sahnalar.map((s) => s.id).slice(1002, 1004)).toEqual(['S1003', 'S1004']);
    expect(t.sahnalar[998].id).toBe('S999');
    expect(t.sahnalar).toHaveLength(1004);
  });

  it('names each member by its character and reads the picture and person genders', () => {
    const w = work({
      personajlar: [
        { ism: 'Lola', jins: 'female' },
        { ism: 'Bek', tasvir: 'her older brother, a driver' },
        { ism: 'Sam', tasvir: 'a quiet neighbour' },
        { ism: '  ' },
      ],
      qahramonlar: [
        { rol: 'MAIN', personajId: 'yigit', ism: '' },
        { rol: 'A', personajId: 'o-lola', ism: 'lola' },
        { rol: 'B', personajId: 'o-bek', ism: 'Bek' },
      ],
    });
    expect(buildCastTable(w, characters)!.cast).toEqual([
      { rol: 'MAIN', ism: '', rasm: 'Yigit', rasmJins: 'erkak', odamJins: null },
      { rol: 'A', ism: 'lola', rasm: 'Lola rasmi', rasmJins: 'ayol', odamJins: 'ayol' },
      // A person whose description has both kinds of words has no gender; a character without a name shows its id.
      { rol: 'B', ism: 'Bek', rasm: 'o-bek', rasmJins: 'erkak', odamJins: null },
    ]);
    expect(buildCastTable(w, characters)!.ismlar).toEqual(['Lola', 'Bek', 'Sam']);
    // An unknown character: its id, no picture gender; a person not in the plan: no person gender.
    const yoq = work({ qahramonlar: [{ rol: 'A', personajId: 'o-yoq', ism: 'Zara' }] });
    expect(buildCastTable(yoq, [])!.cast).toEqual([{ rol: 'A', ism: 'Zara', rasm: 'o-yoq', rasmJins: null, odamJins: null }]);
  });
});

describe('narration gender', () => {
  it.each([
    ['en', 'She opened the door and took her bag.', 'ayol'],
    ['en', 'He said the book was his.', 'erkak'],
    ['ru', 'Она открыла дверь, и её ждали.', 'ayol'],
    ['ru', 'Он пришёл, и его встретили.', 'erkak'],
    ['es', 'Ella abrió la puerta.', 'ayol'],
    ['es', 'Él abrió la puerta.', 'erkak'],
    ['pt', 'Ela abriu a porta da casa dela.', 'ayol'],
    ['pt', 'Ele abriu a porta.', 'erkak'],
  ] as const)('reads %s pronouns: %s', (_til, matn, jins) => {
    expect(narrationGender(matn)).toBe(jins);
  });

  it.each([
    ['both kinds', 'She waved and he waved back.'],
    ['words containing pronouns', 'The theme there: shell, hero, Helen, othello.'],
    ['the Spanish article', 'El coche es rojo y el perro duerme.'],
    ['no pronoun', 'Lola opened the door.'],
  ])('gives none for %s', (_nima, matn) => {
    expect(narrationGender(matn)).toBeNull();
  });
});

describe('character check', () => {
  const member = (rol: 'MAIN' | 'A' | 'B', ism: string, rasmJins: 'erkak' | 'ayol' | null, odamJins: 'erkak' | 'ayol' | null = null) => ({ rol, ism, rasm: `${ism || rol} rasmi`, rasmJins, odamJins });
  const table = (sahnalar: CastTable['sahnalar'], cast: CastTable['cast']): CastTable => ({ sahnalar, cast, ismlar: cast.map((c) => c.ism).filter(Boolean) });
  const narration = (...pairs: [string, string][]) => new Map(pairs);

  it.each([
    [
      'a person drawn with the other gender, once per role',
      table([{ id: 'S001', rollar: ['A'] }, { id: 'S002', rollar: ['A'] }], [member('A', 'Lola', 'erkak', 'ayol')]),
      narration(['S001', 'Lola walks.'], ['S002', 'She walks.']),
      [{ tur: 'cast', sahna: 'S001', jins: 'ayol', rasmJins: 'erkak' }],
    ],
    [
      'a narration naming only someone the picture does not show',
      table([{ id: 'S001', rollar: ['A'] }], [member('A', 'Lola', 'ayol'), member('B', 'Bek', 'erkak')]),
      narration(['S001', 'Then BEK, tired, came home.']),
      [{ tur: 'ism', sahna: 'S001', ismlar: ['Bek'], rasmda: ['Lola'] }],
    ],
    [
      'no name problem when one named person is in the picture',
      table([{ id: 'S001', rollar: ['A'] }], [member('A', 'Lola', 'ayol'), member('B', 'Bek', 'erkak')]),
      narration(['S001', 'Lola called Bek.']),
      [],
    ],
    [
      'names matched as whole words only',
      table([{ id: 'S001', rollar: ['A'] }], [member('A', 'Lola', 'ayol'), member('B', 'Bek', 'erkak')]),
      narration(['S001', 'Lola met Bekzod.']),
      [],
    ],
    [
      'a lone named member spoken of with the other pronouns',
      table([{ id: 'S001', rollar: ['MAIN'] }], [member('MAIN', 'Aziz', 'ayol')]),
      narration(['S001', 'Aziz opened his notebook. He smiled.']),
      [{ tur: 'jins', sahna: 'S001', jins: 'erkak', rasmJins: 'ayol' }],
    ],
    [
      'no pronoun check when the member is not named, or two are shown',
      table([{ id: 'S001', rollar: ['MAIN'] }, { id: 'S002', rollar: ['MAIN', 'A'] }], [member('MAIN', 'Aziz', 'ayol'), member('A', 'Lola', 'ayol')]),
      narration(['S001', 'He smiled.'], ['S002', 'Aziz and Lola: he smiled.']),
      [],
    ],
    [
      'scenes without roles or not in the project are left out',
      table([{ id: 'S001', rollar: [] }, { id: 'S009', rollar: ['A'] }], [member('A', 'Lola', 'erkak', 'ayol')]),
      narration(['S001', 'Bek and Lola.']),
      [],
    ],
  ] as const)('%s', (_nima, t, n, kutilgan) => {
    expect(checkCharacters(t as CastTable, n)).toEqual(kutilgan);
  });
});

describe('character check in the assistant context', () => {
  const sahna = (id: string, matn: string): Scene => ({ id, bob: 'Kirish', tur: 'still', davomiylik: 5, caption: '', harakat: '', sfx: [], fayl: '', matn });
  const man = (n: number) => `S${String(n).padStart(3, '0')}`;

  it('lists the problems in the prompt (12, then the rest counted), describes them and moves the player to the first scene', () => {
    const ids = Array.from({ length: 14 }, (_, i) => man(i + 1));
    const l = doc({
      sahnalar: [sahna('S000', 'Intro.'), ...ids.map((id) => sahna(id, 'Lola laughed. He was happy.'))],
      kliplar: [rasm('k0', 0, 5000, { manba: { tur: 'sahna', sahnaId: 'S000' } }), ...ids.map((id, i) => rasm(`k${i + 1}`, 5000 * (i + 1), 5000, { manba: { tur: 'sahna', sahnaId: id } }))],
    });
    const qahramonlar: CastTable = {
      sahnalar: ids.map((id) => ({ id, rollar: ['A'] })),
      cast: [{ rol: 'A', ism: 'Lola', rasm: 'Qiz', rasmJins: 'ayol', odamJins: null }],
      ismlar: ['Lola'],
    };
    const ctx = buildAssistantContext(l, { nom: 'Sinov', pleyhed: 0, tanlanganKlip: null, chat: emptyChat(), qahramonlar });
    const c = ctx.kuzatuvlar.find((k) => k.tur === 'qahramon')!;
    expect(c.sahnalar).toEqual(ids);
    const line = checkPromptLine(c);
    expect(line).toBe(
      'pictures whose recurring character does not match the narration (the picture must be regenerated; you cannot fix it with marks): ' +
        ids.slice(0, 12).map((id) => `${id} (narration: a man, picture: a woman)`).join(', ') +
        ' and 2 more',
    );
    expect(buildAssistantPrompt(ctx, 'check')).toContain(`- ${line}`);
    expect(problemStartTime(c, ctx)).toBe(5000);

    const two = { ...c, qahramonlar: [c.qahramonlar![0], { tur: 'ism' as const, sahna: 'S002', ismlar: ['Bek', 'Sam'], rasmda: ['Lola'] }] };
    expect(describeAutomaticCheck(two)).toBe('Rasmdagi qahramon ovozga mos emas (rasmni qayta yaratish kerak): S001 — ovozda erkak, rasmda ayol; S002 — ovozda Bek, Sam, rasmda Lola');
    expect(checkPromptLine(two)).toContain('S002 (narration names Bek, Sam, picture shows Lola)');
  });

  it('has no character check without character data', () => {
    const l = doc({ sahnalar: [sahna('S001', 'He left.')], kliplar: [rasm('k1', 0, 5000, { manba: { tur: 'sahna', sahnaId: 'S001' } })] });
    expect(buildAssistantContext(l, { nom: 'x', pleyhed: 0, tanlanganKlip: null, chat: emptyChat() }).kuzatuvlar.map((k) => k.tur)).not.toContain('qahramon');
  });
});
