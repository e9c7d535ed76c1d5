// Fakes for the loader tests: images served as PNG headers, bitmaps that record closing, and video
// files of 30 frames a second with a key frame every 2 seconds.
import type { VideoFayl, VideoKadr, YuklovchiPlatforma } from './turlar';

export interface SoxtaBitmap {
  width: number;
  height: number;
  yopildi: boolean;
  close(): void;
}

/** Like a real ImageBitmap, a closed one reports 0 × 0. */
export function bitmap(width: number, height: number): SoxtaBitmap {
  return {
    width,
    height,
    yopildi: false,
    close() {
      this.yopildi = true;
      this.width = 0;
      this.height = 0;
    },
  };
}

/** The first bytes of a PNG of the given size: enough for the size reader. */
export function pngBosh(eni: number, boyi: number): Uint8Array<ArrayBuffer> {
  const b = new Uint8Array(64);
  b.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const v = new DataView(b.buffer);
  v.setUint32(16, eni);
  v.setUint32(20, boyi);
  return b;
}

export const FPS = 30;
const KALIT_ORALIGI = 2;

export interface SoxtaVideo extends VideoFayl {
  /** Start times of every `kadrlar` call. */
  ochilishlar: number[];
  /** Frames decoded so far. */
  dekodlangan: VideoKadr[];
  yopildi: boolean;
  /** Set to make the next decoded frame fail. */
  buzilsin: boolean;
}

/** A video of `soniya` seconds at 30 fps, 1920 × 1080. */
export function soxtaVideo(soniya = 60): SoxtaVideo {
  const jami = Math.round(soniya * FPS);
  const video: SoxtaVideo = {
    ochilishlar: [],
    dekodlangan: [],
    yopildi: false,
    buzilsin: false,
    kadrlar(dan: number) {
      video.ochilishlar.push(dan);
      // Like a sample sink: the first frame is the one that covers the start time.
      let i = Math.max(0, Math.floor(dan * FPS + 1e-9));
      let band = false;
      return {
        async next(): Promise<IteratorResult<VideoKadr, void>> {
          if (band) throw new Error('decoding twice at once');
          band = true;
          await Promise.resolve();
          band = false;
          if (video.buzilsin) {
            video.buzilsin = false;
            throw new Error('decoder error');
          }
          if (i >= jami) return { done: true, value: undefined };
          const kadr: VideoKadr & { yopildi: boolean } = {
            vaqt: i / FPS,
            davomiylik: 1 / FPS,
            eni: 1920,
            boyi: 1080,
            rasm: {} as CanvasImageSource,
            yopildi: false,
            yop() {
              this.yopildi = true;
            },
          };
          i++;
          video.dekodlangan.push(kadr);
          return { done: false, value: kadr };
        },
        async return(): Promise<IteratorResult<VideoKadr, void>> {
          i = jami;
          return { done: true, value: undefined };
        },
      };
    },
    async kalitKadr(vaqt: number) {
      return Math.floor(vaqt / KALIT_ORALIGI) * KALIT_ORALIGI;
    },
    yop() {
      video.yopildi = true;
    },
  };
  return video;
}

export interface SoxtaPlatforma extends YuklovchiPlatforma {
  /** URL → image size; URLs not listed answer 404. */
  rasmlar: Map<string, { eni: number; boyi: number }>;
  /** URL → video; URLs not listed have no decodable video. */
  videolar: Map<string, SoxtaVideo>;
  olishlar: string[];
  /** The width each image decode asked for (undefined: full size). */
  dekodlar: (number | undefined)[];
  bitmaplar: SoxtaBitmap[];
  videoOchishlar: string[];
  nusxalar: { eni: number; boyi: number }[];
}

export function soxtaPlatforma(): SoxtaPlatforma {
  const p: SoxtaPlatforma = {
    rasmlar: new Map(),
    videolar: new Map(),
    olishlar: [],
    dekodlar: [],
    bitmaplar: [],
    videoOchishlar: [],
    nusxalar: [],
    async olish(url) {
      p.olishlar.push(url);
      const olcham = p.rasmlar.get(url);
      if (!olcham) return new Response(null, { status: 404 });
      return new Response(pngBosh(olcham.eni, olcham.boyi));
    },
    async rasmOch(baytlar, eni) {
      p.dekodlar.push(eni);
      const v = new DataView(await baytlar.arrayBuffer());
      const [w, h] = [v.getUint32(16), v.getUint32(20)];
      const b = eni === undefined ? bitmap(w, h) : bitmap(eni, Math.round((h * eni) / w));
      p.bitmaplar.push(b);
      return b as unknown as ImageBitmap;
    },
    async videoOch(url) {
      p.videoOchishlar.push(url);
      return p.videolar.get(url) ?? null;
    },
    async kichraytir(_, eni, boyi) {
      p.nusxalar.push({ eni, boyi });
      const b = bitmap(eni, boyi);
      p.bitmaplar.push(b);
      return b as unknown as ImageBitmap;
    },
  };
  return p;
}

/** Lets every pending promise chain run. */
export async function kut(): Promise<void> {
  for (let i = 0; i < 20; i++) await new Promise((r) => setTimeout(r, 0));
}
