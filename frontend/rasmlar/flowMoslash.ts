// Pictures the user picked in the assistant window, put into scenes: by the scene code in the file
// name, by the name's words (through an AI text service, or compared word by word) and, for names
// that say nothing, by what the pictures show; and several files at once in the one-at-a-time mode.
import { matchPicturesWithAi, noSuggestion, promptSceneText, replyMatches, type LooseFile, type PictureMatchIo } from '../project/sahnaMoslash';
import { getBaseName, compareNames } from '../project/nomlar';
import { extensionOf, pendingPhase, type AssistantState, type Phase, type Present, type QueueItem } from './yordamchi';
import { cutChars } from '../project/qiymat';

const pictureExts = new Set(['png', 'jpg', 'webp']);

export const isPictureFile = (nom: string) => pictureExts.has(extensionOf(nom));

const sceneCode = /(?<![A-Za-z0-9])([ST])(\d{1,5})(?!\d)/gi;

/** The queue ids a file name holds as scene codes (S5 and S005 alike). */
export function codesInName(nom: string): string[] {
  const base = nom.replace(/\.[^.]*$/, '');
  return [...base.matchAll(sceneCode)].map((m) => (m[1].toUpperCase() === 'S' ? 'S' + m[2].replace(/^0+(?=\d)/, '').padStart(3, '0') : 'T' + String(Number(m[2]))));
}

/** The base name without extension, hash tail, further extension and copy number, with separators as blanks. */
export function cleanFileName(nom: string): string {
  let t = getBaseName(nom).replace(/\.[A-Za-z0-9]{2,5}$/, '');
  t = t.replace(/\s*\(\d+\)$/, '');
  t = t.replace(/[_\- ][0-9a-fA-F]{8,}$/, '');
  t = t.replace(/\.[A-Za-z0-9]{2,5}$/, '').replace(/\s*\(\d+\)$/, '');
  return t.replace(/[_\-.]+/g, ' ').replace(/\s+/g, ' ').trim();
}

const stopWords = new Set(
  'a an the of in on at to with and or is are from by his her its their as into onto over under one two three four five six figure figures stick character characters image picture photo scene view shot close up wide'.split(' '),
);

/** The name's meaningful words: runs of 3+ letters, stop words dropped, a plural or verb ending cut. */
export function nameWords(text: string): string[] {
  const out: string[] = [];
  for (const w of text.toLowerCase().match(/[a-z]{3,}/g) ?? []) {
    if (stopWords.has(w)) continue;
    const stem = w.replace(/(ing|ed|es|s)$/, '');
    if (stem.length >= 3) out.push(stem);
  }
  return out;
}

const genericStart = /^(img|image|images|photo|pxl|dsc|screenshot|download|downloaded|untitled|file|rasm|flow|generated)/i;

/** A name from which no scene can be told. */
export function isGenericName(nom: string): boolean {
  const clean = cleanFileName(nom);
  const n = nameWords(clean).length;
  return (genericStart.test(clean) && n < 3) || n < 2;
}

/** A character sample, never put into a scene. */
export function isSampleName(nom: string, refs: readonly string[]): boolean {
  const lower = getBaseName(nom).toLowerCase();
  if (lower.includes('namuna') || lower.includes('reference') || /(^|[^a-z0-9])ref([^a-z0-9]|$)/.test(lower)) return true;
  return refs.some((r) => r.trim() !== '' && lower.includes(r.trim().toLowerCase()));
}

export type MatchSource = 'kod' | 'ai' | 'rasm' | 'soz' | 'qolda' | 'namuna';

export interface Proposal {
  yol: string;
  nom: string;
  sahna: string | null;
  ishonch: number;
  manba: MatchSource | null;
}

export interface GroupScene {
  id: string;
  tavsif: string;
}

interface Candidate {
  fayl: number;
  sahna: string;
  ishonch: number;
}

/** Best pairs first: each file and scene used once, confidence above 0. */
function takeBest(cands: readonly Candidate[], proposals: Proposal[], open: Set<string>, manba: MatchSource): void {
  for (const c of [...cands].sort((a, b) => b.ishonch - a.ishonch)) {
    if (c.ishonch <= 0 || proposals[c.fayl].sahna !== null || proposals[c.fayl].manba === 'namuna' || !open.has(c.sahna)) continue;
    proposals[c.fayl] = { ...proposals[c.fayl], sahna: c.sahna, ishonch: c.ishonch, manba };
    open.delete(c.sahna);
  }
}

/** The SCENE text of a prompt with blank runs collapsed, at most 260 characters. */
export function sceneDescription(prompt: string): string {
  return cutChars(promptSceneText(prompt).replace(/\s+/g, ' '), 260);
}

export const nameMatchSystem = 'You match image files to the scenes of a video plan by their file names. You answer with JSON only.';

export function nameMatchPrompt(names: readonly string[], scenes: readonly GroupScene[]): string {
  return [
    'An image generator made one picture for each scene below and named every file by what it drew (in its own words, in any order). Match each file to its scene.',
    '',
    'Files (number | file name):',
    '<<<',
    ...names.map((n, i) => `${i + 1} | ${n}`),
    '>>>',
    '',
    'Scenes (id | what the picture shows):',
    '<<<',
    ...scenes.map((s) => `${s.id} | ${s.tavsif}`),
    '>>>',
    '',
    '- Each scene gets at most one file and each file at most one scene. Synonyms count (headache = pain, crowd = many people).',
    '- If no scene clearly fits a file, answer null: a wrong match is worse than none.',
    '- "confidence": 0–1; 0.9+ only when the name clearly describes that scene and no other.',
    '',
    'Reply with JSON only, no other text:',
    JSON.stringify({ matches: [{ file: 1, scene: 'S005', confidence: 0.9 }, { file: 2, scene: null, confidence: 0 }] }),
  ].join('\n');
}

/** The name reply's pairs (file index from 0), or null when it is unusable. */
export function parseNameReply(reply: string, fileCount: number, sceneIds: readonly string[]): { fayl: number; sahna: string; ishonch: number }[] | null {
  const list = replyMatches(reply);
  if (list === null) return null;
  const out: { fayl: number; sahna: string; ishonch: number }[] = [];
  for (const m of list.slice(0, 1000)) {
    if (typeof m !== 'object' || m === null) continue;
    const { file, scene, confidence } = m as Record<string, unknown>;
    if (typeof file !== 'number' || !Number.isInteger(file) || file < 1 || file > fileCount || typeof scene !== 'string') continue;
    const sahna = scene.trim().toUpperCase();
    if (!sceneIds.includes(sahna)) continue;
    const ishonch = typeof confidence === 'number' && Number.isFinite(confidence) ? Math.min(1, Math.max(0, confidence)) : 0.5;
    out.push({ fayl: file - 1, sahna, ishonch });
  }
  return out;
}

/** Word matching: the share of the file's words found in the scene's description, at most 0.75. */
export function wordScore(fileWords: readonly string[], sceneWords: ReadonlySet<string>): number {
  if (fileWords.length === 0) return 0;
  const shared = fileWords.filter((w) => sceneWords.has(w)).length;
  return Math.min(0.75, (shared / fileWords.length) * 0.75);
}

export interface MatchIo {
  /** Asks the text service (null without a ready one). */
  aiYoz: ((tizim: string, matn: string) => Promise<string>) | null;
  /** Shows pictures to a service that looks at them (null without a ready one). */
  rasmlar: PictureMatchIo | null;
  xatoMatni: (x: unknown) => string;
}

export type MatchNote = { kalit: 'fy.mKalitsiz' | 'fy.mAiOqilmadi' } | { kalit: 'fy.mAiXato'; xato: string } | { kalit: 'fy.mUmumiyNom'; soni: number };

export interface MatchProposal {
  takliflar: Proposal[];
  izohlar: MatchNote[];
}

/** Proposes a scene for every picked picture of a group, stage by stage. */
export async function proposeMatches(yollar: readonly string[], scenes: readonly GroupScene[], refs: readonly string[], io: MatchIo): Promise<MatchProposal> {
  const files = yollar.filter((y) => isPictureFile(y)).map((yol) => ({ yol, nom: getBaseName(yol) }));
  const takliflar: Proposal[] = files.map((f) => ({ ...f, sahna: null, ishonch: 0, manba: null }));
  const open = new Set(scenes.map((s) => s.id));
  const izohlar: MatchNote[] = [];

  takeBest(
    files.flatMap((f, i) => codesInName(f.nom).filter((id) => open.has(id)).map((sahna) => ({ fayl: i, sahna, ishonch: 1 }))),
    takliflar,
    open,
    'kod',
  );
  files.forEach((f, i) => {
    if (takliflar[i].sahna === null && isSampleName(f.nom, refs)) takliflar[i] = { ...takliflar[i], manba: 'namuna' };
  });
  const free = () => takliflar.flatMap((t, i) => (t.sahna === null && t.manba !== 'namuna' ? [i] : []));
  const openScenes = () => scenes.filter((s) => open.has(s.id));

  const named = free().filter((i) => !isGenericName(files[i].nom));
  if (named.length > 0 && open.size > 0) {
    let pairs: Candidate[] | null = null;
    if (io.aiYoz === null) izohlar.push({ kalit: 'fy.mKalitsiz' });
    else {
      const sc = openScenes();
      try {
        const reply = await io.aiYoz(nameMatchSystem, nameMatchPrompt(named.map((i) => cleanFileName(files[i].nom)), sc));
        const parsed = parseNameReply(reply, named.length, sc.map((s) => s.id));
        if (parsed === null) izohlar.push({ kalit: 'fy.mAiOqilmadi' });
        else pairs = parsed.map((p) => ({ fayl: named[p.fayl], sahna: p.sahna, ishonch: p.ishonch }));
      } catch (x) {
        izohlar.push({ kalit: 'fy.mAiXato', xato: io.xatoMatni(x) });
      }
    }
    if (pairs !== null) takeBest(pairs, takliflar, open, 'ai');
    else {
      const sceneWords = openScenes().map((s) => ({ id: s.id, w: new Set(nameWords(s.tavsif)) }));
      const cands = named.flatMap((i) => {
        const fw = nameWords(cleanFileName(files[i].nom));
        return sceneWords.map((s) => ({ fayl: i, sahna: s.id, ishonch: wordScore(fw, s.w) }));
      });
      takeBest(cands, takliflar, open, 'soz');
    }
  }

  const generic = free().filter((i) => isGenericName(files[i].nom));
  if (generic.length > 0 && open.size > 0) {
    if (io.rasmlar === null) izohlar.push({ kalit: 'fy.mUmumiyNom', soni: generic.length });
    else {
      const loose: LooseFile[] = generic.map((i) => ({ yol: files[i].yol, nom: files[i].nom, turi: 'rasm' }));
      const r = await matchPicturesWithAi({
        fayllar: loose,
        takliflar: loose.map(() => noSuggestion),
        sahnalar: { rasm: openScenes(), video: [] },
        io: io.rasmlar,
        xatoMatni: io.xatoMatni,
        oqilmadi: () => '',
      });
      takeBest(
        r.takliflar.flatMap((t, k) => (t.sahna === null ? [] : [{ fayl: generic[k], sahna: t.sahna, ishonch: t.ishonch }])),
        takliflar,
        open,
        'rasm',
      );
    }
  }

  const left = free();
  if (left.length === 1 && open.size === 1) takliflar[left[0]] = { ...takliflar[left[0]], sahna: [...open][0], ishonch: 0.5, manba: 'qolda' };
  return { takliflar, izohlar };
}

export const doubtfulBelow = 0.6;

/** The proposals in scene order (unplaced last), then by name. */
export function orderProposals(takliflar: readonly Proposal[], sceneOrder: readonly string[]): Proposal[] {
  const at = (t: Proposal) => (t.sahna === null ? Infinity : sceneOrder.indexOf(t.sahna));
  return [...takliflar].sort((a, b) => at(a) - at(b) || compareNames(a.nom, b.nom));
}

/** A scene chosen by hand; another file that held it lets it go. */
export function chooseScene(takliflar: readonly Proposal[], yol: string, sahna: string | null): Proposal[] {
  return takliflar.map((t) => {
    if (t.yol === yol) return { ...t, sahna, ishonch: sahna === null ? 0 : 1, manba: sahna === null ? null : 'qolda' };
    return sahna !== null && t.sahna === sahna ? { ...t, sahna: null, ishonch: 0, manba: null } : t;
  });
}

export interface Placement {
  yol: string;
  id: string;
  faza: Phase;
}

/**
 * Several files picked in the one-at-a-time mode: in natural name order, a file whose name holds a
 * queue item's code goes to it (once per item and kind); the others fill the first waiting items of
 * their kind that are not skipped.
 */
export function placePickedFiles(yollar: readonly string[], items: readonly QueueItem[], s: AssistantState, present: Present): { joylar: Placement[]; qolgan: string[] } {
  const sorted = [...yollar].sort((a, b) => compareNames(getBaseName(a), getBaseName(b)));
  const kindOf = (yol: string): Phase | null => (extensionOf(yol) === 'mp4' ? 'video' : isPictureFile(yol) ? 'rasm' : null);
  const used = new Set<string>();
  const joylar: Placement[] = [];
  const rest: string[] = [];
  const qolgan: string[] = [];
  for (const yol of sorted) {
    const faza = kindOf(yol);
    if (faza === null) {
      qolgan.push(yol);
      continue;
    }
    const id = codesInName(getBaseName(yol)).find((c) => items.some((i) => i.id === c) && !used.has(`${c}:${faza}`));
    if (id === undefined) {
      rest.push(yol);
      continue;
    }
    used.add(`${id}:${faza}`);
    joylar.push({ yol, id, faza });
  }
  for (const yol of rest) {
    const faza = kindOf(yol)!;
    const item = items.find((i) => !s.otkazildi.includes(i.id) && !used.has(`${i.id}:${faza}`) && pendingPhase(i, s, present) === faza);
    if (!item) {
      qolgan.push(yol);
      continue;
    }
    used.add(`${item.id}:${faza}`);
    joylar.push({ yol, id: item.id, faza });
  }
  return { joylar, qolgan };
}
