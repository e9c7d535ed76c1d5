// Matching loose pictures and videos (files without a scene id in their file name) to the scenes
// that still lack a file: by name, by order, by an AI answer or by hand; and their copy names.
import { getMediaKind } from './manbalar';
import { compareNames, getBaseName, getFreeFileName, joinPath, parseSceneFileName, sceneId } from './nomlar';
import { parsePromptQueue } from './promptNavbati';
import { cutChars, isRecord } from './qiymat';
import { replyJson, type ReplyShape } from './replyJson';
import type { ProjectDoc } from './turlar';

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

/** The reply format the prompt shows. */
const matchesFormat = '{"matches":[{"picture":1,"scene":"S014","confidence":0.9},{"picture":2,"scene":null,"confidence":0}]}';

/** A matches reply: pictures (or files, by their names) with their scenes. */
const matchesShape: ReplyShape = { keys: ['matches'], items: ['picture', 'file', 'scene', 'confidence'], examples: [matchesFormat] };

/** The `matches` list of a reply (or a bare list), or null when the reply holds none. */
export function replyMatches(matn: string): unknown[] | null {
  const x = replyJson(matn, matchesShape);
  if (Array.isArray(x)) return x;
  if (isRecord(x) && Array.isArray(x.matches)) return x.matches;
  return null;
}

/**
 * Reads the AI's matches for one batch of `n` pictures: entries with an integer picture 1..n and a
 * listed scene (trimmed, upper-cased) or null, confidence clamped to 0..1, a later entry for a
 * picture kept only when more confident; chosen at the chosen confidence. Null when unreadable.
 */
export function parseMatchReply(matn: string, n: number, sahnalar: readonly string[]): (Suggestion | null)[] | null {
  const royxat = replyMatches(matn);
  if (royxat === null) return null;
  const natija: (Suggestion | null)[] = Array.from({ length: n }, () => null);
  for (const m of royxat.slice(0, 1000)) {
    if (typeof m !== 'object' || m === null) continue;
    const { picture, scene, confidence } = m as Record<string, unknown>;
    if (typeof picture !== 'number' || !Number.isInteger(picture) || picture < 1 || picture > n) continue;
    const sahna = typeof scene === 'string' ? scene.trim().toUpperCase() : null;
    if (scene !== null && (sahna === null || !sahnalar.includes(sahna))) continue;
    const ishonch = sahna === null ? 0 : typeof confidence === 'number' && Number.isFinite(confidence) ? Math.min(1, Math.max(0, confidence)) : 0;
    const oldin = natija[picture - 1];
    if (oldin !== null && oldin.sahna !== null && oldin.ishonch >= ishonch) continue;
    natija[picture - 1] = { sahna, ishonch, manba: 'ai', tanlangan: sahna !== null && ishonch >= chosenConfidence };
  }
  return natija;
}

/** A scene offered to the AI with what its picture should show. */
export interface SceneForAi {
  id: string;
  tavsif: string;
}

export interface AiPicture {
  tur: 'image/jpeg' | 'image/png' | 'image/webp';
  data: string;
}

export interface PictureMatchIo {
  /** Loads a file as the picture sent to the service (a video as one frame). */
  rasm: (f: LooseFile) => Promise<AiPicture>;
  /** Sends one request with its pictures; answers the reply text. */
  aiYoz: (matn: string, rasmlar: AiPicture[]) => Promise<string>;
}

export const pictureMatchSystem = 'You match pictures to the scenes of a video plan. You answer with JSON only.';
export const pictureBatchSize = 5;

/** The request text for one batch of pictures. */
export function pictureMatchPrompt(n: number, sahnalar: readonly SceneForAi[]): string {
  return [
    `These ${n} picture${n === 1 ? '' : 's'} were made for a video but lost their scene numbers. They are attached in order: picture 1 is the first one.`,
    '',
    'Scenes that still have no picture (id | what the picture should show):',
    '<<<',
    ...sahnalar.map((s) => `${s.id} | ${s.tavsif}`),
    '>>>',
    '',
    'Choose the scene of each picture by what is drawn in it: people, objects, place, action, any text.',
    '- Each scene gets at most one picture: when two pictures fit one scene, the better one wins and the other gets null.',
    '- If no scene clearly fits a picture, answer null: a wrong match is worse than none.',
    '- "confidence": 0–1; 0.9+ only for an exact match.',
    '',
    'Reply with JSON only, no other text:',
    matchesFormat,
  ].join('\n');
}

/** How many requests the unchosen files of kinds that lack scenes take. */
export function pictureRequestCount(fayllar: readonly LooseFile[], takliflar: readonly Suggestion[], sahnalar: Readonly<Record<LooseKind, readonly SceneForAi[]>>): number {
  return (['rasm', 'video'] as const).reduce((n, tur) => {
    if (sahnalar[tur].length === 0) return n;
    return n + Math.ceil(fayllar.filter((f, i) => f.turi === tur && !takliflar[i].tanlangan).length / pictureBatchSize);
  }, 0);
}

export interface PictureMatchResult {
  takliflar: Suggestion[];
  soralgan: number;
  xatolar: string[];
  toxtadi: boolean;
}

/**
 * Shows the unchosen files, five per request and kind, to an AI service that looks at them, and
 * takes its scene for each where it beats the earlier suggestion. A stop ends after the current batch.
 */
export async function matchPicturesWithAi(o: {
  fayllar: readonly LooseFile[];
  takliflar: readonly Suggestion[];
  sahnalar: Readonly<Record<LooseKind, readonly SceneForAi[]>>;
  io: PictureMatchIo;
  holat?: (n: number, jami: number) => void;
  toxtadimi?: () => boolean;
  xatoMatni: (x: unknown) => string;
  oqilmadi: (nomlar: string) => string;
}): Promise<PictureMatchResult> {
  const takliflar = [...o.takliflar];
  const xatolar: string[] = [];
  const partiyalar: { tur: LooseKind; idlar: number[] }[] = [];
  for (const tur of ['rasm', 'video'] as const) {
    if (o.sahnalar[tur].length === 0) continue;
    const idlar = o.fayllar.flatMap((f, i) => (f.turi === tur && !takliflar[i].tanlangan ? [i] : []));
    for (let k = 0; k < idlar.length; k += pictureBatchSize) partiyalar.push({ tur, idlar: idlar.slice(k, k + pictureBatchSize) });
  }
  let soralgan = 0;
  for (const p of partiyalar) {
    if (o.toxtadimi?.()) return { takliflar: keepUniqueChoices(o.fayllar, takliflar), soralgan, xatolar, toxtadi: true };
    o.holat?.(soralgan + 1, partiyalar.length);
    const yuklangan: { i: number; rasm: AiPicture }[] = [];
    for (const i of p.idlar) {
      try {
        yuklangan.push({ i, rasm: await o.io.rasm(o.fayllar[i]) });
      } catch (x) {
        xatolar.push(`${o.fayllar[i].nom}: ${o.xatoMatni(x)}`);
      }
    }
    if (yuklangan.length === 0) continue;
    const sahnalar = o.sahnalar[p.tur];
    const nomlar = yuklangan.map((y) => o.fayllar[y.i].nom).join(', ');
    soralgan++;
    let javob: string;
    try {
      javob = await o.io.aiYoz(pictureMatchPrompt(yuklangan.length, sahnalar), yuklangan.map((y) => y.rasm));
    } catch (x) {
      xatolar.push(`${nomlar}: ${o.xatoMatni(x)}`);
      continue;
    }
    const natija = parseMatchReply(javob, yuklangan.length, sahnalar.map((s) => s.id));
    if (natija === null) {
      xatolar.push(o.oqilmadi(nomlar));
      continue;
    }
    natija.forEach((t, k) => {
      if (t === null) return;
      const i = yuklangan[k].i;
      const oldin = takliflar[i];
      if (oldin.sahna === null || t.ishonch > oldin.ishonch) takliflar[i] = t;
    });
  }
  return { takliflar: keepUniqueChoices(o.fayllar, takliflar), soralgan, xatolar, toxtadi: false };
}

const normalPath = (yol: string) => yol.replace(/\//g, '\\').toLowerCase();

/** Scenes lacking a file of each kind: pictures in `rasm`, hero scenes' clips in `video`. */
export function lackingScenes(loyiha: ProjectDoc, holat: { rasm: readonly string[]; video: readonly string[] }): LackingScenes {
  const bor = (nomlar: readonly string[]) => new Set(nomlar.flatMap((n) => parseSceneFileName(n)?.id ?? []));
  const rasm = bor(holat.rasm);
  const video = bor(holat.video);
  return {
    rasm: loyiha.sahnalar.filter((s) => !rasm.has(s.id)).map((s) => s.id),
    video: loyiha.sahnalar.filter((s) => s.tur === 'hero' && !video.has(s.id)).map((s) => s.id),
  };
}

/**
 * Pictures and clips without a scene id in their name: the caller's extra files, then the folder's
 * `rasm` and `video` files, then the media list's entries, each group in natural name order and
 * without repeats; only kinds for which some scene lacks a file.
 */
export function listLooseFiles(loyiha: ProjectDoc, papka: string, holat: { rasm: readonly string[]; video: readonly string[] }, qoshimcha: readonly string[] = []): { fayllar: LooseFile[]; yoq: LackingScenes } {
  const yoq = lackingScenes(loyiha, holat);
  const korilgan = new Set<string>();
  const fayllar: LooseFile[] = [];
  const guruh = (yollar: readonly string[]) => {
    const qism: LooseFile[] = [];
    for (const yol of yollar) {
      const nom = getBaseName(yol);
      const turi = getMediaKind(nom);
      if ((turi !== 'rasm' && turi !== 'video') || parseSceneFileName(nom) !== null || yoq[turi].length === 0) continue;
      const kalit = normalPath(yol);
      if (korilgan.has(kalit)) continue;
      korilgan.add(kalit);
      qism.push({ yol, nom, turi });
    }
    fayllar.push(...qism.sort((a, b) => compareNames(a.nom, b.nom)));
  };
  guruh(qoshimcha);
  guruh([...holat.rasm.map((n) => joinPath(joinPath(papka, 'rasm'), n)), ...holat.video.map((n) => joinPath(joinPath(papka, 'video'), n))]);
  guruh(loyiha.media.filter((m) => m.turi === 'rasm' || m.turi === 'video').map((m) => m.yol));
  return { fayllar, yoq };
}

const sceneSection = /^SCENE:[ \t]*([\s\S]*?)(?=^(?:STYLE|CHARACTERS|FRAMING|AVOID):|(?![\s\S]))/m;

/** The SCENE section of a prompt, or the whole prompt when it has none. */
export function promptSceneText(prompt: string): string {
  const m = sceneSection.exec(prompt);
  return (m && m[1].trim() !== '' ? m[1] : prompt).trim();
}

/** What each scene's picture should show, for the AI: the prompt's scene, else caption and narration. */
export function sceneDescriptions(loyiha: ProjectDoc, promptlar: string | null): Map<string, string> {
  const prompts = new Map<string, string>();
  if (promptlar !== null) for (const e of parsePromptQueue(promptlar).sorovlar) if (e.tur === 'sahna') prompts.set(e.id, promptSceneText(e.sorov));
  return new Map(
    loyiha.sahnalar.map((s) => {
      const matn = prompts.get(s.id) || [s.caption, s.matn].map((t) => t.trim()).filter((t) => t !== '').join('. ') || '(no description)';
      return [s.id, cutChars(matn.replace(/\s+/g, ' ').trim(), 220)];
    }),
  );
}
