// The assistant's JSON reply: reading it and validating each action against the montage snapshot.
import { containsRun, firstEmoji } from '../aqlli/bolimlar';
import { isObjectMark, markAiNames, markTypes, markWords, plateKinds, type Candidate, type Density, type MarkType, type PlateKind, type SmartSettings } from '../aqlli/natija';
import { cutChars, isRecord } from '../../project/qiymat';
import { replyJson, type ReplyShape } from '../../project/replyJson';
import type { SmartCameraLevel } from '../../project/tahrir/aqlliKamera';
import type { SettingsPatch } from '../../project/turlar';
import { textSliders } from '../../render/kompozitor/matn';
import { findFont } from '../../render/shriftlar';
import type { LineLength } from '../subtitr/satrlar';
import type { AssistantContext, ContextMark, ContextScene, SoundChoice } from './kontekst';
import { maxInstructions, normaliseInstruction } from './hujjat';

export type RejectCode =
  | 'nomalum' | 'belgiYoq' | 'sahnaYoq' | 'bobYoq' | 'oraliq' | 'uslubYoq' | 'qiymat' | 'korsatmaYoq' | 'takror' | 'rasmsiz'
  | 'tur' | 'turOchiq' | 'soz' | 'sozYoq' | 'yozuv' | 'obyekt' | 'video'
  | 'sfxYoq' | 'tovushYoq' | 'captionYoq' | 'subtitrYoq' | 'musiqaYoq' | 'vaqtYoq' | 'belgiVaqtYoq' | 'kopBelgi' | 'rasmKlipYoq' | 'kopChizish';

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
export const densityNames: Readonly<Record<string, Density>> = { low: 'kam', medium: 'orta', high: 'kop' };
export const cameraLevels: Readonly<Record<string, SmartCameraLevel>> = { none: 'yoq', calm: 'sokin', medium: 'ortacha', strong: 'kuchli' };
export const subtitleElements: Readonly<Record<string, string>> = { karaoke: 'karaoke', plain: 'oddiy', boxed: 'ramkali' };
export const lineLengths: Readonly<Record<string, LineLength>> = { short: 'qisqa', medium: 'orta', long: 'uzun' };
export const appearances: Readonly<Record<string, string>> = { fade: 'sekin', pop: 'sakrash', rise: 'pastdan', typewriter: 'yozuv', zoom: 'kattalashib' };
export const maxTransitionSeconds = 3;
const maxRedraws = 4;
const maxNote = 300;
const defaultTransitionSeconds = 0.6;
const maxActions = 60;
const maxAdvice = 5;
const maxCaption = 120;

interface Timed {
  /** "{t} s → {target}" when the target was found by time. */
  vaqt?: string;
}

/** A candidate as an action gives it: validated, without an id. */
export type MarkDraft = Omit<Candidate, 'id'>;

export type AssistantAction = Timed &
  (
    | { do: 'delete'; belgi: string }
    | { do: 'add'; nomzod: MarkDraft }
    | { do: 'edit'; belgi: string; nomzod: MarkDraft }
    | { do: 'refind'; belgi: string; obyekt: string }
    | { do: 'settings'; sozlama: SmartSettings }
    | { do: 'style'; uslub: string | null }
    | { do: 'redo'; sahnalar: string[]; korsatma: string }
    | { do: 'redo_all'; korsatma: string }
    | { do: 'image'; sahna: string; izoh: string }
    | { do: 'remember'; korsatma: string }
    | { do: 'forget'; indeks: number }
    | { do: 'camera'; sahnalar: string[]; harakat: string; kuch: number | null }
    | { do: 'split'; sahnalar: string[]; yoq: boolean }
    | { do: 'transition'; sahnalar: string[]; otish: string; soniya: number }
    | { do: 'music'; balandlik?: number; pasayish?: boolean; daraja?: number }
    | { do: 'auto_sfx'; rejim?: 'aqlli' | 'kamroq' | 'yoq'; balandlik?: number }
    | { do: 'delete_sfx'; kliplar: string[] }
    | { do: 'caption'; sahna: string; matn: string }
    | { do: 'filter'; sahnalar: string[]; filtr: string | null; qiymatlar: Record<string, number> }
    | { do: 'add_sfx'; tovush: SoundChoice; ms: number }
    | { do: 'subtitles'; element?: string; uzunlik?: LineLength; maydonlar: SettingsPatch }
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

/** The format the prompt shows; the AI sometimes repeats it before or after its answer. */
export const assistantReplyFormat = '{"reply":"...","actions":[],"advice":[]}';

/** The reply object (or a bare list of actions). */
const assistantShape: ReplyShape = { keys: ['reply', 'actions', 'advice'], items: ['do'], examples: [assistantReplyFormat] };

function depthOk(x: unknown, chuqurlik = 0): boolean {
  if (chuqurlik > 16) return false;
  if (typeof x !== 'object' || x === null) return true;
  return Object.values(x).every((v) => depthOk(v, chuqurlik + 1));
}

const str = (x: unknown, n: number) => (typeof x === 'string' ? cutChars(x.trim(), n) : '');

export function parseAssistantReply(matn: string, ctx: AssistantContext): ReplyResult {
  if (matn.trim() === '') return { muammo: { kod: 'bosh' } };
  const x = replyJson(matn, assistantShape);
  if (x === undefined || !depthOk(x)) return { muammo: { kod: 'json' } };
  const d: Raw = Array.isArray(x) ? { actions: x } : isRecord(x) ? x : {};
  const xom = Array.isArray(d.actions) ? d.actions : [];
  const izoh = str(d.reply, 600);
  const maslahatXom = Array.isArray(d.advice) ? d.advice.filter((a): a is Raw => isRecord(a) && str(a.title, 120) !== '').slice(0, maxAdvice) : [];
  // An empty list is no answer: the AI asked or said something outside the format.
  if (xom.length === 0 && izoh === '' && maslahatXom.length === 0) return { muammo: { kod: 'json' } };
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
  /** Settings as merged so far: later type switches see earlier ones. */
  sozlama: SmartSettings;
  /** Marks already named in this reply. */
  belgilar: Set<string>;
  chizish: number;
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

/** The mark an action names by `mark`, or by `at` (exactly one mark on screen then). */
function targetMark(a: Raw, v: Validation, t: { vaqt?: string }): ContextMark {
  const { ctx } = v;
  let m: ContextMark | undefined;
  if (typeof a.mark === 'string') {
    m = ctx.belgilar.find((x) => x.nomzod.id === a.mark);
    if (!m) fail('belgiYoq', a.mark);
  } else if (a.at !== undefined) {
    const s = a.at;
    if (typeof s !== 'number' || !Number.isFinite(s) || s < 0 || s * 1000 >= videoEnd(ctx)) fail('vaqtYoq');
    const ms = (s as number) * 1000;
    const ekranda = ctx.belgilar.filter((x) => x.joy !== null && x.joy.bosh <= ms && ms < x.joy.oxir);
    if (ekranda.length === 0) fail('belgiVaqtYoq');
    if (ekranda.length > 1) fail('kopBelgi');
    m = ekranda[0];
    t.vaqt = `${(s as number).toFixed(1)} s → ${m.nomzod.id ?? ''}`;
  } else fail('belgiYoq');
  const id = m!.nomzod.id ?? '';
  if (v.belgilar.has(id)) fail('takror', id);
  v.belgilar.add(id);
  return m!;
}

const fromAiName = new Map<string, MarkType>(markTypes.map((x) => [markAiNames[x], x]));
const plateFromAi = new Map<string, PlateKind>((Object.keys(plateKinds) as PlateKind[]).map((k) => [plateKinds[k], k]));
const field = (x: unknown, n: number) => (typeof x === 'string' ? cutChars(x.replace(/\s+/g, ' ').trim(), n) : '');

const saysWords = (matn: string, soz: string) => containsRun(markWords(matn), markWords(soz));

/** A mark as the assistant gives it, over an earlier one for an edit; checked like a mark of the marks request. */
function markDraft(a: Raw, v: Validation, eski?: Candidate): MarkDraft {
  const { ctx } = v;
  let tur: MarkType | undefined = eski?.tur;
  if (a.type !== undefined) tur = fromAiName.get(field(a.type, 40).toLowerCase());
  if (!tur) return fail('tur');
  if (!v.sozlama.turlar[tur]) fail('turOchiq');
  const sahna = a.scene !== undefined ? sceneById(ctx, a.scene) : eski ? ctx.sahnalar.find((s) => s.id === eski.sahna) ?? fail('sahnaYoq', eski.sahna) : fail('sahnaYoq');
  const soz = a.words !== undefined ? field(a.words, 80) : eski?.soz ?? '';
  if (soz === '') fail('soz');
  if (!saysWords(sahna.matn, soz)) fail('sozYoq');
  let yozuv = a.text !== undefined ? field(a.text, 60) : (eski?.yozuv.split('\n')[0] ?? '');
  if (tur === 'plashka') {
    const ikkinchi = a.subtitle !== undefined ? field(a.subtitle, 60) : (eski?.yozuv.split('\n')[1] ?? '');
    if (ikkinchi) yozuv = `${yozuv}\n${ikkinchi}`;
  }
  if (tur === 'emoji') yozuv = firstEmoji(yozuv);
  const obyekt = isObjectMark(tur) ? (a.object !== undefined ? field(a.object, 40) : eski?.obyekt ?? '') : '';
  if (isObjectMark(tur) && obyekt === '') fail('obyekt');
  if (!isObjectMark(tur) && yozuv.trim() === '') fail('yozuv');
  const plashka = a.plate !== undefined ? plateFromAi.get(field(a.plate, 20).toLowerCase()) ?? 'ism' : eski?.plashka ?? 'ism';
  const sabab = field(a.reason, 200) || (eski?.sabab ?? '') || 'chat';
  const d: MarkDraft = { tur, sahna: sahna.id, soz, yozuv: isObjectMark(tur) ? '' : yozuv, obyekt, plashka, sabab, manba: 'chat' };
  // An arrow or circle keeps its box while its type, scene and object stay.
  if (eski && isObjectMark(tur) && eski.tur === tur && eski.sahna === sahna.id && eski.obyekt === obyekt && eski.quti !== undefined) {
    d.quti = eski.quti;
    if (eski.tomon) d.tomon = eski.tomon;
  }
  return d;
}

const flag = (x: unknown): boolean => (typeof x === 'boolean' ? x : fail('qiymat'));

/** Smart settings with the given fields; every given field must be valid. */
function mergeSettings(a: Raw, eski: SmartSettings): SmartSettings {
  const s: SmartSettings = { ...eski, turlar: { ...eski.turlar } };
  let bor = false;
  if (a.types !== undefined) {
    bor = true;
    if (Array.isArray(a.types)) {
      const yoq = a.types.map((x) => fromAiName.get(field(x, 40).toLowerCase()) ?? fail('qiymat'));
      for (const t of markTypes) s.turlar[t] = yoq.includes(t);
    } else if (isRecord(a.types)) {
      for (const [k, x] of Object.entries(a.types)) s.turlar[fromAiName.get(k.toLowerCase()) ?? fail('qiymat')] = flag(x);
    } else fail('qiymat');
  }
  const pick = <T>(x: unknown, t: Readonly<Record<string, T>>): T => (typeof x === 'string' && Object.hasOwn(t, x) ? t[x] : fail('qiymat'));
  if (a.density !== undefined) [bor, s.zichlik] = [true, pick(a.density, densityNames)];
  if (a.camera !== undefined) [bor, s.kamera] = [true, pick(a.camera, cameraLevels)];
  if (a.transitions !== undefined) [bor, s.otish] = [true, flag(a.transitions)];
  if (a.sfx !== undefined) [bor, s.avtoSfx] = [true, flag(a.sfx)];
  if (a.silence_cut !== undefined) [bor, s.jimlik] = [true, flag(a.silence_cut)];
  if (a.split_long_images !== undefined) [bor, s.bolish] = [true, flag(a.split_long_images)];
  if (a.max_shot !== undefined) [bor, s.kadrMax] = [true, Math.round(num(a.max_shot, 3, 8) * 1000)];
  if (!bor) fail('qiymat');
  return s;
}

/** Scenes of a redo: `scenes`, `chapter`, `from`/`to` seconds, or `at`. */
function redoScenes(a: Raw, ctx: AssistantContext, t: { vaqt?: string }): string[] {
  if (a.from !== undefined || a.to !== undefined) {
    const dan = a.from === undefined ? 0 : num(a.from, 0, Number.MAX_SAFE_INTEGER) * 1000;
    const gacha = a.to === undefined ? videoEnd(ctx) : num(a.to, 0, Number.MAX_SAFE_INTEGER) * 1000;
    const ids = ctx.sahnalar.filter((s) => s.bosh !== null && s.oxir !== null && s.bosh < gacha && dan < s.oxir).map((s) => s.id);
    return ids.length > 0 && dan < gacha ? ids : fail('oraliq');
  }
  return need(targetScenes(a, ctx, t));
}

function validateOne(a: Raw, v: Validation): AssistantAction {
  const { ctx } = v;
  const t: { vaqt?: string } = {};
  const timed = <T extends AssistantAction>(x: T): T => (t.vaqt ? { ...x, vaqt: t.vaqt } : x);
  switch (a.do) {
    case 'delete':
      return timed({ do: 'delete', belgi: targetMark(a, v, t).nomzod.id ?? '' });
    case 'add':
      return { do: 'add', nomzod: markDraft(a, v) };
    case 'edit': {
      const m = targetMark(a, v, t);
      return timed({ do: 'edit', belgi: m.nomzod.id ?? '', nomzod: markDraft(a, v, m.nomzod) });
    }
    case 'refind': {
      const m = targetMark(a, v, t);
      if (!isObjectMark(m.nomzod.tur)) fail('rasmsiz', m.nomzod.id);
      const obyekt = a.object !== undefined ? field(a.object, 40) : m.nomzod.obyekt;
      if (obyekt === '') fail('obyekt');
      return timed({ do: 'refind', belgi: m.nomzod.id ?? '', obyekt });
    }
    case 'settings':
      v.sozlama = mergeSettings(a, v.sozlama);
      return { do: 'settings', sozlama: v.sozlama };
    case 'style': {
      if (a.id === 'none') return { do: 'style', uslub: null };
      const u = ctx.uslublar.find((x) => x.id === a.id);
      return u ? { do: 'style', uslub: u.id } : fail('uslubYoq', typeof a.id === 'string' ? a.id : undefined);
    }
    case 'redo':
      return timed({ do: 'redo', sahnalar: redoScenes(a, ctx, t), korsatma: normaliseInstruction(typeof a.instruction === 'string' ? a.instruction : '') });
    case 'redo_all':
      return { do: 'redo_all', korsatma: normaliseInstruction(typeof a.instruction === 'string' ? a.instruction : '') };
    case 'image': {
      const [id] = need(targetScenes(a, ctx, t));
      if (!ctx.sahnalar.find((s) => s.id === id)?.kliplar.some((k) => k.turi === 'rasm')) fail('rasmKlipYoq', id);
      if (v.chizish >= maxRedraws) fail('kopChizish', id);
      v.chizish++;
      return timed({ do: 'image', sahna: id, izoh: typeof a.note === 'string' ? cutChars(a.note.trim(), maxNote) : '' });
    }
    case 'filter': {
      const sahnalar = need(targetScenes(a, ctx, t));
      if (a.filter === 'none') return timed({ do: 'filter', sahnalar, filtr: null, qiymatlar: {} });
      const f = typeof a.filter === 'string' ? ctx.filtrlar.find((x) => x.ai === a.filter || x.id === a.filter) : undefined;
      if (!f) return fail('qiymat');
      const berilgan = isRecord(a.settings) ? a.settings : a;
      const qiymatlar: Record<string, number> = {};
      for (const p of f.sozlamalar) if (berilgan[p.ai] !== undefined) qiymatlar[p.kalit] = num(berilgan[p.ai], p.min, p.max);
      return timed({ do: 'filter', sahnalar, filtr: f.id, qiymatlar });
    }
    case 'add_sfx': {
      const tovush = typeof a.sound === 'string' ? ctx.tovushlar.find((x) => x.id === a.sound) : undefined;
      if (!tovush) return fail('tovushYoq', typeof a.sound === 'string' ? a.sound : undefined);
      let ms: number;
      if (typeof a.mark === 'string') {
        const m = ctx.belgilar.find((x) => x.nomzod.id === a.mark);
        if (!m) return fail('belgiYoq', a.mark);
        if (!m.joy) return fail('belgiVaqtYoq', a.mark);
        ms = m.joy.bosh;
      } else if (a.time !== undefined || (a.at !== undefined && a.scene === undefined)) {
        const s0 = a.time ?? a.at;
        if (typeof s0 !== 'number' || !Number.isFinite(s0) || s0 < 0 || s0 * 1000 >= videoEnd(ctx)) return fail('vaqtYoq');
        ms = Math.round(s0 * 1000);
      } else {
        const s = sceneById(ctx, a.scene);
        if (s.bosh === null) return fail('sahnaYoq', s.id);
        ms = s.bosh;
      }
      return { do: 'add_sfx', tovush, ms };
    }
    case 'subtitles': {
      if (ctx.subtitrlar.length === 0) return fail('subtitrYoq');
      const m: Extract<AssistantAction, { do: 'subtitles' }> = { do: 'subtitles', maydonlar: {} };
      const f = m.maydonlar;
      const pick = <T>(x: unknown, t: Readonly<Record<string, T>>): T => (typeof x === 'string' && Object.hasOwn(t, x) ? t[x] : fail('qiymat'));
      const colour = (x: unknown) => (x === 'default' ? null : typeof x === 'string' && /^#[0-9a-fA-F]{6}$/.test(x) ? x.toLowerCase() : fail('qiymat'));
      const slider = (x: unknown, k: keyof typeof textSliders) => num(x, textSliders[k].min, textSliders[k].max);
      if (a.template !== undefined) m.element = pick(a.template, subtitleElements);
      if (a.line_length !== undefined) m.uzunlik = pick(a.line_length, lineLengths);
      if (a.size !== undefined) f.olcham = slider(a.size, 'olcham');
      if (a.height !== undefined) f.balandlik = slider(a.height, 'balandlik');
      if (a.width !== undefined) f.kenglik = slider(a.width, 'kenglik');
      if (a.outline !== undefined) f.chegara = slider(a.outline, 'chegara');
      if (a.color !== undefined) f.rang = colour(a.color);
      if (a.text_color !== undefined) f.matnRang = colour(a.text_color);
      if (a.outline_color !== undefined) f.chegaraRang = colour(a.outline_color);
      if (a.background !== undefined) f.fon = a.background === 'none' ? null : colour(a.background);
      if (a.background_opacity !== undefined) {
        f.fonShaffof = num(a.background_opacity, 0, 1);
        // An opacity without a background colour gets a black one.
        if (f.fon === undefined && !ctx.subtitrlar.some((k) => typeof k.sozlama.fon === 'string')) f.fon = '#000000';
      }
      if (a.uppercase !== undefined) f.kattaHarf = flag(a.uppercase) ? 1 : null;
      if (a.shadow !== undefined) f.soya = a.shadow === true ? 0.5 : a.shadow === false ? null : num(a.shadow, 0, 1);
      if (a.appear !== undefined) f.paydo = a.appear === 'none' ? null : pick(a.appear, appearances);
      if (a.font !== undefined) f.matnShrift = a.font === 'default' ? null : typeof a.font === 'string' && findFont(a.font) ? a.font : fail('qiymat');
      if (m.element === undefined && m.uzunlik === undefined && Object.keys(f).length === 0) fail('qiymat');
      return m;
    }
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
      const matn = cutChars((a.text as string).trim(), maxCaption);
      if (s.caption.trim() === '' && !ctx.loyiha.kliplar.some((k) => k.turi === 'matn' && s.kliplar[0]?.guruh && k.guruh === s.kliplar[0].guruh && k.id !== s.kliplar[0].id)) fail('captionYoq', s.id);
      return timed({ do: 'caption', sahna: s.id, matn });
    }
    default:
      return fail('nomalum');
  }
}

/** Validates the first actions of a reply in order; later remember actions see earlier ones. */
export function validateAssistantActions(xom: readonly unknown[], ctx: AssistantContext): { amallar: AssistantAction[]; rad: Rejection[] } {
  const v: Validation = { ctx, korsatmalar: [...ctx.chat.korsatmalar], sozlama: ctx.sozlama, belgilar: new Set(), chizish: 0 };
  const amallar: AssistantAction[] = [];
  const rad: Rejection[] = [];
  for (const a of xom.slice(0, maxActions)) {
    const nom = isRecord(a) && typeof a.do === 'string' ? cutChars(a.do, 40) : '?';
    if (!isRecord(a)) {
      rad.push({ amal: nom, sabab: 'nomalum' });
      continue;
    }
    try {
      amallar.push(validateOne(a, v));
    } catch (e) {
      if (!(e instanceof Rejected)) throw e;
      rad.push(e.belgi ? { amal: nom, sabab: e.sabab, belgi: cutChars(e.belgi, 40) } : { amal: nom, sabab: e.sabab });
    }
  }
  return { amallar, rad };
}
