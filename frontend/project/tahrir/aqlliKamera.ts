// Smart camera and transitions: still scene pictures of the main track get a camera motion from
// their scene's hint, long ones are cut into shots with alternating framing, and transitions go to
// chapter starts and to a pace set by the level. Everything set is marked in `sozlama`, so that a
// later run undoes and redoes exactly its own work and never what the user set.
import { IdCounter } from '../hujjat';
import type { Clip, ClipTransform, ProjectDoc } from '../turlar';
import { byStart, clipEnd, getMainVideoTrack, isTrackLocked, nearest, patchSettings, sourceDistance } from './asos';

export type SmartCameraLevel = 'yoq' | 'sokin' | 'ortacha' | 'kuchli';
export const smartCameraLevels: readonly SmartCameraLevel[] = ['yoq', 'sokin', 'ortacha', 'kuchli'];
export const smartCameraStrength: Record<Exclude<SmartCameraLevel, 'yoq'>, number> = { sokin: 0.06, ortacha: 0.12, kuchli: 0.2 };

const holdHint = 'hold (punchline)';
export const smartMotionHints: Readonly<Record<string, { harakat: string; omil: number } | null>> = {
  'slow push-in': { harakat: 'zoom-kirish', omil: 1 },
  'slow pull-out': { harakat: 'zoom-chiqish', omil: 1 },
  'pan left→right': { harakat: 'pan-ong', omil: 1 },
  'pan right→left': { harakat: 'pan-chap', omil: 1 },
  'tilt up': { harakat: 'pan-tepa', omil: 1 },
  'tilt down': { harakat: 'pan-past', omil: 1 },
  'push-in + shake on impact': { harakat: 'zoom-kirish', omil: 1.5 },
  [holdHint]: null,
};
export const smartMotionCycle = ['zoom-kirish', 'pan-ong', 'zoom-chiqish', 'pan-chap'];
export const defaultMaxShotMs = 4500;
export const smartShotRange: readonly [number, number] = [3000, 8000];

const splitSlackMs = 500;
const reframeZoom = 1.2;
const chapterNearMs = 400;
const paceSpacingMs = { ortacha: 15000, kuchli: 6000 } as const;

export type FocusPoint = { x: number; y: number };
export type StillPredicate = (klip: Clip) => boolean;

const round = (x: number, n: number) => Math.round(x * 10 ** n) / 10 ** n;
const isNeutral = (k: ClipTransform) => k.joyX === 0 && k.joyY === 0 && k.olcham === 1 && k.burilish === 0;
const sceneOf = (k: Clip) => (k.manba?.tur === 'sahna' ? k.manba.sahnaId : null);

/** Undoes smart splits: all of them, or those of clips showing the given scenes. */
export function mergeSmartPieces(loyiha: ProjectDoc, sahnalar?: readonly string[] | null): ProjectDoc {
  const toplamlar = new Map<string, Clip[]>();
  for (const k of loyiha.kliplar) {
    const kalit = k.sozlama.aqlliBolak;
    if (typeof kalit !== 'string') continue;
    if (sahnalar && !sahnalar.includes(sceneOf(k) ?? '')) continue;
    toplamlar.set(kalit, [...(toplamlar.get(kalit) ?? []), k]);
  }
  if (toplamlar.size === 0) return loyiha;
  const ozgargan = new Map<string, Clip>();
  const olib = new Set<string>();
  const qaytaBogla = new Map<string, string>();
  for (const [kalit, kliplar] of toplamlar) {
    if (kliplar.some((k) => isTrackLocked(loyiha, k.yolakId))) continue;
    const s = [...kliplar].sort(byStart);
    const birinchi = s[0];
    const ulanadi =
      birinchi.id === kalit &&
      s.length > 1 &&
      s.every((k) => k.yolakId === birinchi.yolakId && sceneOf(k) === sceneOf(birinchi)) &&
      s.every((k, i) => i === 0 || k.boshlanish === clipEnd(s[i - 1]));
    if (!ulanadi) {
      for (const k of s) ozgargan.set(k.id, { ...k, sozlama: patchSettings(k.sozlama, { aqlliBolak: null }) });
      continue;
    }
    const oxirgi = s[s.length - 1];
    ozgargan.set(birinchi.id, {
      ...birinchi,
      davomiylik: clipEnd(oxirgi) - birinchi.boshlanish,
      fadeChiqish: oxirgi.fadeChiqish,
      sozlama: patchSettings(birinchi.sozlama, { aqlliBolak: null }),
    });
    for (const k of s.slice(1)) {
      olib.add(k.id);
      qaytaBogla.set(k.id, birinchi.id);
    }
  }
  const kliplar = loyiha.kliplar
    .filter((k) => !olib.has(k.id))
    .map((k) => {
      const y = ozgargan.get(k.id) ?? k;
      return y.bogliq !== null && qaytaBogla.has(y.bogliq) ? { ...y, bogliq: qaytaBogla.get(y.bogliq)! } : y;
    });
  return { ...loyiha, kliplar };
}

/** The shot's zoomed framing around a focus point (without one: right of centre for odd indexes, left for even). */
export function reframedTransform(nuqta: FocusPoint | undefined, indeks: number): ClipTransform {
  const x = Math.min(0.75, Math.max(0.25, nuqta?.x ?? (indeks % 2 === 1 ? 0.62 : 0.38)));
  const y = Math.min(0.75, Math.max(0.25, nuqta?.y ?? 0.45));
  return { joyX: round((1 - reframeZoom) * (x - 0.5), 4), joyY: round((1 - reframeZoom) * (y - 0.5), 4), olcham: reframeZoom, burilish: 0 };
}

export interface SmartCameraOptions {
  bolish: number | null;
  nuqtalar?: Readonly<Record<string, FocusPoint>>;
  rasmmi?: StillPredicate;
}

export function applySmartCamera(loyiha: ProjectDoc, daraja: SmartCameraLevel, o: SmartCameraOptions): { loyiha: ProjectDoc; soni: number; bolindi: number } {
  const asosiy = getMainVideoTrack(loyiha);
  if (!asosiy || asosiy.qulf) return { loyiha, soni: 0, bolindi: 0 };
  let l = mergeSmartPieces(loyiha);
  const hisob = new IdCounter(l.keyingiId);
  const sahnalar = new Map(l.sahnalar.map((s) => [s.id, s]));
  const rasmmi = o.rasmmi ?? (() => false);
  let aylana = 0;
  let oldingiHarakat: string | null = null;
  let bolinganlar = 0;
  let soni = 0;
  const almashtir = new Map<string, Clip[]>();

  for (const k of l.kliplar.filter((x) => x.yolakId === asosiy.id).sort(byStart)) {
    const sahnaId = sceneOf(k);
    const mos = sahnaId !== null && (k.turi === 'rasm' || (k.turi === 'video' && rasmmi(k)));
    if (!mos) {
      if (k.sozlama.aqlliKamera === 1 && sahnaId !== null) almashtir.set(k.id, [{ ...k, harakat: null, sozlama: patchSettings(k.sozlama, { aqlliKamera: null }) }]);
      continue;
    }
    if ((k.harakat !== null && k.sozlama.aqlliKamera !== 1) || k.nuqtalar.length > 0) continue;

    const ishora = (sahnalar.get(sahnaId)?.harakat ?? '').trim();
    const hint = Object.hasOwn(smartMotionHints, ishora) ? smartMotionHints[ishora] : undefined;
    const yuradi = daraja !== 'yoq' && ishora !== holdHint && k.sozlama.aqlliHold !== 1;
    const kuch = daraja === 'yoq' ? 0 : round(smartCameraStrength[daraja] * (hint?.omil ?? 1), 3);
    const n = daraja !== 'yoq' && o.bolish !== null && k.sozlama.aqlliBolma !== 1 && k.davomiylik > o.bolish + splitSlackMs ? Math.ceil(k.davomiylik / o.bolish) : 1;

    if (n === 1 && !yuradi && k.sozlama.aqlliKamera !== 1) continue;
    const bolaklar: Clip[] = [];
    for (let t = 0; t < n; t++) {
      const bosh = k.boshlanish + nearest((k.davomiylik * t) / n);
      const oxir = k.boshlanish + nearest((k.davomiylik * (t + 1)) / n);
      let harakat: Clip['harakat'] = null;
      if (yuradi) {
        let id: string;
        if (t === 0 && hint) id = hint.harakat;
        else {
          id = smartMotionCycle[aylana % smartMotionCycle.length];
          aylana++;
          if (id === oldingiHarakat) {
            id = smartMotionCycle[aylana % smartMotionCycle.length];
            aylana++;
          }
        }
        oldingiHarakat = id;
        harakat = { id, kuch };
        soni++;
      }
      const sozlama = patchSettings(k.sozlama, { aqlliKamera: yuradi ? 1 : null, aqlliBolak: n > 1 ? k.id : null });
      bolaklar.push({
        ...k,
        id: t === 0 ? k.id : hisob.take('k'),
        boshlanish: bosh,
        davomiylik: oxir - bosh,
        kesim: k.turi === 'video' ? k.kesim + sourceDistance(k, bosh - k.boshlanish) : k.kesim,
        fadeKirish: t === 0 ? k.fadeKirish : 0,
        fadeChiqish: t === n - 1 ? k.fadeChiqish : 0,
        otish: t === 0 ? k.otish : null,
        harakat,
        kadr: t % 2 === 1 && isNeutral(k.kadr) ? reframedTransform(o.nuqtalar?.[sahnaId], bolinganlar + t) : k.kadr,
        sozlama,
      });
    }
    if (n > 1) bolinganlar++;
    almashtir.set(k.id, bolaklar);
  }
  if (almashtir.size === 0) return { loyiha: l, soni, bolindi: bolinganlar };
  const kliplar = l.kliplar.flatMap((k) => almashtir.get(k.id) ?? [k]);
  l = { ...l, kliplar, keyingiId: hisob.keyingi };
  return { loyiha: l, soni, bolindi: bolinganlar };
}

function transitionFor(bobBoshi: boolean, asos: string | null): { id: string; davomiylik: number } {
  if (!bobBoshi) return { id: 'crossfade', davomiylik: 400 };
  if (asos === 'doska' || asos === 'yangiliklar') return { id: 'surilish', davomiylik: 500 };
  if (asos === 'marker') return { id: 'yuqoriga', davomiylik: 500 };
  return { id: 'crossfade', davomiylik: 800 };
}

export function applySmartTransitions(loyiha: ProjectDoc, daraja: SmartCameraLevel, asos: string | null, rasmmi: StillPredicate = () => false): { loyiha: ProjectDoc; soni: number } {
  const asosiy = getMainVideoTrack(loyiha);
  if (!asosiy || asosiy.qulf) return { loyiha, soni: 0 };
  const tartib = loyiha.kliplar.filter((k) => k.yolakId === asosiy.id && (k.turi === 'rasm' || k.turi === 'video')).sort(byStart);
  const ozgargan = new Map<string, Clip>();
  const olib = (k: Clip) => (k.sozlama.aqlliOtish === 1 ? ozgargan.set(k.id, { ...k, otish: null, sozlama: patchSettings(k.sozlama, { aqlliOtish: null }) }) : undefined);
  let suratSanog = 0;
  let oxirgiOtish = -Infinity;
  let soni = 0;
  for (let i = 1; i < tartib.length; i++) {
    const [oldingi, keyingi] = [tartib[i - 1], tartib[i]];
    if (keyingi.otish !== null && keyingi.sozlama.aqlliOtish !== 1) continue;
    const bolak = oldingi.sozlama.aqlliBolak;
    if ((typeof bolak === 'string' && bolak === keyingi.sozlama.aqlliBolak) || keyingi.sozlama.aqlliOtishYoq === 1) {
      olib(keyingi);
      continue;
    }
    const tegadi = clipEnd(oldingi) === keyingi.boshlanish;
    const bobBoshi = loyiha.boblar.some((b) => b.boshlanish > 0 && Math.abs(b.boshlanish - keyingi.boshlanish) <= chapterNearMs);
    const haqiqiyVideo = [oldingi, keyingi].some((k) => k.turi === 'video' && !rasmmi(k));
    let sur = daraja !== 'sokin' && haqiqiyVideo;
    if (!sur && daraja === 'kuchli') {
      suratSanog++;
      sur = suratSanog % 3 === 0;
    }
    const oraliq = (daraja === 'ortacha' || daraja === 'kuchli') && keyingi.boshlanish - oxirgiOtish >= paceSpacingMs[daraja];
    if (tegadi && daraja !== 'yoq' && (bobBoshi || (sur && oraliq))) {
      ozgargan.set(keyingi.id, { ...keyingi, otish: transitionFor(bobBoshi, asos), sozlama: patchSettings(keyingi.sozlama, { aqlliOtish: 1 }) });
      oxirgiOtish = keyingi.boshlanish;
      soni++;
    } else olib(keyingi);
  }
  if (ozgargan.size === 0) return { loyiha, soni };
  return { loyiha: { ...loyiha, kliplar: loyiha.kliplar.map((k) => ozgargan.get(k.id) ?? k) }, soni };
}
