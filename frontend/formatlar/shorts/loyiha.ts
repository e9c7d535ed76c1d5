// Building the Short's project: the cut ranges joined, music carried over, pictures re-framed for
// the tall frame, the automatic subtitles broken again; and the Short's name.
import { placeAutoSubtitlesFromClips } from '../../montaj/subtitr/joylash';
import { findTrack } from '../../project/tahrir/asos';
import type { Clip, ClipTransform, ProjectDoc } from '../../project/turlar';
import { fitRect } from '../../render/kompozitor/joylash';
import type { ShortCut } from './gaplar';
import { carryMusicIntoShort, joinRanges } from './kesish';

export const shortFrame = { W: 1080, H: 1920 } as const;
const subtitleClearance = 0.01;
const topMargin = 0.06;

export interface Centre {
  x: number;
  y: number;
}

export interface ShortCrop {
  kop: number;
  joyX: number;
  joyY: number;
}

const clampTo = (v: number, r: number) => Math.min(r, Math.max(-r, v));

/** Scale and shift of a w×h picture in a W×H frame: fill 0 fits it whole, 1 covers the frame. */
export function shortsCropTransform(w: number, h: number, W: number, H: number, markaz: Centre, toldir: number): ShortCrop {
  const { e, b } = fitRect(w, h, W, H);
  const s = Math.max(W / w, H / h);
  const kop = 1 + ((w * s) / e - 1) * toldir;
  const eni = (e * kop) / W;
  const boyi = (b * kop) / H;
  const joyX = clampTo(-(markaz.x - 0.5) * eni, Math.max(0, (eni - 1) / 2));
  const joyY = clampTo(-(markaz.y - 0.5) * boyi, Math.max(0, (boyi - 1) / 2));
  return { kop, joyX: joyX + 0, joyY: joyY + 0 };
}

/** How much a 16:9 picture is enlarged in the tall frame at a fill. */
export function sampleScale(toldir: number): number {
  return shortsCropTransform(1920, 1080, shortFrame.W, shortFrame.H, { x: 0.5, y: 0.5 }, toldir).kop;
}

/** The share of a 16:9 picture's width cut away at a fill, in whole per cent. */
export function cropSharePercent(toldir: number): number {
  return Math.round((1 - 1 / sampleScale(toldir)) * 100);
}

export type SpecialFormat = 'olcham' | 'quiz';

/** Whether the project holds size-comparison or quiz clips. */
export function specialFormatOf(loyiha: ProjectDoc): SpecialFormat | null {
  if (loyiha.kliplar.some((k) => k.sozlama.ol === 1)) return 'olcham';
  if (loyiha.kliplar.some((k) => k.sozlama.qz === 1)) return 'quiz';
  return null;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** "{name} Shorts {n}" with the smallest free n up to 999, else with a time stamp. */
export function nextShortsName(nom: string, band: (nom: string) => boolean, vaqt: Date = new Date()): string {
  for (let n = 1; n <= 999; n++) {
    const ism = `${nom} Shorts ${n}`;
    if (!band(ism)) return ism;
  }
  const v = vaqt;
  return `${nom} Shorts ${v.getFullYear()}${pad(v.getMonth() + 1)}${pad(v.getDate())}-${pad(v.getHours())}${pad(v.getMinutes())}${pad(v.getSeconds())}`;
}

export interface ShortBuildOptions {
  oraliqlar: readonly ShortCut[];
  nom: string;
  /** Object centre per scene id (fractions of the picture). */
  markazlar: ReadonlyMap<string, Centre>;
  subtitrNom: string;
  /** Picture size slider, 0..100. */
  kattalik: number;
  /** The picture size of a clip's file, when known. */
  olchamlar: (klip: Clip) => { eni: number; boyi: number } | null;
  /** Top edge of the subtitles in the tall frame, as a fraction of its height. */
  subtitrTepasi?: number | null;
}

export interface ShortBuildResult {
  loyiha: ProjectDoc;
  toldirildi: number;
  olchamsiz: number;
  subtitr: number;
  aqlliOlindi: number;
}

function moved(t: ClipTransform, c: ShortCrop, eni: number, boyi: number, joyY: number | null): ClipTransform {
  return {
    ...t,
    olcham: t.olcham * c.kop,
    joyX: t.joyX * eni + c.joyX,
    joyY: t.joyY * boyi + (joyY ?? c.joyY),
  };
}

export function buildShortProject(loyiha: ProjectDoc, o: ShortBuildOptions): ShortBuildResult {
  const birlash = joinRanges(loyiha, o.oraliqlar);
  const musiqali = carryMusicIntoShort(loyiha, birlash.loyiha, o.oraliqlar);
  const f = Math.min(1, Math.max(0, o.kattalik / 100));
  const { W, H } = shortFrame;
  let toldirildi = 0;
  let olchamsiz = 0;
  const kliplar = musiqali.kliplar.map((k) => {
    if ((k.turi !== 'rasm' && k.turi !== 'video') || findTrack(musiqali, k.yolakId)?.tur !== 'video') return k;
    const fonli: Clip = f < 1 ? { ...k, sozlama: { ...k.sozlama, xiraFon: 1 } } : k;
    const olcham = o.olchamlar(k);
    if (!olcham || !(olcham.eni > 0) || !(olcham.boyi > 0)) {
      olchamsiz++;
      return fonli;
    }
    toldirildi++;
    const markaz = (k.manba?.tur === 'sahna' && o.markazlar.get(k.manba.sahnaId)) || { x: 0.5, y: 0.5 };
    const c = shortsCropTransform(olcham.eni, olcham.boyi, W, H, markaz, f);
    const { e, b } = fitRect(olcham.eni, olcham.boyi, W, H);
    const eni = (e * c.kop) / W;
    const d = (b * c.kop) / H;
    const T = o.subtitrTepasi;
    const joyY = f < 1 && T !== null && T !== undefined && d < 1 ? Math.min(0.5, Math.max(T - subtitleClearance - d / 2, Math.min(0.5, topMargin + d / 2))) - 0.5 : null;
    return { ...fonli, kadr: moved(k.kadr, c, eni, d, joyY), nuqtalar: k.nuqtalar.map((n) => ({ ...n, ...moved(n, c, eni, d, joyY) })) };
  });
  const tayyor: ProjectDoc = { ...musiqali, kliplar, nisbat: '9:16', nom: o.nom, manba: null };
  const ochiq = { ...tayyor, yolaklar: tayyor.yolaklar.map((y) => ({ ...y, qulf: false })) };
  const sub = placeAutoSubtitlesFromClips(ochiq, o.subtitrNom);
  const qulf = new Map(tayyor.yolaklar.map((y) => [y.id, y.qulf]));
  const natija = { ...sub.loyiha, yolaklar: sub.loyiha.yolaklar.map((y) => ({ ...y, qulf: qulf.get(y.id) ?? false })) };
  return { loyiha: natija, toldirildi, olchamsiz, subtitr: sub.son, aqlliOlindi: birlash.aqlli };
}
