// What the export worker does with a request: the whole export with its path order and fallback,
// or the speed measurement alone. Platform-free; the worker file binds it to the real one.
import { choosePaths, frameTiming, noConfigText, orderEncoderPaths } from './kodek';
import { UnreadableSoundLayer } from './aralash';
import { encodeVideo } from './bolaklar';
import { errorMessage, findConfig, type ExportPlatform } from './kodlash';
import type { Benchmark, EncoderPath, ExportSettings, ExportWorkerEvent, ExportWorkerMessage } from './turlar';
import type { PageRequests } from './yozuvchi';

export interface JobPlatform extends ExportPlatform {
  /** Loads the style fonts and the watermark logo; fails with the sentence that says why the logo cannot be read. */
  tayyorla(s: ExportSettings): Promise<void>;
  /** A still of the canvas as a frame. */
  kadr(canvas: OffscreenCanvas, timestamp: number, duration: number): VideoFrame;
  /** Encodes the frames with the configuration (the first as a key frame) and flushes; resolves with the elapsed ms. */
  sinovKodla(config: VideoEncoderConfig, kadrlar: readonly VideoFrame[]): Promise<number>;
  hozir(): number;
}

/** Draws ten frames spread over the video, times their drawing, and times each path encoding them. */
export async function speedTest(s: ExportSettings, p: JobPlatform): Promise<Benchmark> {
  const drawer = await p.drawer(s);
  const kadrlar: VideoFrame[] = [];
  try {
    const vaqtlar = Array.from({ length: 10 }, (_, n) => (n * Math.max(0, s.jamiMs - 1)) / 10);
    for (const [n, t] of vaqtlar.entries()) {
      await drawer.chiz(t);
      const { timestamp, duration } = frameTiming(n, s.fps);
      kadrlar.push(p.kadr(drawer.canvas, timestamp, duration));
    }
    const bosh = p.hozir();
    for (const t of vaqtlar) await drawer.chiz(t);
    const chizishMs = (p.hozir() - bosh) / 10;
    const natija: Benchmark = { karta: null, cpu: null, kartaXato: null, cpuXato: null, chizishMs };
    for (const yol of ['karta', 'cpu'] as const) {
      const nomzod = await findConfig(p, yol, s.eni, s.boyi, s.fps);
      if (!nomzod) {
        natija[`${yol}Xato`] = noConfigText;
        continue;
      }
      try {
        natija[yol] = (10 * 1000) / Math.max(1, await p.sinovKodla(nomzod.config, kadrlar));
      } catch (xato) {
        natija[`${yol}Xato`] = errorMessage(xato);
      }
    }
    return natija;
  } finally {
    for (const k of kadrlar) k.close();
    drawer.yop();
  }
}

/** The export: its paths in order, each after the page has restarted the file for it. */
export async function runExportJob(s: ExportSettings, p: JobPlatform, send: (x: ExportWorkerEvent) => void, sahifa: PageRequests): Promise<void> {
  // The sound is checked first, before the fonts load: a file that cannot be read fails at once.
  if (s.ovoz.length > 0) {
    const mixer = p.mixer(s);
    try {
      await mixer.tekshir();
    } catch (xato) {
      if (!(xato instanceof UnreadableSoundLayer)) throw xato;
      send({ tur: 'xato', ovozOqilmadi: xato.klip, kanallarKop: xato.kanallarKop });
      return;
    } finally {
      mixer.yop();
    }
  }
  await p.tayyorla(s);
  let yollar = choosePaths(s.kodlash, s.yollar);
  if (!yollar) {
    send({ tur: 'bosqich', bosqich: 'sinov' });
    const olchov = await speedTest(s, p);
    send({ tur: 'sinov', ...olchov });
    yollar = orderEncoderPaths(olchov);
  }
  if (yollar.length === 0) {
    send({ tur: 'xato', kod: 'yolYoq' });
    return;
  }
  let oldingi: { yol: EncoderPath; sabab: string } | null = null;
  for (const yol of yollar) {
    if (oldingi) await sahifa.qayta(oldingi.yol, oldingi.sabab);
    try {
      const { kodek, oqilmadi } = await encodeVideo(yol, s, p, send, (malumot, pozitsiya) => sahifa.yoz(malumot, pozitsiya));
      send({ tur: 'tugadi', yol, kodek, oqilmadi });
      return;
    } catch (xato) {
      // Another encoder would meet the same file.
      if (xato instanceof UnreadableSoundLayer) {
        send({ tur: 'xato', ovozOqilmadi: xato.klip, kanallarKop: xato.kanallarKop });
        return;
      }
      oldingi = { yol, sabab: errorMessage(xato) };
      console.error(`Eksport yo'li ${yol} ishlamadi:`, oldingi.sabab);
    }
  }
  send({ tur: 'xato', matn: oldingi!.sabab });
}

/** The speed measurement alone, for the dialog's estimate. */
export async function runBenchmarkJob(s: ExportSettings, p: JobPlatform, send: (x: ExportWorkerEvent) => void): Promise<void> {
  await p.tayyorla(s);
  send({ tur: 'olchov', ...(await speedTest(s, p)) });
}

/** The page's request, the export or the measurement alone; any failure is sent to the page as its text. */
export function runRequest(
  xabar: Exclude<ExportWorkerMessage, { tur: 'javob' }>,
  p: JobPlatform,
  send: (x: ExportWorkerEvent) => void,
  sahifa: PageRequests,
): Promise<void> {
  const ish = xabar.tur === 'olchov' ? runBenchmarkJob(xabar.sozlama, p, send) : runExportJob(xabar.sozlama, p, send, sahifa);
  return ish.catch((xato: unknown) => send({ tur: 'xato', matn: errorMessage(xato) }));
}
