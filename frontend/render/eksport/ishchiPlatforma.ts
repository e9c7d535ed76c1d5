// The export worker's real platform: fonts and logo, the frame drawer over an off-screen canvas and
// the layer media loader, the sound readers over mediabunny, WebCodecs encoders and the muxer.
import { registerAacEncoder } from '@mediabunny/aac-encoder';
import { ALL_FORMATS, AudioSampleSink, Input, UrlSource, type AudioSample } from 'mediabunny';
import { elementCatalogue } from '../katalog';
import { activeLayersAt, drawFrame, drawWatermark, type WatermarkLogo } from '../kompozitor';
import { loadStyleFonts } from '../shriftlar';
import { LayerMediaLoader } from '../yuklovchi/yuklovchi';
import { AudioMixer } from './aralash';
import { openSession } from './chiqish';
import type { JobPlatform } from './ishchi';
import { aacConfig, memoryProfile } from './kodek';
import type { FrameDrawer } from './kodlash';
import { LayerSoundReader, type OpenSound, type SoundPiece } from './ovozOquvchi';
import type { ExportSettings } from './turlar';

const readCache = 16 * 1024 * 1024;
/** What starts within this many ms after a frame starts loading once the frame is drawn. */
const preloadMs = 2000;

let nativeAac: Promise<boolean> | undefined;

/**
 * Asks once whether the engine has its own AAC encoder. This is also the first media call of the
 * worker: a web view whose first media call is a video encoder's can crash while starting its
 * media framework. Without a native AAC encoder mediabunny's own takes its place.
 */
function hasNativeAac(): Promise<boolean> {
  nativeAac ??= (async () => {
    const bor =
      typeof AudioEncoder !== 'undefined' &&
      (await AudioEncoder.isConfigSupported(aacConfig).then(
        (j) => j.supported === true,
        () => false,
      ));
    if (!bor) registerAacEncoder();
    return bor;
  })();
  return nativeAac;
}

async function loadLogo(s: ExportSettings): Promise<WatermarkLogo | null> {
  if (s.suv?.tur !== 'logo' || !s.suv.logoUrl) return null;
  const javob = await fetch(s.suv.logoUrl);
  if (!javob.ok) throw new Error(`Logo o'qilmadi (${javob.status})`);
  const rasm = await createImageBitmap(await javob.blob());
  return { manba: rasm, eni: rasm.width, boyi: rasm.height };
}

async function openSound(url: string, dan: number): Promise<OpenSound | null> {
  const input = new Input({ formats: ALL_FORMATS, source: new UrlSource(url, { maxCacheSize: readCache }) });
  try {
    const track = await input.getPrimaryAudioTrack();
    if (!track || !(await track.canDecode())) {
      input.dispose();
      return null;
    }
    const bolaklar = pieces(new AudioSampleSink(track).samples(dan));
    return {
      bolaklar,
      yop: () => {
        // Ending the iteration closes the samples the sink has decoded ahead.
        void bolaklar.return(undefined).catch(() => undefined);
        input.dispose();
      },
    };
  } catch {
    input.dispose();
    return null;
  }
}

async function* pieces(namunalar: AsyncGenerator<AudioSample, void, unknown>): AsyncGenerator<SoundPiece, void, undefined> {
  for await (const namuna of namunalar) {
    try {
      const kanallar = Array.from({ length: Math.min(2, namuna.numberOfChannels) }, (_, i) => {
        const kanal = new Float32Array(namuna.numberOfFrames);
        namuna.copyTo(kanal, { planeIndex: i, format: 'f32-planar' });
        return kanal;
      });
      yield { vaqt: namuna.timestamp, tezlik: namuna.sampleRate, kanallar };
    } finally {
      namuna.close();
    }
  }
}

function deviceMemory(): number | undefined {
  return (navigator as { deviceMemory?: number }).deviceMemory;
}

export function workerPlatform(): JobPlatform {
  let logo: WatermarkLogo | null = null;
  return {
    async tayyorla(s) {
      await hasNativeAac();
      await loadStyleFonts();
      logo = await loadLogo(s);
    },

    videoSupported: (config) =>
      VideoEncoder.isConfigSupported(config).then(
        (j) => j.supported === true,
        () => false,
      ),

    async drawer(s): Promise<FrameDrawer> {
      const { eni: W, boyi: H } = s;
      const canvas = new OffscreenCanvas(W, H);
      const ctx = canvas.getContext('2d', { alpha: false });
      if (!ctx) throw new Error("Kadr chizib bo'lmadi");
      const profil = memoryProfile(deviceMemory());
      const loader = new LayerMediaLoader(profil.rasmByudjeti, '');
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
    },

    mixer: (s) => new AudioMixer(s.ovoz, (layer) => new LayerSoundReader(layer.url, layer.kesim / 1000, openSound)),

    session: async (nomzod, ovozBor, canvas, yoz, kadrlar) => openSession(nomzod, ovozBor, await hasNativeAac(), canvas, yoz, kadrlar),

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
