// What a Short needs to read before it is built: the pictures' and videos' sizes, the object centres
// the smart montage found, and where the automatic subtitles stand in the tall frame.
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { invokeAqlliOqi } from '../../kopruk/buyruqlar/loyiha';
import { isRecord } from '../../project/qiymat';
import type { ProjectDoc } from '../../project/turlar';
import { elementCatalogue } from '../../render/katalog';
import { textBoxFraction } from '../../render/kompozitor/element';
import { buildRenderPlan } from '../../render/reja/reja';
import type { Centre } from './loyiha';
import { shortFrame } from './loyiha';

const probeTimeoutMs = 10000;
const subtitleGap = 0.015;

export interface PictureSize {
  eni: number;
  boyi: number;
}

const videoExtension = /\.(mp4|webm|mov)$/iu;

function probeOne(url: string, video: boolean): Promise<PictureSize | null> {
  return new Promise((yech) => {
    const el = video ? document.createElement('video') : new Image();
    const tugat = (o: PictureSize | null) => {
      clearTimeout(taymer);
      el.onerror = null;
      if (video) {
        el.removeAttribute('src');
        (el as HTMLVideoElement).load();
      }
      yech(o && o.eni > 0 && o.boyi > 0 ? o : null);
    };
    const taymer = setTimeout(() => tugat(null), probeTimeoutMs);
    el.onerror = () => tugat(null);
    if (video) {
      const v = el as HTMLVideoElement;
      v.preload = 'metadata';
      v.muted = true;
      v.onloadedmetadata = () => tugat({ eni: v.videoWidth, boyi: v.videoHeight });
    } else {
      const r = el as HTMLImageElement;
      r.decoding = 'async';
      r.onload = () => tugat({ eni: r.naturalWidth, boyi: r.naturalHeight });
    }
    el.src = url;
  });
}

/** The sizes of the files, granted to the page first; unreadable ones are left out. */
export async function probePictureSizes(yollar: readonly string[]): Promise<Map<string, PictureSize>> {
  const natija = new Map<string, PictureSize>();
  const yagona = [...new Set(yollar)];
  if (yagona.length === 0) return natija;
  await invokeMediaRuxsat(yagona);
  await Promise.all(
    yagona.map(async (yol) => {
      const url = toMediaUrl(yol);
      if (url === null) return;
      const o = await probeOne(url, videoExtension.test(yol));
      if (o) natija.set(yol, o);
    }),
  );
  return natija;
}

/** Per scene, the centre of the first candidate box of the smart-montage marks. */
export function readObjectCentres(qiymat: unknown): Map<string, Centre> {
  const natija = new Map<string, Centre>();
  const guruhlar = isRecord(qiymat) && Array.isArray(qiymat.guruhlar) ? qiymat.guruhlar : [];
  for (const g of guruhlar) {
    if (!isRecord(g) || !Array.isArray(g.nomzodlar)) continue;
    for (const n of g.nomzodlar) {
      if (!isRecord(n) || typeof n.sahna !== 'string' || natija.has(n.sahna) || !isRecord(n.quti)) continue;
      const { x0, y0, x1, y1 } = n.quti;
      if (![x0, y0, x1, y1].every((v) => typeof v === 'number' && Number.isFinite(v))) continue;
      natija.set(n.sahna, { x: ((x0 as number) + (x1 as number)) / 2, y: ((y0 as number) + (y1 as number)) / 2 });
    }
  }
  return natija;
}

export async function loadObjectCentres(papka: string): Promise<Map<string, Centre>> {
  try {
    const matn = await invokeAqlliOqi(papka, 'natija.json');
    return matn === null ? new Map() : readObjectCentres(JSON.parse(matn));
  } catch {
    return new Map();
  }
}

/** The smallest top of the automatic subtitles at their ends in the tall frame, less a gap; null when none. */
export function measureSubtitleTop(loyiha: ProjectDoc): number | null {
  const { W, H } = shortFrame;
  const kanvas = typeof OffscreenCanvas === 'undefined' ? null : new OffscreenCanvas(W, H);
  const ctx = kanvas?.getContext('2d') ?? null;
  if (!ctx) return null;
  const subtitrlar = new Set(loyiha.kliplar.filter((k) => k.turi === 'matn' && k.sozlama.avtoSubtitr === 1).map((k) => k.id));
  let eng = Infinity;
  for (const q of buildRenderPlan(loyiha, () => null, () => null, () => '')) {
    if (!subtitrlar.has(q.id)) continue;
    ctx.save();
    const quti = textBoxFraction(ctx, q, W, H, q.boshlanish + q.davomiylik, elementCatalogue);
    ctx.restore();
    if (quti) eng = Math.min(eng, quti.y);
  }
  const T = eng - subtitleGap;
  return Number.isFinite(T) && T < 1 ? T : null;
}
