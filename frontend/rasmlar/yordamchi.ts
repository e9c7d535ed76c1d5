// The assistant window's model: its work document, the queue items from the prompt-queue file, what
// each scene still waits for, which download to take next, the file name it gets, and the batch
// groups with their request text for the generation site's agent.
import { isRecord, parseJsonRecord, parsePromptQueue } from '../project';
import type { DownloadEntry } from '../kopruk/buyruqlar/turlar';
import { changeWorkText } from '../kopruk/ishHujjati';

export const assistantStateFile = 'flow-yordamchi.json';
export const watchIntervalMs = 2000;

export interface AssistantState {
  versiya: 1;
  boshlandi: number;
  bajarildi: Record<string, string>;
  otkazildi: string[];
  korilgan: string[];
  pauza: boolean;
  video: boolean;
  videoBajarildi: Record<string, string>;
  namunaTayyor: string[];
}

export function freshAssistantState(now: number): AssistantState {
  return { versiya: 1, boshlandi: now, bajarildi: {}, otkazildi: [], korilgan: [], pauza: false, video: false, videoBajarildi: {}, namunaTayyor: [] };
}

const idKey = /^[ST]\d{1,5}$/;

function doneMap(v: unknown): Record<string, string> {
  const out: Record<string, string> = {};
  if (!isRecord(v)) return out;
  for (const [k, x] of Object.entries(v)) if (idKey.test(k) && typeof x === 'string' && x.length < 300) out[k] = x;
  return out;
}

const texts = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);

/** The stored state; unreadable text, a missing or newer version gives a fresh one. */
export function readAssistantState(text: string | null, now: number): AssistantState {
  const v = parseJsonRecord(text);
  if (!v || typeof v.versiya !== 'number' || v.versiya > 1) return freshAssistantState(now);
  return {
    versiya: 1,
    boshlandi: typeof v.boshlandi === 'number' && Number.isFinite(v.boshlandi) ? v.boshlandi : now,
    bajarildi: doneMap(v.bajarildi),
    otkazildi: texts(v.otkazildi).filter((x) => x.length >= 1 && x.length <= 1999 && idKey.test(x)).slice(-2000),
    korilgan: texts(v.korilgan).slice(-500),
    pauza: v.pauza === true,
    video: v.video === true,
    videoBajarildi: doneMap(v.videoBajarildi),
    namunaTayyor: texts(v.namunaTayyor).slice(-50),
  };
}

export function assistantStateText(s: AssistantState): string {
  const kept = { ...s, otkazildi: s.otkazildi.slice(-2000), korilgan: s.korilgan.slice(-500), namunaTayyor: s.namunaTayyor.slice(-50) };
  return JSON.stringify(kept, null, 1);
}

/**
 * Lays a change onto the project's stored assistant state as it is (read fresh, based on the version
 * read): another page's marks stay. Where none is stored, the change starts from a fresh state that
 * began when `shown`, the state the window showed, did (downloads made since then are its own).
 * Answers the state as stored then.
 */
export async function changeAssistantState(papka: string, ozgarish: (now: AssistantState) => AssistantState, shown: AssistantState | null): Promise<AssistantState> {
  const since = shown?.boshlandi ?? Date.now();
  const matn = await changeWorkText(papka, assistantStateFile, (now) => {
    const s = readAssistantState(now, since);
    const next = ozgarish(s);
    return next === s ? now : assistantStateText(next);
  });
  return readAssistantState(matn, since);
}

/** A download filed under scene `id`: the scene's picture (or video) is done and the download seen. */
export function withFiled(s: AssistantState, f: { id: string; faza: Phase; yol: string }, path: string): AssistantState {
  return f.faza === 'video'
    ? { ...s, videoBajarildi: { ...s.videoBajarildi, [f.id]: path }, korilgan: [...s.korilgan, f.yol] }
    : { ...s, bajarildi: { ...s.bajarildi, [f.id]: path }, otkazildi: s.otkazildi.filter((x) => x !== f.id), korilgan: [...s.korilgan, f.yol] };
}

// ---- Queue items and files ----

export interface QueueItem {
  id: string;
  tur: 'sahna' | 'prevyu';
  prompt: string;
  videoPrompt: string;
  ref: string[];
}

export function queueItems(text: string, withThumbnails: boolean): { items: QueueItem[]; xatolar: string[]; nisbat: string } {
  const q = parsePromptQueue(text);
  const items = q.sorovlar
    .filter((e) => e.tur === 'sahna' || withThumbnails)
    .map((e) => ({ id: e.id, tur: e.tur, prompt: e.sorov, videoPrompt: e.video ? e.videoSorov : '', ref: e.ref ?? [] }));
  return { items, xatolar: q.xatolar, nisbat: q.nisbat };
}

const presentName = /^([ST])(\d{1,5})(?:-\d+)?\.[^.]+$/i;

/** The scene ids named by files of a folder ("S" ids with three digits, "T" ids plain). */
export function presentIds(names: readonly string[]): Set<string> {
  const out = new Set<string>();
  for (const name of names) {
    const m = presentName.exec(name);
    if (!m) continue;
    const letter = m[1].toUpperCase();
    const n = Number(m[2]);
    out.add(letter === 'S' ? 'S' + String(n).padStart(3, '0') : 'T' + String(n));
  }
  return out;
}

export interface Present {
  rasm: ReadonlySet<string>;
  video: ReadonlySet<string>;
}

export type Phase = 'rasm' | 'video';

export function pendingPhase(item: QueueItem, s: AssistantState, present: Present): Phase | null {
  if (!s.bajarildi[item.id] && !present.rasm.has(item.id)) return 'rasm';
  if (s.video && item.tur === 'sahna' && item.videoPrompt.trim() !== '' && !s.videoBajarildi[item.id] && !present.video.has(item.id)) return 'video';
  return null;
}

/** The files present without the pictures of scenes the user chose to take again: those wait for a new one. */
export function withRedone(present: Present, redone: ReadonlySet<string>): Present {
  if (redone.size === 0) return present;
  return { rasm: new Set([...present.rasm].filter((id) => !redone.has(id))), video: present.video };
}

/** The picked item when it still waits for something, else the first waiting item that is not skipped. */
export function currentStep(items: readonly QueueItem[], s: AssistantState, present: Present, picked: string | null): { item: QueueItem; faza: Phase } | null {
  const chosen = picked === null ? undefined : items.find((i) => i.id === picked);
  if (chosen) {
    const faza = pendingPhase(chosen, s, present);
    if (faza) return { item: chosen, faza };
  }
  for (const item of items) {
    if (s.otkazildi.includes(item.id)) continue;
    const faza = pendingPhase(item, s, present);
    if (faza) return { item, faza };
  }
  return null;
}

export function counts(items: readonly QueueItem[], s: AssistantState, present: Present): { tayyor: number; jami: number; otkazildi: number; videoTayyor: number; videoJami: number } {
  const done = (i: QueueItem) => Boolean(s.bajarildi[i.id]) || present.rasm.has(i.id);
  const videos = items.filter((i) => i.tur === 'sahna' && i.videoPrompt.trim() !== '');
  return {
    tayyor: items.filter(done).length,
    jami: items.length,
    otkazildi: items.filter((i) => s.otkazildi.includes(i.id) && !done(i)).length,
    videoTayyor: videos.filter((i) => Boolean(s.videoBajarildi[i.id]) || present.video.has(i.id)).length,
    videoJami: videos.length,
  };
}

// ---- Downloads ----

export const reminderAfterMs = 180_000;

/** Whether to remind the user to download: a prompt was copied and nothing arrived for 3 minutes since. */
export function reminderDue(copiedAt: number | null, takenAt: number | null, now: number): boolean {
  if (copiedAt === null) return false;
  return now - Math.max(copiedAt, takenAt ?? 0) >= reminderAfterMs;
}

/** The downloads to take, oldest first: a size seen unchanged since the previous poll, not yet handled, not older than the start. */
export function downloadCandidates(entries: readonly DownloadEntry[], previousSizes: ReadonlyMap<string, number>, s: AssistantState): DownloadEntry[] {
  const handled = new Set(s.korilgan);
  return entries
    .filter((e) => e.hajm > 0 && previousSizes.get(e.yol) === e.hajm && !handled.has(e.yol) && e.vaqt >= s.boshlandi)
    .sort((a, b) => a.vaqt - b.vaqt);
}

export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  const ext = dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
  return ext === 'jpeg' ? 'jpg' : ext;
}

const pictureExt = new Set(['png', 'jpg', 'jpeg', 'webp']);

export function fitsPhase(name: string, faza: Phase): boolean {
  const ext = extensionOf(name);
  return faza === 'video' ? ext === 'mp4' : pictureExt.has(ext);
}

/** The subfolder and free name a download is saved under for its scene. */
export function targetFor(id: string, sourceName: string, existing: readonly string[]): { ichki: 'rasm' | 'video'; nom: string } | null {
  const ext = extensionOf(sourceName);
  const ichki = ext === 'mp4' ? 'video' : 'rasm';
  const taken = new Set(existing.map((n) => n.toLowerCase()));
  for (let n = 1; n <= 999; n++) {
    const nom = n === 1 ? `${id}.${ext}` : `${id}-${n}.${ext}`;
    if (!taken.has(nom.toLowerCase())) return { ichki, nom };
  }
  return null;
}

// ---- Batch groups ----

export interface BatchGroup {
  kalit: string;
  ref: string[];
  qism: number;
  items: QueueItem[];
}

const refKey = (refs: readonly string[]) => refs.map((r) => r.trim()).sort().join('+');

/** The items that are not skipped, grouped by their reference set and cut into parts of at most 10. */
export function batchGroups(items: readonly QueueItem[], s: AssistantState): BatchGroup[] {
  const byKey = new Map<string, QueueItem[]>();
  for (const item of items) {
    if (s.otkazildi.includes(item.id)) continue;
    const key = refKey(item.ref);
    byKey.set(key, [...(byKey.get(key) ?? []), item]);
  }
  const keys = [...byKey.keys()].filter((k) => k !== '');
  if (byKey.has('')) keys.push('');
  const out: BatchGroup[] = [];
  for (const key of keys) {
    const group = byKey.get(key)!;
    const parts = Math.ceil(group.length / 10);
    const size = Math.ceil(group.length / parts);
    for (let i = 0; i < parts; i++) {
      out.push({ kalit: parts > 1 ? `${key}#${i + 1}` : key, ref: key === '' ? [] : key.split('+'), qism: i + 1, items: group.slice(i * size, (i + 1) * size) });
    }
  }
  return out;
}

interface Sections {
  style: string;
  characters: string;
  scene: string;
  framing: string;
  avoid: string;
}

const sectionLine = /^(STYLE|CHARACTERS|SCENE|FRAMING|AVOID):\s*(.*)$/;

function promptSections(prompt: string): Sections | null {
  const found: Partial<Record<keyof Sections, string[]>> = {};
  let open: keyof Sections | null = null;
  for (const line of prompt.split('\n')) {
    const m = sectionLine.exec(line);
    if (m) {
      open = m[1].toLowerCase() as keyof Sections;
      found[open] = [m[2]];
    } else if (open) found[open]!.push(line);
  }
  const text = (k: keyof Sections) => (found[k] ?? []).join('\n').trim();
  if (text('scene') === '') return null;
  return { style: text('style'), characters: text('characters'), scene: text('scene'), framing: text('framing'), avoid: text('avoid') };
}

const endStop = (t: string) => (/[.!?]$/.test(t) ? t : `${t}.`);
const avoidItems = (t: string) => t.replace(/\.$/, '').split(',').map((x) => x.trim()).filter((x) => x !== '');

/** The one request text for the agent that draws a group's pending pictures. */
export function buildBatchRequest(items: readonly QueueItem[], refs: readonly string[]): string {
  const n = items.length;
  const ratio = items.map((i) => /Aspect ratio (\d+):(\d+)( horizontal| vertical)?/.exec(i.prompt)).find((m) => m !== null);
  const first = [
    `Create ${n} separate image${n > 1 ? 's' : ''}, one for each scene below, in this order${ratio ? `. Every image is ${ratio[1]}:${ratio[2]}${ratio[3] ?? ''}` : ''}.`,
    'Do not merge scenes into one picture, do not split a picture into panels, do not skip any scene, do not add extra images and do not rewrite the scenes.',
    refs.length > 0
      ? `Use the attached reference image${refs.length > 1 ? 's' : ''} (${refs.join(', ')}) for the character${refs.length > 1 ? 's' : ''} and keep ${refs.length > 1 ? 'their' : 'the'} design exactly the same in every image.`
      : 'No reference image is used for these scenes.',
    'Name each image with its scene code (for example S005) if you can.',
  ].join(' ');
  const paragraphs = [first];
  const sections = items.map((i) => promptSections(i.prompt));
  const all = sections.every((s) => s !== null) ? (sections as Sections[]) : null;
  let sameChars = false;
  let sameStyle = false;
  let commonAvoid: string[] = [];
  if (all && all.length > 0) {
    sameChars = all.every((s) => s.characters === all[0].characters);
    sameStyle = all.every((s) => s.style === all[0].style);
    if (sameChars && all[0].characters !== '') paragraphs.push(`CHARACTERS: ${all[0].characters}`);
    if (sameStyle && all[0].style !== '') paragraphs.push(`STYLE (same for every image): ${all[0].style}`);
    commonAvoid = avoidItems(all[0].avoid).filter((a) => all.every((s) => avoidItems(s.avoid).some((x) => x.toLowerCase() === a.toLowerCase())));
    if (commonAvoid.length > 0) paragraphs.push(`AVOID in every image: ${commonAvoid.join(', ')}.`);
  }
  items.forEach((item, k) => {
    const s = all?.[k] ?? null;
    if (!s) return void paragraphs.push(`${item.id} — ${item.prompt.trim()}`);
    const parts = [endStop(s.scene)];
    if (!sameChars && s.characters !== '') parts.push(`Characters: ${endStop(s.characters)}`);
    if (!sameStyle && s.style !== '') parts.push(`Style: ${endStop(s.style)}`);
    const framing = s.framing.replace(/^\d+:\d+( horizontal| vertical)?\s*[—-]\s*/, '');
    if (framing !== '') parts.push(`Framing: ${endStop(framing)}`);
    const own = avoidItems(s.avoid).filter((a) => !commonAvoid.some((c) => c.toLowerCase() === a.toLowerCase()));
    if (own.length > 0) parts.push(`Also avoid: ${own.join(', ')}.`);
    paragraphs.push(`${item.id} — ${parts.join(' ')}`);
  });
  return paragraphs.join('\n\n');
}
