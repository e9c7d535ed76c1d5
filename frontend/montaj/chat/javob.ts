// The assistant's JSON reply: reading it and validating each action against the montage snapshot.
import type { AssistantContext, ContextScene } from './kontekst';
import { maxInstructions, normaliseInstruction } from './hujjat';

export type RejectCode =
  | 'nomalum' | 'sahnaYoq' | 'bobYoq' | 'qiymat' | 'korsatmaYoq' | 'takror' | 'video'
  | 'sfxYoq' | 'captionYoq' | 'musiqaYoq' | 'vaqtYoq';

export interface Rejection {
  amal: string;
  sabab: RejectCode;
  belgi?: string;
}

export const cameraMoves: Readonly<Record<string, string>> = {
  zoom_in: 'zoom-kirish', zoom_out: 'zoom-chiqish', pan_left: 'pan-chap', pan_right: 'pan-ong', pan_up: 'pan-tepa', pan_down: 'pan-past',
};
export const cameraStrengths: Readonly<Record<string, number>> = { calm: 0.06, medium: 0.12, strong: 0.2 };
export const transitionTypes: Readonly<Record<string, string>> = { crossfade: 'crossfade', circle: 'doira', slide: 'surilish', up: 'yuqoriga' };
export const autoSoundModes: Readonly<Record<string, 'aqlli' | 'kamroq' | 'yoq'>> = { smart: 'aqlli', fewer: 'kamroq', off: 'yoq' };
export const maxTransitionSeconds = 3;
const defaultTransitionSeconds = 0.6;
const maxActions = 60;
const maxAdvice = 5;
const maxCaption = 120;

interface Timed {
  /** "{t} s → {target}" when the target was found by time. */
  vaqt?: string;
}

export type AssistantAction = Timed &
  (
    | { do: 'remember'; korsatma: string }
    | { do: 'forget'; indeks: number }
    | { do: 'camera'; sahnalar: string[]; harakat: string; kuch: number | null }
    | { do: 'split'; sahnalar: string[]; yoq: boolean }
    | { do: 'transition'; sahnalar: string[]; otish: string; soniya: number }
    | { do: 'music'; balandlik?: number; pasayish?: boolean; daraja?: number }
    | { do: 'auto_sfx'; rejim?: 'aqlli' | 'kamroq' | 'yoq'; balandlik?: number }
    | { do: 'delete_sfx'; kliplar: string[] }
    | { do: 'caption'; sahna: string; matn: string }
  );

export interface Advice {
  sarlavha: string;
  sabab: string;
  xom: unknown[];
  amallar: AssistantAction[];
  rad: Rejection[];
}

export interface ParsedReply {
  izoh: string;
  amallar: AssistantAction[];
  rad: Rejection[];
  maslahatlar: Advice[];
}

export type ReplyResult = { tayyor: ParsedReply } | { muammo: { kod: 'bosh' | 'json' } };

type Raw = Record<string, unknown>;

/** The first JSON object or list in the text (a fenced block or surrounding words allowed). */
export function findJson(matn: string): unknown {
  const t = matn.trim();
  const boshlar = [t.indexOf('{'), t.indexOf('[')].filter((i) => i >= 0).sort((a, b) => a - b);
  for (const bosh of boshlar) {
    const yopuvchi = t[bosh] === '{' ? '}' : ']';
    for (let oxir = t.lastIndexOf(yopuvchi); oxir > bosh; oxir = t.lastIndexOf(yopuvchi, oxir - 1)) {
      try {
        return JSON.parse(t.slice(bosh, oxir + 1));
      } catch {
        // try a shorter piece
      }
    }
  }
  return undefined;
}

function depthOk(x: unknown, chuqurlik = 0): boolean {
  if (chuqurlik > 16) return false;
  if (typeof x !== 'object' || x === null) return true;
  return Object.values(x).every((v) => depthOk(v, chuqurlik + 1));
}

const isObj = (x: unknown): x is Raw => typeof x === 'object' && x !== null && !Array.isArray(x);
const str = (x: unknown, n: number) => (typeof x === 'string' ? x.trim().slice(0, n) : '');

export function parseAssistantReply(matn: string, ctx: AssistantContext): ReplyResult {
  if (matn.trim() === '') return { muammo: { kod: 'bosh' } };
  const x = findJson(matn);
  if (x === undefined || !depthOk(x)) return { muammo: { kod: 'json' } };
  const d: Raw = Array.isArray(x) ? { actions: x } : isObj(x) ? x : {};
  const xom = Array.isArray(d.actions) ? d.actions : [];
  const izoh = str(d.reply, 600);
  const maslahatXom = Array.isArray(d.advice) ? d.advice.filter((a): a is Raw => isObj(a) && str(a.title, 120) !== '').slice(0, maxAdvice) : [];
  if (!Array.isArray(d.actions) && izoh === '' && maslahatXom.length === 0) return { muammo: { kod: 'json' } };
  const { amallar, rad } = validateAssistantActions(xom, ctx);
  const maslahatlar = maslahatXom.map((a) => {
    const amallarXom = Array.isArray(a.actions) ? a.actions.slice(0, maxActions) : [];
    return { sarlavha: str(a.title, 120), sabab: str(a.why, 300), xom: amallarXom, ...validateAssistantActions(amallarXom, ctx) };
  });
  return { tayyor: { izoh, amallar, rad, maslahatlar } };
}

class Rejected extends Error {
  constructor(readonly sabab: RejectCode, readonly belgi?: string) {
    super(sabab);
  }
}

const fail = (sabab: RejectCode, belgi?: string): never => {
  throw new Rejected(sabab, belgi);
};

function num(x: unknown, min: number, max: number): number {
  if (typeof x !== 'number' || !Number.isFinite(x) || x < min || x > max) fail('qiymat');
  return x as number;
}

interface Validation {
  ctx: AssistantContext;
  korsatmalar: string[];
}

function videoEnd(ctx: AssistantContext): number {
  return ctx.sahnalar.reduce((m, s) => Math.max(m, s.oxir ?? 0), 0);
}

/** The scene playing at a time: the latest-starting one whose span holds it. */
function sceneAt(ctx: AssistantContext, ms: number): ContextScene | null {
  let eng: ContextScene | null = null;
  for (const s of ctx.sahnalar) {
    if (s.bosh === null || s.oxir === null || ms < s.bosh || ms >= s.oxir) continue;
    if (eng === null || s.bosh > (eng.bosh ?? 0)) eng = s;
  }
  return eng;
}

/** The scene with the cut nearest to a time (a span starting at 0 has no cut before it). */
function cutNear(ctx: AssistantContext, ms: number): ContextScene | null {
  let eng: ContextScene | null = null;
  for (const s of ctx.sahnalar) {
    if (s.bosh === null || s.bosh === 0) continue;
    if (eng === null || Math.abs(s.bosh - ms) < Math.abs((eng.bosh ?? 0) - ms)) eng = s;
  }
  return eng;
}

function sceneById(ctx: AssistantContext, id: unknown): ContextScene {
  const s = typeof id === 'string' ? ctx.sahnalar.find((x) => x.id === id) : undefined;
  return s ?? fail('sahnaYoq', typeof id === 'string' ? id : undefined);
}

function chapterScenes(ctx: AssistantContext, bob: unknown): string[] {
  let i = -1;
  if (typeof bob === 'number' && Number.isInteger(bob)) i = bob - 1;
  else if (typeof bob === 'string') {
    const t = bob.trim().toLowerCase();
    i = /^\d+$/.test(t) ? Number(t) - 1 : ctx.boblar.findIndex((b) => b.nom.toLowerCase() === t);
  }
  const b = ctx.boblar[i];
  return b ? b.sahnalar : fail('bobYoq', String(bob));
}

/** An action's scenes: `scenes`, `all`, `chapter`, or by `at`; null when none of them is given. */
function targetScenes(a: Raw, ctx: AssistantContext, v: { vaqt?: string }, otishmi = false): string[] | null {
  if (Array.isArray(a.scenes) && a.scenes.length > 0) return [...new Set(a.scenes.map((id) => sceneById(ctx, id).id))];
  if (typeof a.scene === 'string') return [sceneById(ctx, a.scene).id];
  if (a.all === true) return ctx.sahnalar.map((s) => s.id);
  if (a.chapter !== undefined) return chapterScenes(ctx, a.chapter);
  if (otishmi && a.chapters === true) return ctx.boblar.slice(1).map((b) => b.sahnalar[0]).filter((x): x is string => x !== undefined);
  if (a.at !== undefined) {
    const t = a.at;
    if (typeof t !== 'number' || !Number.isFinite(t) || t < 0 || t * 1000 >= videoEnd(ctx)) fail('vaqtYoq');
    const ms = (t as number) * 1000;
    const s = otishmi ? cutNear(ctx, ms) : sceneAt(ctx, ms);
    if (!s) fail('vaqtYoq');
    v.vaqt = `${(t as number).toFixed(1)} s → ${s!.id}`;
    return [s!.id];
  }
  return null;
}

const need = <T>(x: T | null): T => (x === null ? fail('sahnaYoq') : x);

function validateOne(a: Raw, v: Validation): AssistantAction {
  const { ctx } = v;
  const t: { vaqt?: string } = {};
  const timed = <T extends AssistantAction>(x: T): T => (t.vaqt ? { ...x, vaqt: t.vaqt } : x);
  switch (a.do) {
    case 'remember': {
      const k = normaliseInstruction(typeof a.instruction === 'string' ? a.instruction : '');
      if (k === '') fail('korsatmaYoq');
      if (v.korsatmalar.includes(k)) fail('takror');
      if (v.korsatmalar.length >= maxInstructions) fail('qiymat');
      v.korsatmalar.push(k);
      return { do: 'remember', korsatma: k };
    }
    case 'forget': {
      const i = a.index;
      if (typeof i !== 'number' || !Number.isInteger(i) || i < 1 || i > ctx.chat.korsatmalar.length) fail('korsatmaYoq');
      return { do: 'forget', indeks: (i as number) - 1 };
    }
    case 'camera': {
      const sahnalar = need(targetScenes(a, ctx, t));
      const harakat = a.move === 'none' || a.move === 'auto' ? a.move : typeof a.move === 'string' && Object.hasOwn(cameraMoves, a.move) ? cameraMoves[a.move] : fail('qiymat');
      let kuch: number | null = null;
      if (a.strength !== undefined) kuch = typeof a.strength === 'string' && Object.hasOwn(cameraStrengths, a.strength) ? cameraStrengths[a.strength] : num(a.strength, 0.02, 0.3);
      const suratli = sahnalar.filter((id) => ctx.sahnalar.find((s) => s.id === id)?.kliplar.some((k) => k.turi === 'rasm'));
      if (suratli.length === 0) fail('video');
      return timed({ do: 'camera', sahnalar: suratli, harakat: harakat as string, kuch });
    }
    case 'split': {
      const sahnalar = need(targetScenes(a, ctx, t));
      if (typeof a.on !== 'boolean') fail('qiymat');
      return timed({ do: 'split', sahnalar, yoq: a.on === false });
    }
    case 'transition': {
      const sahnalar = need(targetScenes(a, ctx, t, true)).filter((id) => (ctx.sahnalar.find((s) => s.id === id)?.bosh ?? 0) > 0);
      if (sahnalar.length === 0) fail('sahnaYoq');
      const otish = a.type === 'none' || a.type === 'auto' ? a.type : typeof a.type === 'string' && Object.hasOwn(transitionTypes, a.type) ? transitionTypes[a.type] : fail('qiymat');
      const soniya = a.seconds === undefined ? defaultTransitionSeconds : num(a.seconds, 0.1, maxTransitionSeconds);
      return timed({ do: 'transition', sahnalar, otish: otish as string, soniya });
    }
    case 'music': {
      if (ctx.musiqalar.length === 0) fail('musiqaYoq');
      const m: AssistantAction = { do: 'music' };
      if (a.volume !== undefined) m.balandlik = num(a.volume, 0, 2);
      if (a.ducking !== undefined) m.pasayish = typeof a.ducking === 'boolean' ? a.ducking : fail('qiymat');
      if (a.ducking_level !== undefined) m.daraja = num(a.ducking_level, 0.1, 1);
      if (Object.keys(m).length === 1) fail('qiymat');
      return m;
    }
    case 'auto_sfx': {
      const m: AssistantAction = { do: 'auto_sfx' };
      if (a.mode !== undefined) m.rejim = typeof a.mode === 'string' && Object.hasOwn(autoSoundModes, a.mode) ? autoSoundModes[a.mode] : fail('qiymat');
      if (a.volume !== undefined) m.balandlik = num(a.volume, 0.05, 1.5);
      if (Object.keys(m).length === 1) fail('qiymat');
      return m;
    }
    case 'delete_sfx': {
      if (typeof a.clip === 'string') {
        if (!ctx.sfxlar.some((k) => k.id === a.clip)) fail('sfxYoq', a.clip);
        return { do: 'delete_sfx', kliplar: [a.clip as string] };
      }
      const [id] = need(targetScenes(a, ctx, t));
      const s = sceneById(ctx, id);
      const kliplar = ctx.sfxlar.filter((k) => s.bosh !== null && s.oxir !== null && k.boshlanish >= s.bosh && k.boshlanish < s.oxir).map((k) => k.id);
      if (kliplar.length === 0) fail('sfxYoq');
      return timed({ do: 'delete_sfx', kliplar });
    }
    case 'caption': {
      const [id] = need(targetScenes(a, ctx, t));
      const s = sceneById(ctx, id);
      if (typeof a.text !== 'string') fail('qiymat');
      const matn = (a.text as string).trim().slice(0, maxCaption);
      if (s.caption.trim() === '' && !ctx.loyiha.kliplar.some((k) => k.turi === 'matn' && s.kliplar[0]?.guruh && k.guruh === s.kliplar[0].guruh && k.id !== s.kliplar[0].id)) fail('captionYoq', s.id);
      return timed({ do: 'caption', sahna: s.id, matn });
    }
    default:
      return fail('nomalum');
  }
}

/** Validates the first actions of a reply in order; later remember actions see earlier ones. */
export function validateAssistantActions(xom: readonly unknown[], ctx: AssistantContext): { amallar: AssistantAction[]; rad: Rejection[] } {
  const v: Validation = { ctx, korsatmalar: [...ctx.chat.korsatmalar] };
  const amallar: AssistantAction[] = [];
  const rad: Rejection[] = [];
  for (const a of xom.slice(0, maxActions)) {
    const nom = isObj(a) && typeof a.do === 'string' ? a.do.slice(0, 40) : '?';
    if (!isObj(a)) {
      rad.push({ amal: nom, sabab: 'nomalum' });
      continue;
    }
    try {
      amallar.push(validateOne(a, v));
    } catch (e) {
      if (!(e instanceof Rejected)) throw e;
      rad.push(e.belgi ? { amal: nom, sabab: e.sabab, belgi: e.belgi.slice(0, 40) } : { amal: nom, sabab: e.sabab });
    }
  }
  return { amallar, rad };
}
