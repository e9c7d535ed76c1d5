// Placing smart-mark candidates on the timeline: each at the time its words are spoken, on the first
// "Aqlli montaj" track where it fits, in the look of its type; object marks point at the object's
// box as the picture shows it at that moment.
import { IdCounter, makeClip } from '../../project/hujjat';
import { evalKeyframesAt } from '../../project/kadr';
import { byStart, clipEnd, getMainVideoTrack, nearest } from '../../project/tahrir/asos';
import { dropEmptiedTracks, insertTrack } from '../../project/tahrir/yolaklar';
import type { Clip, ClipTransform, ProjectDoc, SettingsMap, Track } from '../../project/turlar';
import { styleSettingsOf } from '../../project/uslub';
import type { WordTimingFile, WordTimingResult } from '../../ovoz/sozlarHujjati';
import { isBoxTooLarge, placeArrowMark, placeCircleMark, projectBoxToFrame, type MotionEvaluator } from '../../render/katalog';
import { isAutoSubtitle, placeWordsOnTimeline } from '../subtitr/joylash';
import { isObjectMark, markShowMs, markWords, shortestMarkMs, type Candidate, type FreeSide, type MarkType } from './natija';
import { cutChars } from '../../project/qiymat';

/** Why a candidate was not placed; 'ochirildi': its scene was on the timeline when the run began and is gone now. */
export type DropReason = 'bosh' | 'sahnaYoq' | 'ochirildi' | 'sozYoq' | 'takror' | 'ustma';

export interface PlaceResult {
  loyiha: ProjectDoc;
  qoyildi: number;
  taxminiy: number;
  kutilmoqda: number;
  tashlandi: { nomzod: Candidate; sabab: DropReason }[];
  tekshir: number;
  xato: null | 'qulf';
}

export interface MarkTiming {
  natija: WordTimingResult | null;
  tahlil?: readonly WordTimingFile[];
}

export const isSmartMark = (k: Clip) => (k.turi === 'matn' || k.turi === 'shakl') && k.sozlama.aqlli === 1;

const timingLeadMs = 300;
const overlapPadMs = 600;
const highCaption = 0.6;

const round = (x: number, n: number) => Math.round(x * 10 ** n) / 10 ** n;
const sceneOf = (k: Clip) => (k.manba?.tur === 'sahna' ? k.manba.sahnaId : null);
const avoidSide: Record<FreeSide, 'chap' | 'ong' | 'tepa' | 'past'> = { left: 'chap', right: 'ong', top: 'tepa', bottom: 'past' };

/** The span of the clips that show each scene on the timeline. */
export function sceneSpans(loyiha: ProjectDoc): Map<string, { bosh: number; oxir: number }> {
  const m = new Map<string, { bosh: number; oxir: number }>();
  for (const k of loyiha.kliplar) {
    const s = sceneOf(k);
    if (s === null) continue;
    const v = m.get(s);
    m.set(s, v ? { bosh: Math.min(v.bosh, k.boshlanish), oxir: Math.max(v.oxir, clipEnd(k)) } : { bosh: k.boshlanish, oxir: clipEnd(k) });
  }
  return m;
}

/** Removes the placed smart marks and the mark tracks they leave empty (unless a track is the only one of its kind). */
export function removeSmartMarks(loyiha: ProjectDoc): { loyiha: ProjectDoc; soni: number; qulf: boolean } {
  const eski = loyiha.kliplar.filter(isSmartMark);
  if (eski.length === 0) return { loyiha, soni: 0, qulf: false };
  const qulflangan = new Set(loyiha.yolaklar.filter((y) => y.qulf).map((y) => y.id));
  if (eski.some((k) => qulflangan.has(k.yolakId))) return { loyiha, soni: 0, qulf: true };
  const kliplar = loyiha.kliplar.filter((k) => !isSmartMark(k));
  const yolaklar = dropEmptiedTracks(loyiha.yolaklar, kliplar, new Set(eski.map((k) => k.yolakId)));
  return { loyiha: { ...loyiha, kliplar, yolaklar }, soni: eski.length, qulf: false };
}

/** Index of the first word of a consecutive run equal to `soz` within `sozlar`, or -1. */
function findRun(sozlar: readonly string[], soz: readonly string[], dan = 0, gacha = sozlar.length): number {
  if (soz.length === 0) return -1;
  for (let i = dan; i + soz.length <= gacha; i++) {
    let ok = true;
    for (let j = 0; j < soz.length && ok; j++) ok = sozlar[i + j] === soz[j];
    if (ok) return i;
  }
  return -1;
}

/** Words of 4 or more letters cut to 5 letters: what a caption and a mark are compared by. */
const stems = (matn: string) => markWords(matn).filter((s) => s.length >= 4).map((s) => s.slice(0, 5));

interface Planned {
  c: Candidate;
  bosh: number;
  oxir: number;
  taxminiy: boolean;
  baland: boolean;
}

export interface PlaceOptions {
  hisob: MotionEvaluator;
  /** Settings fields of the project's drawing style for text clips. */
  uslub?: SettingsMap;
  /** Scenes shown on the timeline when the run began: a mark of one no longer shown is not placed. */
  korsatilgan?: ReadonlySet<string>;
}

export function placeSmartMarks(loyiha: ProjectDoc, nomzodlar: readonly Candidate[], vaqt: MarkTiming | null, yolakNomi: string, o: PlaceOptions): PlaceResult {
  const r: PlaceResult = { loyiha, qoyildi: 0, taxminiy: 0, kutilmoqda: 0, tashlandi: [], tekshir: 0, xato: null };
  const ol = removeSmartMarks(loyiha);
  if (ol.qulf) return { ...r, xato: 'qulf' };
  let l = ol.loyiha;

  const spans = sceneSpans(l);
  const sahnalar = new Map(l.sahnalar.map((s) => [s.id, s]));
  // Word times on the timeline, through the voice clip that plays each; a word no clip plays has none.
  const natija = vaqt?.natija ?? null;
  const timed = natija ? placeWordsOnTimeline(l, natija).map((j) => j?.boshlanish ?? null) : [];
  const timedNorm = (natija?.sozlar ?? []).map((w) => markWords(w.soz).join(''));
  const captions = l.kliplar.filter((k) => k.turi === 'matn' && k.guruh !== null && !isAutoSubtitle(k) && !isSmartMark(k));
  const rejalar: Planned[] = [];

  for (const c of nomzodlar) {
    if (isObjectMark(c.tur) && c.quti === undefined) {
      r.kutilmoqda++;
      continue;
    }
    if (!isObjectMark(c.tur) && c.yozuv.trim() === '') {
      r.tashlandi.push({ nomzod: c, sabab: 'bosh' });
      continue;
    }
    const span = spans.get(c.sahna) ?? null;
    const sahna = sahnalar.get(c.sahna);
    if (span === null && o.korsatilgan?.has(c.sahna)) {
      r.tashlandi.push({ nomzod: c, sabab: 'ochirildi' });
      continue;
    }
    if (span === null && !sahna) {
      r.tashlandi.push({ nomzod: c, sabab: 'sahnaYoq' });
      continue;
    }
    const soz = markWords(c.soz);
    let bosh: number | null = null;
    let taxminiy = false;
    let eshitilmadi = false;
    if (timed.length > 0 && soz.length > 0) {
      const runs: number[] = [];
      for (let j = findRun(timedNorm, soz); j >= 0; j = findRun(timedNorm, soz, j + 1)) runs.push(j);
      const vaqtli = runs.filter((j) => timed[j] !== null);
      const ichida = span === null ? undefined : vaqtli.find((j) => timed[j]! >= span.bosh - timingLeadMs && timed[j]! <= span.oxir);
      const i = ichida ?? vaqtli[0];
      if (i !== undefined) bosh = timed[i];
      else eshitilmadi = runs.length > 0;
    }
    if (bosh === null && !eshitilmadi && span !== null && sahna) {
      const matn = markWords(sahna.matn);
      const i = findRun(matn, soz);
      if (i >= 0) {
        bosh = nearest(span.bosh + ((span.oxir - span.bosh) * i) / matn.length);
        taxminiy = true;
      }
    }
    if (bosh === null) {
      r.tashlandi.push({ nomzod: c, sabab: 'sozYoq' });
      continue;
    }
    const sahnaOxiri = span && bosh < span.oxir ? span.oxir : Infinity;
    const oxir = Math.max(bosh + shortestMarkMs, Math.min(bosh + markShowMs[c.tur], sahnaOxiri));
    let baland = false;
    if (!isObjectMark(c.tur)) {
      const ustida = captions.filter((k) => k.boshlanish < oxir && clipEnd(k) > bosh);
      if (c.tur !== 'emoji') {
        const belgi = stems(c.yozuv);
        const takror = ustida.some((k) => {
          const cap = new Set(stems(k.matn));
          return belgi.length > 0 && belgi.filter((s) => cap.has(s)).length > belgi.length / 2;
        });
        if (takror) {
          r.tashlandi.push({ nomzod: c, sabab: 'takror' });
          continue;
        }
      }
      baland = ustida.some((k) => typeof k.sozlama.balandlik === 'number' && k.sozlama.balandlik > highCaption);
    }
    rejalar.push({ c, bosh, oxir, taxminiy, baland });
  }

  rejalar.sort((a, b) => a.bosh - b.bosh);
  const qoldi: Planned[] = [];
  for (const p of rejalar) {
    const ustma = qoldi.some((q) => q.c.tur === p.c.tur && q.bosh < p.oxir + overlapPadMs && p.bosh < q.oxir + overlapPadMs);
    if (ustma) r.tashlandi.push({ nomzod: p.c, sabab: 'ustma' });
    else qoldi.push(p);
  }
  if (qoldi.length === 0) return { ...r, loyiha: l };

  const hisob = new IdCounter(l.keyingiId);
  let yolaklar = l.yolaklar;
  const markTracks: { yolak: Track; joylar: [number, number][] }[] = [];
  const trackFor = (bosh: number, oxir: number): Track => {
    for (let n = 1; ; n++) {
      const nom = n === 1 ? yolakNomi : `${yolakNomi} ${n}`;
      let t = markTracks.find((m) => m.yolak.nom === nom);
      if (!t) {
        let yolak = yolaklar.find((y) => y.tur === 'matn' && y.nom === nom && !y.qulf);
        if (!yolak) {
          if (yolaklar.some((y) => y.tur === 'matn' && y.nom === nom)) continue;
          const yangi = insertTrack({ ...l, yolaklar }, hisob, 'matn', nom);
          yolaklar = yangi.yolaklar;
          yolak = yangi.yolak;
        }
        t = { yolak, joylar: [] };
        markTracks.push(t);
      }
      if (!t.joylar.some(([a, b]) => a < oxir && bosh < b)) {
        t.joylar.push([bosh, oxir]);
        return t.yolak;
      }
    }
  };

  const tik = l.nisbat === '9:16';
  const [W, H] = tik ? [900, 1600] : [1600, 900];
  const main = getMainVideoTrack(l);
  const mainClips = main ? l.kliplar.filter((k) => k.yolakId === main.id && (k.turi === 'rasm' || k.turi === 'video')).sort(byStart) : [];
  const uslub = o.uslub ?? styleSettingsOf(l.uslub);
  const stylePart: SettingsMap = Object.fromEntries(Object.entries(uslub).filter((e): e is [string, string | number] => e[1] !== null));
  let emojiOng = true;
  const yangi: Clip[] = [];

  for (const p of qoldi) {
    const { c } = p;
    const yolak = trackFor(p.bosh, p.oxir);
    const sozlama: SettingsMap = {
      aqlli: 1,
      aqlliTur: c.tur,
      aqlliId: c.id ?? '',
      aqlliSahna: c.sahna,
      aqlliSoz: cutChars(c.soz, 80),
      aqlliSabab: cutChars(c.sabab, 200),
    };
    if (p.taxminiy) sozlama.aqlliTaxminiy = 1;
    let kadr: ClipTransform = { joyX: 0, joyY: 0, olcham: 1, burilish: 0 };
    let element: string = c.tur;
    let turi: Clip['turi'] = 'matn';
    if (isObjectMark(c.tur)) {
      turi = 'shakl';
      sozlama.aqlliObyekt = cutChars(c.obyekt, 40);
      const placed = placeObjectMark(c, mainClips, (p.bosh + p.oxir) / 2, W, H, o.hisob);
      element = placed.element;
      kadr = placed.kadr;
      if (placed.nisbat !== undefined) sozlama.nisbat = placed.nisbat;
      sozlama.qalinlik = round(Math.min(4, Math.max(0.3, 1 / kadr.olcham)), 2);
      if (placed.tekshir) {
        sozlama.aqlliTekshir = 1;
        r.tekshir++;
      }
    } else {
      Object.assign(sozlama, stylePart);
      if (c.tur === 'plashka') {
        sozlama.plashka = c.plashka;
        sozlama.balandlik = tik ? 0.34 : 0.2;
      } else if (c.tur === 'katta') {
        sozlama.balandlik = tik ? (p.baland ? 0.48 : 0.62) : p.baland ? 0.5 : 0.78;
      } else {
        const ishora = emojiOng ? 1 : -1;
        emojiOng = !emojiOng;
        kadr = { joyX: ishora * (tik ? 0.26 : 0.34), joyY: tik ? -0.08 : -0.1, olcham: 1, burilish: 0 };
        sozlama.olcham = tik ? 0.8 : 0.75;
      }
    }
    yangi.push(
      makeClip({
        id: hisob.take('k'),
        yolakId: yolak.id,
        turi,
        boshlanish: p.bosh,
        davomiylik: Math.max(100, p.oxir - p.bosh),
        matn: turi === 'shakl' ? '' : c.yozuv.trim(),
        element,
        kadr,
        sozlama,
      }),
    );
    if (p.taxminiy) r.taxminiy++;
  }
  l = { ...l, yolaklar, kliplar: [...l.kliplar, ...yangi], keyingiId: hisob.keyingi };
  return { ...r, loyiha: l, qoyildi: yangi.length };
}

const defaultArrow: ClipTransform = { joyX: 0, joyY: 0, olcham: 0.8, burilish: 0 };
const defaultCircle: ClipTransform = { joyX: 0, joyY: 0, olcham: 1, burilish: 0 };

/** The transform of a picture clip at t with its keyframes and motion. */
function pictureTransformAt(k: Clip, t: number, hisob: MotionEvaluator): ClipTransform {
  const kadr = evalKeyframesAt(k.nuqtalar, t - k.boshlanish, k.kadr);
  if (!k.harakat) return kadr;
  const ulush = k.davomiylik > 0 ? Math.min(1, Math.max(0, (t - k.boshlanish) / k.davomiylik)) : 0;
  const d = hisob(k.harakat, ulush, k.davomiylik);
  if (!d) return kadr;
  return { joyX: kadr.joyX + d.joyX, joyY: kadr.joyY + d.joyY, olcham: kadr.olcham * d.olcham, burilish: kadr.burilish + d.burilish };
}

function placeObjectMark(
  c: Candidate,
  mainClips: readonly Clip[],
  t: number,
  W: number,
  H: number,
  hisob: MotionEvaluator,
): { element: MarkType; kadr: ClipTransform; nisbat?: number; tekshir: boolean } {
  const fallback = () => ({ element: c.tur, kadr: c.tur === 'strelka' ? defaultArrow : defaultCircle, tekshir: true });
  if (!c.quti) return fallback();
  const klip = mainClips.find((k) => k.boshlanish <= t && t < clipEnd(k));
  const kadr = klip ? pictureTransformAt(klip, t, hisob) : { joyX: 0, joyY: 0, olcham: 1, burilish: 0 };
  const quti = projectBoxToFrame(c.quti, W, H, kadr);
  if (isBoxTooLarge(quti, W, H)) return fallback();
  if (c.tur === 'strelka') {
    const k = placeArrowMark(quti, W, H, c.tomon ? avoidSide[c.tomon] : null);
    if (k) return { element: 'strelka', kadr: k, tekshir: false };
  }
  const d = placeCircleMark(quti, W, H);
  return { element: 'doira', kadr: d.kadr, nisbat: d.nisbat, tekshir: false };
}
