// The drawing worker of the frame tests and the benchmark: the same catalogue, fonts and
// compositor as the preview and export workers.
import { elementCatalogue } from '../../../frontend/render/katalog';
import { activeLayersAt, drawFrame, drawWatermark } from '../../../frontend/render/kompozitor/index';
import { loadStyleFonts } from '../../../frontend/render/shriftlar';
import { makePictures, namunalar, olchovNamuna, type Namuna, type Rasmlar } from './namunalar';

const tayyor: Promise<Rasmlar> = loadStyleFonts().then(makePictures);

function draw(ctx: OffscreenCanvasRenderingContext2D, W: number, H: number, n: Namuna, t: number, rasmlar: Rasmlar): void {
  const faol = activeLayersAt(n.reja, t).map(({ klip }) => ({ klip, media: n.rasmlar[klip.id] ? rasmlar[n.rasmlar[klip.id]] : null }));
  drawFrame(ctx, W, H, faol, elementCatalogue, t, n.belgilar);
  drawWatermark(ctx, W, H, n.suv ?? null, null);
}

/** A named fixture frame, or a plan given whole (for probes of single elements). */
async function frame(nom: string | Namuna, W: number, H: number): Promise<ArrayBuffer> {
  const n = typeof nom === 'string' ? namunalar[nom] : nom;
  if (!n) throw new Error(`namuna yo'q: ${nom}`);
  const canvas = new OffscreenCanvas(W, H);
  draw(canvas.getContext('2d', { alpha: false })!, W, H, n, n.t, await tayyor);
  return (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer();
}

/** Frames per second for the benchmark frame at 1080p, each made into a video frame as the export does. */
async function benchmark(ms: number): Promise<{ fps: number; kadrlar: number }> {
  const rasmlar = await tayyor;
  const canvas = new OffscreenCanvas(1920, 1080);
  const ctx = canvas.getContext('2d', { alpha: false })!;
  let kadrlar = 0;
  const bosh = performance.now();
  while (performance.now() - bosh < ms) {
    // Times sweep the whole plan, so the crossfade, the motion and the karaoke all move.
    const t = (kadrlar * (1000 / 30)) % 8000;
    draw(ctx, 1920, 1080, olchovNamuna, t, rasmlar);
    new VideoFrame(canvas, { timestamp: kadrlar }).close();
    kadrlar++;
  }
  return { fps: (kadrlar * 1000) / (performance.now() - bosh), kadrlar };
}

/** Ms per 1080p frame (drawn and made into a video frame) of the benchmark frame's parts, alone and together. */
async function breakdown(ms: number): Promise<Record<string, number>> {
  const rasmlar = await tayyor;
  const canvas = new OffscreenCanvas(1920, 1080);
  const ctx = canvas.getContext('2d', { alpha: false })!;
  const qismi = (idlar: string[]): Namuna => ({ ...olchovNamuna, reja: olchovNamuna.reja.filter((q) => idlar.includes(q.id)) });
  // One layer with other settings: the portrait, alone, with its blurred cover or its filter.
  const faqat = (id: string, sozlama: Record<string, string | number>): Namuna => ({ ...olchovNamuna, reja: olchovNamuna.reja.filter((q) => q.id === id).map((q) => ({ ...q, sozlama })) });
  const qismlar: [string, Namuna, number][] = [
    ['qora fon', qismi([]), 1000],
    ['rasm + harakat', qismi(['a']), 1000],
    ['tik rasm', faqat('b', {}), 6000],
    ['tik rasm + xira fon', faqat('b', { xiraFon: 1 }), 6000],
    ['tik rasm + filtr', faqat('b', { filtr: 'kino' }), 6000],
    ['tik rasm + ikkalasi', qismi(['b']), 6000],
    ["o'tish (2 rasm)", qismi(['a', 'b']), 4000],
    ['kichik burilgan rasm', qismi(['c']), 1000],
    ['karaoke yozuv', qismi(['k']), 1000],
    ['katta yozuv', qismi(['s']), 1000],
    ["hammasi (o'tishda)", olchovNamuna, 4000],
  ];
  const natija: Record<string, number> = {};
  for (const [nom, n, t] of qismlar) {
    let kadrlar = 0;
    const bosh = performance.now();
    while (performance.now() - bosh < ms) {
      draw(ctx, 1920, 1080, n, t + (kadrlar % 30), rasmlar);
      new VideoFrame(canvas, { timestamp: kadrlar }).close();
      kadrlar++;
    }
    natija[nom] = (performance.now() - bosh) / kadrlar;
  }
  return natija;
}

self.onmessage = async (e: MessageEvent<{ id: number; tur: 'chiz' | 'olchov' | 'tarkib'; nom?: string | Namuna; eni?: number; boyi?: number; ms?: number }>) => {
  const { id, tur } = e.data;
  try {
    if (tur === 'chiz') {
      const png = await frame(e.data.nom!, e.data.eni ?? 640, e.data.boyi ?? 360);
      self.postMessage({ id, png }, { transfer: [png] });
    } else if (tur === 'tarkib') {
      self.postMessage({ id, qismlar: await breakdown(e.data.ms ?? 1000) });
    } else {
      self.postMessage({ id, ...(await benchmark(e.data.ms ?? 3000)) });
    }
  } catch (xato) {
    self.postMessage({ id, xato: String(xato) });
  }
};
