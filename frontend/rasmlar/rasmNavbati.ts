// The in-app image queue: scene pictures drawn with the configured image model two at a time, each
// optionally looked at by an AI check and redrawn at most twice, and the notes of the check.
import type { AiAnswer, AiImage, AiRequest, ImageRequest } from '../kopruk/buyruqlar/turlar';
import { type ClipSource, cutChars, groupSceneFiles, isRecord, parseJsonRecord, parsePromptQueue, type ProjectDoc, replyJson } from '../project';
import { isTrackLocked } from '../project/tahrir/asos';
import { uiText } from '../matnlar';

export const imageModels = ['gemini-nano-banana-2.1', 'gemini-3-pro-image'] as const;
export const imageSizes = ['1K', '2K', '4K'] as const;

const prices: Record<string, Record<string, number>> = {
  'gemini-nano-banana-2.1': { '1K': 0.0336, '2K': 0.0504, '4K': 0.113 },
  'gemini-3-pro-image': { '1K': 0.134, '2K': 0.134, '4K': 0.24 },
};

/** Dollars for one picture, or null for a model or size without a price. */
export function imagePrice(model: string, size: string): number | null {
  return prices[model]?.[size] ?? null;
}

export function estimateCost(count: number, model: string, size: string): number | null {
  const price = imagePrice(model, size);
  return price === null ? null : Math.round(count * price * 100) / 100;
}

export function formatUsd(value: number | null): string {
  if (value === null) return '?';
  if (value < 0.1) return '$' + value.toFixed(3).replace(/0$/, '');
  return '$' + value.toFixed(2);
}

export interface ScenePrompt {
  id: string;
  sorov: string;
  ref: string[];
}

/** The scene entries of the queue text that have an image prompt, by upper-case id. */
export function scenePromptsFromQueue(text: string | null | undefined): Map<string, ScenePrompt> {
  const out = new Map<string, ScenePrompt>();
  if (!text) return out;
  for (const e of parsePromptQueue(text).sorovlar) {
    if (e.tur !== 'sahna' || e.sorov.trim() === '') continue;
    const id = e.id.toUpperCase();
    out.set(id, { id, sorov: e.sorov, ref: e.ref ?? [] });
  }
  return out;
}

export type RowState = 'bor' | 'kutmoqda' | 'chizilmoqda' | 'tekshirilmoqda' | 'tayyor' | 'tekshiring' | 'xato' | 'promptsiz';

export interface QueueRow {
  id: string;
  sorov: string;
  holat: RowState;
  izoh: string;
  urinish: number;
}

/** Scene ids (upper case) with a picture among the `rasm` folder's names. */
export function scenesWithPicture(rasmNomlari: readonly string[]): Set<string> {
  const grouped = groupSceneFiles(rasmNomlari).sahnalar;
  return new Set(Object.keys(grouped).filter((id) => grouped[id].rasm.length > 0).map((id) => id.toUpperCase()));
}

export function imageQueueRows(
  scenes: readonly { id: string }[],
  prompts: ReadonlyMap<string, ScenePrompt>,
  withPicture: ReadonlySet<string>,
  onlyMissing: boolean,
): QueueRow[] {
  return scenes.map((s) => {
    const id = s.id.toUpperCase();
    const prompt = prompts.get(id);
    if (!prompt) return { id, sorov: '', holat: 'promptsiz', izoh: '', urinish: 0 };
    const holat: RowState = onlyMissing && withPicture.has(id) ? 'bor' : 'kutmoqda';
    return { id, sorov: prompt.sorov, holat, izoh: '', urinish: 0 };
  });
}

export function pendingImageRows(rows: readonly QueueRow[]): QueueRow[] {
  return rows.filter((r) => r.holat === 'kutmoqda' || r.holat === 'xato');
}

/** Every picture clip of the scene shows `file`; the same document when none changes. */
/** What putting a new picture into its scene's clips did. */
export type SceneImagePlacement = 'qoyildi' | 'klipYoq' | 'qulf';

/**
 * Puts a scene's new picture file into the scene's picture clips on unlocked tracks. 'klipYoq' when no
 * clip shows the scene, 'qulf' when every clip that does is on a locked track (left as it is).
 */
export function placeSceneImage(loyiha: ProjectDoc, sceneId: string, file: string): { loyiha: ProjectDoc; holat: SceneImagePlacement } {
  const want = sceneId.toUpperCase();
  const ofScene = (k: ProjectDoc['kliplar'][number]) => k.turi === 'rasm' && k.manba?.tur === 'sahna' && k.manba.sahnaId.toUpperCase() === want;
  const own = loyiha.kliplar.filter(ofScene);
  if (own.length === 0) return { loyiha, holat: 'klipYoq' };
  if (own.every((k) => isTrackLocked(loyiha, k.yolakId))) return { loyiha, holat: 'qulf' };
  let changed = false;
  const kliplar = loyiha.kliplar.map((k) => {
    if (!ofScene(k) || k.manba?.tur !== 'sahna' || isTrackLocked(loyiha, k.yolakId) || k.manba.variant === file) return k;
    changed = true;
    const manba: ClipSource = { tur: 'sahna', sahnaId: k.manba.sahnaId, variant: file };
    return { ...k, manba };
  });
  return { loyiha: changed ? { ...loyiha, kliplar } : loyiha, holat: 'qoyildi' };
}

/** The project with the scene's new picture in its clips on unlocked tracks. */
export function setSceneImageVariant(loyiha: ProjectDoc, sceneId: string, file: string): ProjectDoc {
  return placeSceneImage(loyiha, sceneId, file).loyiha;
}

const checkKey = /^S\d{1,5}$/;

/** The stored check notes: scene id to note, 300 characters at most; anything unreadable is empty. */
export function readImageChecks(text: string | null | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  const value = parseJsonRecord(text);
  if (!value) return out;
  for (const [k, v] of Object.entries(value)) {
    if (checkKey.test(k) && typeof v === 'string') out[k] = cutChars(v, 300);
  }
  return out;
}

export function imageChecksText(checks: Readonly<Record<string, string>>): string {
  return JSON.stringify(checks, null, 2);
}

/** The check notes one writer set (a note) or cleared (null), by scene id. */
export type CheckNotes = Record<string, string | null>;

/** The notes with `own` laid on them: each note set or cleared by its scene, the others as they are. */
export function applyImageChecks(checks: Readonly<Record<string, string>>, own: Readonly<CheckNotes>): Record<string, string> {
  const out = { ...checks };
  for (const [id, note] of Object.entries(own)) {
    if (note === null) delete out[id];
    else out[id] = note;
  }
  return out;
}

/** The stored notes' text with `own` laid on it; the same text when `own` changes nothing. */
export function layImageChecks(text: string | null, own: Readonly<CheckNotes>): string | null {
  const now = readImageChecks(text);
  const next = applyImageChecks(now, own);
  const same = Object.keys(next).length === Object.keys(now).length && Object.entries(next).every(([k, v]) => now[k] === v);
  return same ? text : imageChecksText(next);
}

export function withNoTextRule(prompt: string): string {
  return `${prompt.trim()}\n\nDo not render any text, letters, captions or watermarks in the image.`;
}

export function withChangeRequest(prompt: string, change: string): string {
  const c = change.trim();
  if (c === '') return prompt;
  return `${prompt.trim()}\n\nChange for this version (follow it even where it differs from the description above): ${c}`;
}

export function imageAspect(loyiha: Pick<ProjectDoc, 'nisbat'>): '9:16' | '16:9' {
  return loyiha.nisbat === '9:16' ? '9:16' : '16:9';
}

// ---- The AI check ----

export interface CheckResult {
  mos: boolean;
  jiddiy: string[];
  tuzatish: string;
}

/** The reply format the prompt shows; as JSON it has either value of "ok". */
const checkFormat = '{"ok": true|false, "serious": ["short description", "..."], "fix": "one short English instruction to fix the image, empty if ok"}';
const checkExamples = ['true', 'false'].map((ok) => checkFormat.replace('true|false', ok));

export function checkPrompt(scenePrompt: string): string {
  return [
    'You are a strict quality checker for a video scene illustration. The attached image was generated from the scene prompt below.',
    'Serious problems (only these): visible text, letters, numbers or watermarks; broken anatomy (extra or missing fingers or limbs, distorted faces); the main subject or action clearly different from the prompt; a character clearly different from the described look; the important subject cut off by the frame.',
    'Minor style or color differences are NOT serious.',
    `Reply ONLY with JSON: ${checkFormat}`,
    '',
    'SCENE PROMPT:',
    scenePrompt.trim(),
  ].join('\n');
}


/** The check's reply, or null when it holds no boolean `ok`. */
export function readCheckAnswer(reply: string): CheckResult | null {
  const o = replyJson(reply, { keys: ['ok', 'serious', 'fix'], examples: checkExamples });
  if (!isRecord(o)) return null;
  if (typeof o.ok !== 'boolean') return null;
  const serious = Array.isArray(o.serious) ? o.serious : [];
  const jiddiy = serious
    .filter((x): x is string => typeof x === 'string')
    .map((x) => x.trim())
    .filter((x) => x !== '')
    .map((x) => cutChars(x, 200))
    .slice(0, 5);
  const tuzatish = typeof o.fix === 'string' ? cutChars(o.fix.trim(), 400) : '';
  if (!o.ok && jiddiy.length === 0 && tuzatish !== '') jiddiy.push(tuzatish);
  return { mos: jiddiy.length === 0, jiddiy, tuzatish };
}

function redrawPrompt(prompt: string, check: CheckResult): string {
  const lines = [prompt, '', 'IMPORTANT — the previous attempt had these problems, avoid them:', ...check.jiddiy.map((p) => `- ${p}`)];
  if (check.tuzatish !== '') lines.push(`Fix: ${check.tuzatish}`);
  return lines.join('\n');
}

// ---- Drawing ----

export interface DrawIo {
  rasmYarat(papka: string, sahna: string, sorov: ImageRequest, kutishda: (soniya: number) => void): Promise<string>;
  aiYoz(papka: string, sorov: AiRequest, kutishda: (soniya: number) => void): Promise<AiAnswer>;
  /** The saved picture as an image attachment for the AI. */
  rasmYukla(yol: string): Promise<AiImage>;
}

export type DrawState = { holat: 'chizilmoqda' | 'tekshirilmoqda'; urinish: number };

export interface DrawOptions {
  papka: string;
  sahna: string;
  sorov: string;
  nisbat: '16:9' | '9:16';
  tekshir: boolean;
  holat: (h: DrawState) => void;
  kutish: (soniya: number) => void;
  io: DrawIo;
}

export interface DrawResult {
  yol: string;
  tekshiruv: CheckResult | null;
  urinish: number;
}

/** The picture is drawn at most three times: a check that finds serious problems asks for another. */
export const maxAttempts = 3;

async function checkPicture(o: DrawOptions, yol: string): Promise<CheckResult | null> {
  try {
    const rasm = await o.io.rasmYukla(yol);
    const answer = await o.io.aiYoz(o.papka, { xizmat: 'gemini', tizim: '', matn: checkPrompt(o.sorov), qidiruv: false, rasmlar: [rasm] }, o.kutish);
    return readCheckAnswer(answer.matn);
  } catch {
    // A failed or cancelled check never costs the picture already saved.
    return null;
  }
}

export async function drawSceneImage(o: DrawOptions): Promise<DrawResult> {
  let prompt = o.sorov;
  for (let n = 1; ; n++) {
    o.holat({ holat: 'chizilmoqda', urinish: n });
    const yol = await o.io.rasmYarat(o.papka, o.sahna, { model: '', olcham: '', matn: withNoTextRule(prompt), nisbat: o.nisbat }, o.kutish);
    if (!o.tekshir) return { yol, tekshiruv: null, urinish: n };
    o.holat({ holat: 'tekshirilmoqda', urinish: n });
    const check = await checkPicture(o, yol);
    if (check === null || check.mos || n >= maxAttempts) return { yol, tekshiruv: check, urinish: n };
    prompt = redrawPrompt(o.sorov, check);
  }
}

// ---- Running the queue ----

/** Runs `handler` over the tasks with at most `workers` at once, until none is left or stop is asked. */
export async function runPool<T>(tasks: readonly T[], workers: number, handler: (task: T) => Promise<void>, stopped: () => boolean): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < tasks.length && !stopped()) {
      const task = tasks[next++];
      await handler(task);
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, Math.floor(workers)) }, worker));
}

const messageOf = (e: unknown) => (e instanceof Error ? e.message : typeof e === 'string' ? e : String(e)).replace(/^Error: /, '');

export const failureStreakLimit = 3;

export interface QueueRunOptions {
  vazifalar: readonly QueueRow[];
  papka: string;
  nisbat: '16:9' | '9:16';
  tekshir: boolean;
  /** The notes this run set or cleared, by scene id; filled in place. */
  tekshiruvlar: CheckNotes;
  ozgar: (id: string, qism: Partial<QueueRow>) => void;
  /** A drawn picture's file; answers a note for the row when the picture could not be shown on the timeline. */
  tayyor: (id: string, yol: string) => string | void;
  toxtadimi: () => boolean;
  toxtat: () => void;
  kutish?: (id: string, soniya: number) => void;
  io: DrawIo;
  /** Replaces the drawing routine (tests, the chat panel). */
  tayyorla?: (o: DrawOptions) => Promise<DrawResult>;
}

/** Draws the rows two at a time; answers the last error when three failures in a row stopped the run. */
export async function runImageQueue(o: QueueRunOptions): Promise<string | null> {
  const draw = o.tayyorla ?? drawSceneImage;
  let streak = 0;
  let stopError: string | null = null;
  await runPool(
    o.vazifalar,
    2,
    async (row) => {
      try {
        const r = await draw({
          papka: o.papka,
          sahna: row.id,
          sorov: row.sorov,
          nisbat: o.nisbat,
          tekshir: o.tekshir,
          holat: (h) => o.ozgar(row.id, { holat: h.holat, urinish: h.urinish, izoh: h.urinish > 1 ? uiText('rasmNavbat.qayta', { n: h.urinish - 1 }) : '' }),
          kutish: (s) => o.kutish?.(row.id, s),
          io: o.io,
        });
        streak = 0;
        const joy = o.tayyor(row.id, r.yol) ?? '';
        const problems = r.tekshiruv && !r.tekshiruv.mos ? r.tekshiruv.jiddiy.join('; ') : '';
        o.tekshiruvlar[row.id] = problems !== '' ? problems : null;
        o.ozgar(row.id, { holat: problems !== '' ? 'tekshiring' : 'tayyor', izoh: [problems, joy].filter((x) => x !== '').join(' '), urinish: r.urinish });
      } catch (e) {
        const text = messageOf(e);
        if (text === 'bekor' || o.toxtadimi()) {
          o.ozgar(row.id, { holat: 'kutmoqda', izoh: '' });
          return;
        }
        o.ozgar(row.id, { holat: 'xato', izoh: text });
        streak += 1;
        if (streak >= failureStreakLimit) {
          stopError = text;
          o.toxtat();
        }
      }
    },
    o.toxtadimi,
  );
  return stopError;
}
