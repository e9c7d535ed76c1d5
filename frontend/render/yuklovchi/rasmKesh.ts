// Decoded images by URL, least recently used first, held within a byte budget. Images are decoded
// no wider than the decode width, so a huge photo costs what the frame can show of it.
import { readImageSize } from './rasmOlcham';
import type { YuklovchiPlatforma } from './turlar';

const OLCHAM_BAYTLARI = 64 * 1024;

interface Yozuv {
  rasm: ImageBitmap | null;
  /** The decoded size, kept here: a closed image reports 0 × 0. */
  bayt: number;
  vada: Promise<ImageBitmap | null>;
  /** The frame round in which a frame last asked for this image; -1 for preloads only. */
  davr: number;
}

function baytlari(rasm: ImageBitmap): number {
  return rasm.width * rasm.height * 4;
}

export class ImageCache {
  private readonly kesh = new Map<string, Yozuv>();
  private bayt = 0;
  private davr = 0;

  constructor(
    private readonly byudjet: number,
    private readonly platforma: Pick<YuklovchiPlatforma, 'olish' | 'rasmOch'>,
    private eni = Number.POSITIVE_INFINITY,
  ) {}

  /**
   * The decoded image of a URL, or null when it cannot be fetched or decoded. `kadrUchun` marks an
   * image that the frame being prepared draws: it is not closed under that frame (see `yangiDavr`).
   */
  ol(url: string, kadrUchun = false): Promise<ImageBitmap | null> {
    const bor = this.kesh.get(url);
    if (bor) {
      this.kesh.delete(url);
      this.kesh.set(url, bor);
      if (kadrUchun) bor.davr = this.davr;
      return bor.vada;
    }
    const yozuv: Yozuv = { rasm: null, bayt: 0, vada: Promise.resolve(null), davr: kadrUchun ? this.davr : -1 };
    yozuv.vada = this.yukla(url, this.eni).then((rasm) => {
      this.joyla(url, yozuv, rasm);
      return rasm;
    });
    this.kesh.set(url, yozuv);
    return yozuv.vada;
  }

  /**
   * Starts a new frame round. Trimming and emptying close only images that no frame of the current
   * round asked for; the others leave the cache unclosed, since a frame may be about to draw them.
   */
  yangiDavr(): void {
    this.davr++;
  }

  /**
   * A new decode width empties the cache: its images were decoded for the old one. Until a width is
   * set, images decode at their own size.
   */
  setEni(eni: number): void {
    if (eni === this.eni) return;
    this.eni = eni;
    this.tozala();
  }

  tozala(): void {
    for (const yozuv of this.kesh.values()) {
      if (yozuv.rasm && yozuv.davr !== this.davr) yozuv.rasm.close();
    }
    this.kesh.clear();
    this.bayt = 0;
  }

  /** Closes every image; the loader is done. */
  yop(): void {
    for (const yozuv of this.kesh.values()) yozuv.rasm?.close();
    this.kesh.clear();
    this.bayt = 0;
  }

  get jamiBayt(): number {
    return this.bayt;
  }

  /** URLs in least-recently-used order, oldest first. */
  get urllar(): string[] {
    return [...this.kesh.keys()];
  }

  private async yukla(url: string, eni: number): Promise<ImageBitmap | null> {
    try {
      const javob = await this.platforma.olish(url);
      if (!javob.ok) return null;
      const baytlar = await javob.blob();
      if (!Number.isFinite(eni)) return await this.platforma.rasmOch(baytlar);
      const olcham = readImageSize(new Uint8Array(await baytlar.slice(0, OLCHAM_BAYTLARI).arrayBuffer()));
      if (olcham && olcham.eni <= eni) return await this.platforma.rasmOch(baytlar);
      return await this.platforma.rasmOch(baytlar, eni);
    } catch {
      return null;
    }
  }

  private joyla(url: string, yozuv: Yozuv, rasm: ImageBitmap | null): void {
    // The cache was emptied meanwhile: the caller still gets its image, the cache keeps nothing.
    if (this.kesh.get(url) !== yozuv) return;
    if (!rasm) {
      this.kesh.delete(url);
      return;
    }
    yozuv.rasm = rasm;
    yozuv.bayt = baytlari(rasm);
    this.bayt += yozuv.bayt;
    this.trim(url);
  }

  private trim(himoya: string): void {
    for (const [url, yozuv] of this.kesh) {
      if (this.bayt <= this.byudjet) return;
      if (url === himoya || !yozuv.rasm || yozuv.davr === this.davr) continue;
      yozuv.rasm.close();
      this.bayt -= yozuv.bayt;
      this.kesh.delete(url);
    }
  }
}
