// The export worker's real platform: fonts and logo, the frame drawer over an off-screen canvas and
// the layer media loader, the sound readers over the shared sound decoding, WebCodecs encoders and the muxer.
import { registerAacEncoder } from '@mediabunny/aac-encoder';
import { EncodedPacket } from 'mediabunny';
import { openSoundFile } from '../dekod/ovozFayl';
import { elementCatalogue } from '../katalog';
import { activeLayersAt, drawFrame, drawWatermark, type WatermarkLogo } from '../kompozitor';
import { loadStyleFonts } from '../shriftlar';
import { LayerMediaLoader } from '../yuklovchi/yuklovchi';
import { uiText } from '../../matnlar';
import { measureAacDelay } from './aacKechikish';
import { AudioMixer } from './aralash';
import { openMuxer, openSession, tagOf } from './chiqish';
import { chooseFrameMaking, FrameMaker } from './diapazon';
import type { JobPlatform } from './ishchi';
import { aacConfig, memoryProfile } from './kodek';
import type { FrameDrawer, SegmentEncoder, SegmentMuxer } from './kodlash';
import { LayerSoundReader, type OpenSound } from './ovozOquvchi';
import type { ExportSettings } from './turlar';
import { helperEncoder, type HelperPlatform, type HelperWorker } from './yordamchi';

/** What starts within this many ms after a frame starts loading once the frame is drawn. */
const preloadMs = 2000;

let nativeAac: Promise<number | null> | undefined;

/**
 * Asks once whether the engine has its own AAC encoder, and measures how many samples it holds back
 * ahead of the sound. This is also the first media call of the worker: a web view whose first media
 * call is a video encoder's can crash while starting its media framework. Without a native AAC
 * encoder whose delay is known (null) mediabunny's own takes its place.
 */
function nativeAacDelay(): Promise<number | null> {
  nativeAac ??= (async () => {
    const bor =
      typeof AudioEncoder !== 'undefined' &&
      (await AudioEncoder.isConfigSupported(aacConfig).then(
        (j) => j.supported === true,
        () => false,
      ));
    const kechikish = bor ? await measureAacDelay() : null;
    if (kechikish === null) registerAacEncoder();
    return kechikish;
  })();
  return nativeAac;
}

/** The watermark's logo, or null without one; fails with the sentence that says why it cannot be read. */
export async function loadLogo(s: ExportSettings): Promise<WatermarkLogo | null> {
  if (s.suv?.tur !== 'logo' || !s.suv.logoUrl) return null;
  const javob = await fetch(s.suv.logoUrl).catch(() => null);
  // The program answers a file it was not granted as it answers a missing one.
  if (!javob?.ok) throw new Error(uiText(javob?.status === 404 ? 'eksport.logoTopilmadi' : 'eksport.logoBerilmadi'));
  const rasm = await javob
    .blob()
    .then((b) => createImageBitmap(b))
    .catch(() => null);
  if (rasm === null) throw new Error(uiText('eksport.logoBuzilgan'));
  return { manba: rasm, eni: rasm.width, boyi: rasm.height };
}

async function openSound(url: string, dan: number): Promise<OpenSound | null> {
  const fayl = await openSoundFile(url);
  if (!fayl) return null;
  return { bolaklar: fayl.pieces(dan, Infinity, 2), yop: () => fayl.yop() };
}

function deviceMemory(): number | undefined {
  return (navigator as { deviceMemory?: number }).deviceMemory;
}

/** The most helpers of a video made in segments. */
const maxHelpers = 4;

/**
 * Helpers that can draw and encode side by side: one core is left to this worker (muxing and
 * sound) and the page, and a small device gets at most two.
 */
function helperCount(): number {
  if (typeof Worker === 'undefined' || typeof self === 'undefined' || !self.location) return 0;
  const yadrolar = navigator.hardwareConcurrency || 1;
  const xotira = deviceMemory();
  const kichik = xotira !== undefined && xotira > 0 && xotira <= 2;
  return Math.max(0, Math.min(kichik ? 2 : maxHelpers, yadrolar - 1));
}

async function openDrawer(s: ExportSettings, rasmByudjeti?: number): Promise<FrameDrawer> {
  const { eni: W, boyi: H } = s;
  const canvas = new OffscreenCanvas(W, H);
  const ctx = canvas.getContext('2d', { alpha: false });
  if (!ctx) throw new Error("Kadr chizib bo'lmadi");
  const profil = memoryProfile(deviceMemory());
  const loader = new LayerMediaLoader(rasmByudjeti ?? profil.rasmByudjeti, '');
  loader.setEni(Math.round(W * profil.eniKoef));
  const oqilmadi = new Set<string>();
  return {
    canvas,
    oqilmadi,
    async chiz(t) {
      const faol = activeLayersAt(s.reja, t);
      const qatlamlar = await Promise.all(faol.map((f) => loader.qatlam(f.klip, f.soniya)));
      qatlamlar.forEach((q, i) => {
        const asl = faol[i].klip;
        if ((asl.turi === 'rasm' || asl.turi === 'video') && asl.url !== null && q.klip.turi === 'yoq') oqilmadi.add(asl.id);
      });
      drawFrame(ctx, W, H, qatlamlar, elementCatalogue, t, false);
      drawWatermark(ctx, W, H, s.suv, logo);
      loader.oldindan(s.reja, t, faol, preloadMs);
    },
    yop: () => loader.yop(),
  };
}

let logo: WatermarkLogo | null = null;

async function prepare(s: ExportSettings): Promise<void> {
  await nativeAacDelay();
  await loadStyleFonts();
  logo = await loadLogo(s);
}

/** The real platform of a helper worker. */
export function helperPlatform(): HelperPlatform {
  return {
    tayyorla: prepare,
    drawer: openDrawer,
    frameMaker: (canvas, yol) => new FrameMaker(canvas, yol),
  };
}

export function workerPlatform(): JobPlatform {
  return {
    tayyorla: prepare,

    videoSupported: (config) =>
      VideoEncoder.isConfigSupported(config).then(
        (j) => j.supported === true,
        () => false,
      ),

    drawer: (s) => openDrawer(s),

    mixer: (s) => new AudioMixer(s.ovoz, (layer) => new LayerSoundReader(layer.url, layer.kesim / 1000, openSound)),

    session: async (nomzod, ovozBor, canvas, yoz, kadrlar) => openSession(nomzod, ovozBor, await nativeAacDelay(), canvas, yoz, kadrlar),

    helperCount,

    async segmentOutput(nomzod, s, ovozBor, yoz, kadrlar, soni) {
      const kadrYoli = await chooseFrameMaking(nomzod.config);
      const muxer = await openMuxer(nomzod, ovozBor, await nativeAacDelay(), yoz, kadrlar, tagOf(kadrYoli));
      // The helpers share the one image budget of the device's memory profile between them.
      const rasmByudjeti = Math.floor(memoryProfile(deviceMemory()).rasmByudjeti / soni);
      const helpers: SegmentEncoder[] = [];
      try {
        // Each helper is another instance of this worker's own script.
        for (let i = 0; i < soni; i++) {
          const w = new Worker(self.location.href, { type: 'module', name: 'eksport-bolak' }) as unknown as HelperWorker;
          helpers.push(helperEncoder(w, { tur: 'yordamchi', sozlama: s, config: nomzod.config, kadrYoli: kadrYoli.yol, rasmByudjeti }));
        }
      } catch (e) {
        for (const h of helpers) h.yop();
        await muxer.bekor();
        throw e;
      }
      const segmentMuxer: SegmentMuxer = {
        video: (p, decoderConfig) =>
          muxer.video(new EncodedPacket(p.data, p.kalit ? 'key' : 'delta', p.timestamp / 1e6, p.duration / 1e6), decoderConfig ? { decoderConfig } : undefined),
        ovozKodla: (kanallar, vaqtUs) => muxer.ovozKodla(kanallar, vaqtUs),
        kut: () => muxer.kut(),
        xato: () => muxer.xato(),
        tugat: () => muxer.tugat(),
        bekor: () => muxer.bekor(),
      };
      return { muxer: segmentMuxer, helpers };
    },

    kadr: (canvas, timestamp, duration) => new VideoFrame(canvas, { timestamp, duration }),

    async sinovKodla(config, kadrlar) {
      let xato: unknown = undefined;
      const kodlovchi = new VideoEncoder({ output: () => undefined, error: (e) => (xato ??= e) });
      const bosh = performance.now();
      try {
        kodlovchi.configure(config);
        kadrlar.forEach((k, i) => kodlovchi.encode(k, { keyFrame: i === 0 }));
        await kodlovchi.flush();
        if (xato !== undefined) throw xato;
        return performance.now() - bosh;
      } finally {
        if (kodlovchi.state !== 'closed') kodlovchi.close();
      }
    },

    hozir: () => performance.now(),
  };
}
