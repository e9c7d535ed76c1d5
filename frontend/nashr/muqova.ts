// The thumbnail document `prevyu/prevyu.json`: up to six variants, each a base picture with one large
// text in one of four looks, the chosen output size, AI concepts and text suggestions, and the feed
// preview's settings.
import { isRecord, parseJsonRecord, type ProjectDoc } from '../project';
import type { ThumbnailConcept } from '../ssenariy';
import { cleanText, readScore } from './seoHujjat';
import { cutChars } from '../project/qiymat';

export const thumbVersion = 1;
export const maxVariants = 6;

export const thumbLooks = ['sariq', 'plashka', 'ikki', 'marker'] as const;
export type ThumbLook = (typeof thumbLooks)[number];

export const outputSizes = ['720', '1080', '2160'] as const;
export type OutputSize = (typeof outputSizes)[number];

export type Format = ProjectDoc['nisbat'];

export interface ThumbBase {
  yol: string;
  video: boolean;
  /** Milliseconds into the video. */
  vaqt: number;
}

export interface ThumbGrade {
  ball: number;
  sabab: string;
  tuzatish: string;
  /** Fingerprint of the variant as it was graded. */
  iz: string;
}

export interface ThumbVariant {
  asos: ThumbBase | null;
  zoom: number;
  panX: number;
  panY: number;
  shablon: ThumbLook;
  matn: string;
  x: number;
  y: number;
  olcham: number;
  rang: string;
  fon: string;
  xira: boolean;
  butun: boolean;
  kattaHarf: boolean;
  baho: ThumbGrade | null;
}

export interface ThumbConcept extends ThumbnailConcept {
  id: string;
}

export interface TextSuggestion {
  matn: string;
  sabab: string;
}

export const feedViews16 = ['bosh', 'telefon', 'yon', 'qidiruv'] as const;
export const feedViews916 = ['shortsQator', 'shortsTelefon', 'shortsPleyer'] as const;
export type FeedView = (typeof feedViews16)[number] | (typeof feedViews916)[number];

export interface FeedSettings {
  mavzu: 'yorug' | 'qorongi';
  tur: FeedView;
  juftlar: { variant: number; sarlavha: number }[];
  qoshnilar: string[];
}

export interface ThumbDoc {
  variantlar: ThumbVariant[];
  tanlangan: number;
  chiqish: OutputSize;
  konseptlar: ThumbConcept[];
  takliflar: TextSuggestion[];
  korinish: FeedSettings;
}

const clamp = (v: unknown, min: number, max: number, fallback: number): number =>
  typeof v === 'number' && Number.isFinite(v) ? Math.min(max, Math.max(min, v)) : fallback;
const colour = (v: unknown, fallback: string): string => (typeof v === 'string' && /^#[0-9a-fA-F]{6}$/u.test(v) ? v : fallback);
const flag = (v: unknown, fallback: boolean): boolean => (typeof v === 'boolean' ? v : fallback);

export function defaultVariant(format: Format): ThumbVariant {
  const tall = format === '9:16';
  return {
    asos: null,
    zoom: 1,
    panX: 0,
    panY: 0,
    shablon: 'sariq',
    matn: '',
    x: tall ? 0.5 : 0.7,
    y: tall ? 0.3 : 0.5,
    olcham: tall ? 0.08 : 0.2,
    rang: '#FFD23F',
    fon: '#E53935',
    xira: true,
    butun: tall,
    kattaHarf: true,
    baho: null,
  };
}

function readBase(v: unknown): ThumbBase | null {
  if (!isRecord(v) || typeof v.yol !== 'string' || v.yol.trim() === '') return null;
  return { yol: cutChars(v.yol, 2000), video: v.video === true, vaqt: Math.round(clamp(v.vaqt, 0, 86_400_000, 0)) };
}

function readGrade(v: unknown): ThumbGrade | null {
  if (!isRecord(v)) return null;
  const ball = readScore(v.ball);
  if (ball === null || typeof v.iz !== 'string') return null;
  return { ball, sabab: cleanText(v.sabab, 300), tuzatish: cleanText(v.tuzatish, 300), iz: v.iz.slice(0, 5000) };
}

export function readVariant(v: unknown, format: Format): ThumbVariant {
  const d = defaultVariant(format);
  if (!isRecord(v)) return d;
  return {
    asos: readBase(v.asos),
    zoom: clamp(v.zoom, 1, 3, d.zoom),
    panX: clamp(v.panX, -1, 1, d.panX),
    panY: clamp(v.panY, -1, 1, d.panY),
    shablon: (thumbLooks as readonly unknown[]).includes(v.shablon) ? (v.shablon as ThumbLook) : d.shablon,
    matn: typeof v.matn === 'string' ? cutChars(v.matn.replace(/\r\n?/gu, '\n'), 120) : '',
    x: clamp(v.x, 0, 1, d.x),
    y: clamp(v.y, 0, 1, d.y),
    olcham: clamp(v.olcham, 0.06, 0.4, d.olcham),
    rang: colour(v.rang, d.rang),
    fon: colour(v.fon, d.fon),
    xira: flag(v.xira, d.xira),
    butun: flag(v.butun, d.butun),
    kattaHarf: flag(v.kattaHarf, d.kattaHarf),
    baho: readGrade(v.baho),
  };
}

export function defaultOutput(format: Format): OutputSize {
  return format === '9:16' ? '1080' : '720';
}

function readConcepts(v: unknown): ThumbConcept[] {
  const seen = new Set<string>();
  const out: ThumbConcept[] = [];
  for (const c of Array.isArray(v) ? v : []) {
    if (!isRecord(c) || typeof c.id !== 'string' || !/^T\d{1,4}$/u.test(c.id) || seen.has(c.id)) continue;
    const scene = cleanText(c.scene, 2000);
    if (scene === '') continue;
    seen.add(c.id);
    out.push({ id: c.id, scene, framing: cleanText(c.framing, 500), avoid: cleanText(c.avoid, 500), matn: cleanText(c.matn, 120), main: c.main === true });
    if (out.length === 9) break;
  }
  return out;
}

function readFeed(v: unknown): FeedSettings {
  const r = isRecord(v) ? v : {};
  const views: readonly string[] = [...feedViews16, ...feedViews916];
  const juftlar = (Array.isArray(r.juftlar) ? r.juftlar : [])
    .filter(isRecord)
    .slice(0, 3)
    .map((j) => ({ variant: Math.round(clamp(j.variant, 0, 5, 0)), sarlavha: Math.round(clamp(j.sarlavha, 0, 4, 0)) }));
  const qoshnilar = (Array.isArray(r.qoshnilar) ? r.qoshnilar : [])
    .filter((q): q is string => typeof q === 'string' && q.length >= 1 && q.length <= 1999)
    .slice(0, 12);
  return {
    mavzu: r.mavzu === 'qorongi' ? 'qorongi' : 'yorug',
    tur: typeof r.tur === 'string' && views.includes(r.tur) ? (r.tur as FeedView) : 'bosh',
    juftlar: juftlar.length > 0 ? juftlar : [{ variant: 0, sarlavha: 0 }],
    qoshnilar,
  };
}

export function emptyThumbDoc(format: Format): ThumbDoc {
  return {
    variantlar: [defaultVariant(format)],
    tanlangan: 0,
    chiqish: defaultOutput(format),
    konseptlar: [],
    takliflar: [],
    korinish: readFeed(null),
  };
}

/** A stored value as the editor reads it: variants cut to six (none gives one), every field clamped. */
export function readThumbDoc(value: unknown, format: Format): ThumbDoc {
  if (!isRecord(value)) return emptyThumbDoc(format);
  const stored = Array.isArray(value.variantlar) ? value.variantlar.slice(0, maxVariants) : [];
  const variantlar = stored.length > 0 ? stored.map((v) => readVariant(v, format)) : [defaultVariant(format)];
  return {
    variantlar,
    tanlangan: Math.round(clamp(value.tanlangan, 0, variantlar.length - 1, 0)),
    chiqish: (outputSizes as readonly unknown[]).includes(value.chiqish) ? (value.chiqish as OutputSize) : defaultOutput(format),
    konseptlar: readConcepts(value.konseptlar),
    takliflar: (Array.isArray(value.takliflar) ? value.takliflar : [])
      .filter(isRecord)
      .map((t) => ({ matn: cleanText(t.matn, 40), sabab: cleanText(t.sabab, 300) }))
      .filter((t) => t.matn !== '')
      .slice(0, 5),
    korinish: readFeed(value.korinish),
  };
}

export type ThumbRead = { hujjat: ThumbDoc; holat: 'yoq' | 'tayyor' | 'buzuq' | 'yangiroq' };

export function parseThumbDoc(text: string | null, format: Format): ThumbRead {
  if (text === null) return { hujjat: emptyThumbDoc(format), holat: 'yoq' };
  const v = parseJsonRecord(text);
  if (!v) return { hujjat: emptyThumbDoc(format), holat: 'buzuq' };
  if (typeof v.versiya === 'number' && v.versiya > thumbVersion) return { hujjat: emptyThumbDoc(format), holat: 'yangiroq' };
  return { hujjat: readThumbDoc(v, format), holat: 'tayyor' };
}

export function thumbDocForSave(doc: ThumbDoc): { versiya: number } & ThumbDoc {
  return { versiya: thumbVersion, ...doc };
}

/** A copy of the chosen variant without its grade, chosen; none past six. */
export function addVariant(doc: ThumbDoc): ThumbDoc {
  if (doc.variantlar.length >= maxVariants) return doc;
  const copy = { ...doc.variantlar[doc.tanlangan], baho: null };
  const variantlar = [...doc.variantlar, copy];
  return { ...doc, variantlar, tanlangan: variantlar.length - 1 };
}

/** The last variant is replaced by a default one; the chosen index follows the removal. */
export function removeVariant(doc: ThumbDoc, i: number, format: Format): ThumbDoc {
  if (i < 0 || i >= doc.variantlar.length) return doc;
  if (doc.variantlar.length === 1) return { ...doc, variantlar: [defaultVariant(format)], tanlangan: 0 };
  const variantlar = doc.variantlar.filter((_, j) => j !== i);
  const tanlangan = i < doc.tanlangan ? doc.tanlangan - 1 : Math.min(doc.tanlangan, variantlar.length - 1);
  return { ...doc, variantlar, tanlangan };
}

export function updateChosenVariant(doc: ThumbDoc, patch: Partial<ThumbVariant>): ThumbDoc {
  const variantlar = doc.variantlar.map((v, i) => (i === doc.tanlangan ? { ...v, ...patch } : v));
  return { ...doc, variantlar };
}

const r3 = (n: number) => Math.round(n * 1000) / 1000;

/** What a grade belongs to: base, frame time (videos only), framing, look and text. */
export function variantFingerprint(v: ThumbVariant): string {
  return JSON.stringify([
    v.asos?.yol ?? null,
    v.asos?.video ? v.asos.vaqt : null,
    r3(v.zoom),
    r3(v.panX),
    r3(v.panY),
    v.shablon,
    v.matn,
    r3(v.x),
    r3(v.y),
    r3(v.olcham),
    v.rang,
    v.fon,
    v.xira,
    v.kattaHarf,
  ]);
}

export function gradeIsCurrent(v: ThumbVariant): boolean {
  return v.baho !== null && v.baho.iz === variantFingerprint(v);
}

export function outputPixels(chiqish: OutputSize, format: Format): { w: number; h: number } {
  const [w, h] = chiqish === '720' ? [1280, 720] : chiqish === '1080' ? [1920, 1080] : [3840, 2160];
  return format === '9:16' ? { w: h, h: w } : { w, h };
}

export function thumbFileName(chosen: number, jpeg: boolean): string {
  return `prevyu-${chosen + 1}.${jpeg ? 'jpg' : 'png'}`;
}

/** The largest picture the project's work-file writer takes (32 MiB). */
export const workFileLimit = 33_554_432;

/** The PNG size above which the picture goes as JPEG: 2 MiB at 720, else 50 MiB cut to the work-file limit. */
export function pngLimit(chiqish: OutputSize): number {
  return Math.min(chiqish === '720' ? 2_097_152 : 52_428_800, workFileLimit);
}
