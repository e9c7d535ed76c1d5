// Matching loose pictures and videos (files without a scene id in their file name) to the scenes
// that still lack a file: by name, by order, by an AI answer or by hand; and their copy names.
import { compareNames, getFreeFileName, sceneId } from '../../project/nomlar';

export type LooseKind = 'rasm' | 'video';

export interface LooseFile {
  yol: string;
  nom: string;
  turi: LooseKind;
}

export interface Suggestion {
  sahna: string | null;
  ishonch: number;
  manba: 'nom' | 'tartib' | 'ai' | 'qolda' | null;
  tanlangan: boolean;
}

/** Scenes lacking a file, per kind, in scene order. */
export interface LackingScenes {
  rasm: string[];
  video: string[];
}

export const chosenConfidence = 0.6;
export const noSuggestion: Suggestion = { sahna: null, ishonch: 0, manba: null, tanlangan: false };

const nameId = /(?:^|[^a-z0-9])(?:s|scene|sahna)[ _-]?0*(\d{1,4})(?![0-9])/i;

/** The scene id a loose file's name points to ("scene_14.jpg", "S14 final.png"), or null. */
export function sceneIdFromLooseName(nom: string): string | null {
  const m = nameId.exec(nom.replace(/\.[^.]*$/, ''));
  if (!m || Number(m[1]) === 0) return null;
  return sceneId(Number(m[1]));
}

/** Among chosen suggestions of one kind only the most confident keeps a scene (the first of equals). */
export function keepUniqueChoices(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[]): Suggestion[] {
  const eng = new Map<string, number>();
  takliflar.forEach((t, i) => {
    if (!t.tanlangan || t.sahna === null) return;
    const kalit = `${fayllar[i].turi}:${t.sahna}`;
    const j = eng.get(kalit);
    if (j === undefined || t.ishonch > takliflar[j].ishonch) eng.set(kalit, i);
  });
  return takliflar.map((t, i) => (t.tanlangan && t.sahna !== null && eng.get(`${fayllar[i].turi}:${t.sahna}`) !== i ? { ...t, tanlangan: false } : t));
}

/** First suggestions: scenes read from the file names. */
export function suggestByName(fayllar: readonly LooseFile[], yoq: LackingScenes): Suggestion[] {
  return keepUniqueChoices(
    fayllar,
    fayllar.map((f) => {
      const id = sceneIdFromLooseName(f.nom);
      return id !== null && yoq[f.turi].includes(id) ? { sahna: id, ishonch: 1, manba: 'nom', tanlangan: true } : noSuggestion;
    }),
  );
}

/** Scenes still free for a kind: lacking ones not chosen by any file. */
function freeScenes(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], yoq: LackingScenes, tur: LooseKind): string[] {
  const band = new Set(takliflar.filter((t, i) => t.tanlangan && fayllar[i].turi === tur).map((t) => t.sahna));
  return yoq[tur].filter((s) => !band.has(s));
}

/**
 * By order, per kind: when the unchosen files are as many as the free scenes, files in natural name
 * order get the scenes in scene order. Null when no kind qualifies.
 */
export function matchByOrder(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], yoq: LackingScenes): Suggestion[] | null {
  const natija = [...takliflar];
  let ozgardi = false;
  for (const tur of ['rasm', 'video'] as const) {
    const bosh = fayllar.map((f, i) => ({ f, i })).filter(({ f, i }) => f.turi === tur && !takliflar[i].tanlangan);
    const erkin = freeScenes(fayllar, takliflar, yoq, tur);
    if (bosh.length === 0 || bosh.length !== erkin.length) continue;
    bosh.sort((a, b) => compareNames(a.f.nom, b.f.nom)).forEach(({ i }, n) => (natija[i] = { sahna: erkin[n], ishonch: 1, manba: 'tartib', tanlangan: true }));
    ozgardi = true;
  }
  return ozgardi ? natija : null;
}

/** A choice by hand (null: none); another file of the same kind holding that scene lets it go. */
export function chooseByHand(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], i: number, sahna: string | null): Suggestion[] {
  return takliflar.map((t, j) => {
    if (j === i) return { sahna, ishonch: sahna === null ? 0 : 1, manba: 'qolda', tanlangan: true };
    return sahna !== null && t.tanlangan && t.sahna === sahna && fayllar[j].turi === fayllar[i].turi ? { ...t, tanlangan: false } : t;
  });
}

/** The scenes a file's list offers: those lacking its kind minus those other files chose, plus its own. */
export function sceneChoices(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], yoq: LackingScenes, i: number): string[] {
  const tur = fayllar[i].turi;
  const boshqalar = new Set(takliflar.filter((t, j) => j !== i && t.tanlangan && fayllar[j].turi === tur).map((t) => t.sahna));
  return yoq[tur].filter((s) => !boshqalar.has(s) || takliflar[i].sahna === s);
}

export interface CopyPlan {
  fayl: LooseFile;
  ichki: LooseKind;
  nom: string;
}

/** Target names for the chosen files, in list order, each the first free scene-file name in its folder. */
export function planCopies(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], bor: Readonly<Record<LooseKind, readonly string[]>>): CopyPlan[] {
  const band: Record<LooseKind, string[]> = { rasm: [...bor.rasm], video: [...bor.video] };
  const reja: CopyPlan[] = [];
  fayllar.forEach((f, i) => {
    const t = takliflar[i];
    if (!t.tanlangan || t.sahna === null) return;
    let kengaytma = (/\.([^.]+)$/.exec(f.nom)?.[1] ?? '').toLowerCase();
    if (kengaytma === 'jpeg') kengaytma = 'jpg';
    const nom = getFreeFileName(t.sahna, kengaytma, band[f.turi]);
    band[f.turi].push(nom);
    reja.push({ fayl: f, ichki: f.turi, nom });
  });
  return reja;
}

/**
 * Reads the AI's matches for one batch of `n` pictures: entries with an integer picture 1..n and a
 * listed scene (or null), confidence clamped to 0..1; chosen at the chosen confidence.
 */
export function parseMatchReply(matn: string, n: number, sahnalar: readonly string[]): (Suggestion | null)[] {
  const natija: (Suggestion | null)[] = Array.from({ length: n }, () => null);
  let x: unknown;
  try {
    const t = matn.trim();
    const bosh = t.search(/[[{]/);
    const oxir = Math.max(t.lastIndexOf('}'), t.lastIndexOf(']'));
    x = bosh < 0 || oxir < bosh ? undefined : JSON.parse(t.slice(bosh, oxir + 1));
  } catch {
    return natija;
  }
  const royxat = Array.isArray(x) ? x : typeof x === 'object' && x !== null && Array.isArray((x as { matches?: unknown }).matches) ? (x as { matches: unknown[] }).matches : [];
  for (const m of royxat.slice(0, 1000)) {
    if (typeof m !== 'object' || m === null) continue;
    const { picture, scene, confidence } = m as Record<string, unknown>;
    if (typeof picture !== 'number' || !Number.isInteger(picture) || picture < 1 || picture > n) continue;
    if (scene !== null && (typeof scene !== 'string' || !sahnalar.includes(scene))) continue;
    const ishonch = typeof confidence === 'number' && Number.isFinite(confidence) ? Math.min(1, Math.max(0, confidence)) : 0;
    natija[picture - 1] = { sahna: scene, ishonch: scene === null ? 0 : ishonch, manba: 'ai', tanlangan: scene !== null && ishonch >= chosenConfidence };
  }
  return natija;
}
