// The preview worker's drawing loop, apart from the worker's message port so that it runs the
// same in tests: the newest requested time always wins, scrubbing shows what is at hand first and
// then the exact frame, and playback draws exact frames and preloads what comes next.
import type { ElementKatalogi } from '../katalog';
import { activeLayersAt, drawFrame, drawWatermark, textBoxFraction, type WatermarkLogo, type WatermarkSettings } from '../kompozitor';
import type { Kontekst } from '../kompozitor';
import type { RenderLayer } from '../reja/turlar';
import type { FaolQatlam, TezQatlam, YuklanganQatlam } from '../yuklovchi/turlar';
import type { FrameBox, PlayerWorkerEvent } from './turlar';

export const imageCacheBytes = 200 * 1024 * 1024;
export const preloadWindowMs = 3000;
export const scrubWaitMs = 80;

/** What the loop needs of the media loader. */
export interface PreviewLoader {
  setEni(eni: number): void;
  setEkran(eni: number, boyi: number): void;
  qatlam(klip: RenderLayer, soniya: number, bekor?: () => boolean): Promise<YuklanganQatlam>;
  tezQatlamlar(faol: readonly FaolQatlam[]): Promise<TezQatlam[] | null>;
  oldindan(reja: readonly RenderLayer[], t: number, faol: readonly FaolQatlam[], oyna: number): void;
}

export interface DrawTarget {
  ctx: Kontekst;
  eni: number;
  boyi: number;
  olcham(eni: number, boyi: number): void;
}

interface Request {
  ms: number;
  ijro: boolean;
}

export class PreviewRenderer {
  private reja: RenderLayer[] = [];
  private suv: WatermarkSettings | null = null;
  private logo: WatermarkLogo | null = null;
  private tayyor = false;
  private kutilgan: Request | null = null;
  private oxirgi: Request = { ms: 0, ijro: false };
  private ishlayapti = false;
  private uygot: (() => void) | null = null;
  private kadrlar = 0;
  private oynaBoshi = 0;
  /** Frames drawn since start (for the benchmark and tests). */
  chizildi = 0;

  constructor(
    private readonly nishon: DrawTarget,
    private readonly loader: PreviewLoader,
    private readonly katalog: ElementKatalogi,
    private readonly yubor: (x: PlayerWorkerEvent) => void,
    private readonly bosh: string,
    private readonly hozir: () => number = () => performance.now(),
  ) {}

  /** Fonts are loaded: frames may be drawn. */
  tayyorla(): void {
    this.tayyor = true;
    this.sora({ ms: this.oxirgi.ms, ijro: false });
  }

  olcham(eni: number, boyi: number): void {
    this.nishon.olcham(eni, boyi);
    this.loader.setEni(Math.round(eni * 1.5));
    this.loader.setEkran(eni, boyi);
    this.sora({ ...this.oxirgi });
  }

  setReja(reja: RenderLayer[]): void {
    this.reja = reja;
    this.sora({ ...this.oxirgi });
  }

  setSuv(suv: WatermarkSettings | null, logo: WatermarkLogo | null): void {
    this.suv = suv;
    this.logo = logo;
    this.sora({ ...this.oxirgi });
  }

  get joriySuv(): WatermarkSettings | null {
    return this.suv;
  }

  vaqt(ms: number, ijro: boolean): void {
    // The rate window restarts whenever playback is not running, so it counts only playing time.
    if (!ijro || !this.oxirgi.ijro) {
      this.kadrlar = 0;
      this.oynaBoshi = this.hozir();
    }
    this.sora({ ms, ijro });
  }

  /** The newest request replaces any not yet started and wakes a waiting render. */
  private sora(r: Request): void {
    this.oxirgi = r;
    this.kutilgan = r;
    this.uygot?.();
    if (!this.ishlayapti) void this.aylan();
  }

  private async aylan(): Promise<void> {
    this.ishlayapti = true;
    try {
      while (this.kutilgan !== null) {
        const r = this.kutilgan;
        this.kutilgan = null;
        try {
          await this.chiz(r);
        } catch (xato) {
          console.error(xato);
          this.yubor({ tur: 'xato', matn: xato instanceof Error ? xato.message : String(xato) });
        }
      }
    } finally {
      this.ishlayapti = false;
    }
  }

  private yangisiBor = () => this.kutilgan !== null;

  private kut(ms: number): Promise<void> {
    return new Promise((yech) => {
      const t = setTimeout(() => {
        this.uygot = null;
        yech();
      }, ms);
      this.uygot = () => {
        clearTimeout(t);
        this.uygot = null;
        yech();
      };
    });
  }

  private async chiz({ ms, ijro }: Request): Promise<void> {
    if (!this.tayyor) return;
    const faol = activeLayersAt(this.reja, ms);
    if (ijro) {
      const qatlamlar = await Promise.all(faol.map((f) => this.loader.qatlam(f.klip, f.soniya)));
      this.kadr(ms, qatlamlar, true, true);
      this.loader.oldindan(this.reja, ms, faol, preloadWindowMs);
      return;
    }
    const tez = await this.loader.tezQatlamlar(faol);
    if (tez !== null) {
      const aniq = tez.every((q) => q.holat === 'aniq');
      this.kadr(ms, tez.map((q) => q.qatlam), aniq, false);
      this.loader.oldindan(this.reja, ms, faol, preloadWindowMs);
      if (aniq) return;
      if (tez.every((q) => q.holat !== 'yuradi')) await this.kut(scrubWaitMs);
      if (this.yangisiBor()) return;
    }
    const qatlamlar = await Promise.all(faol.map((f) => this.loader.qatlam(f.klip, f.soniya, this.yangisiBor)));
    if (this.yangisiBor()) return;
    this.kadr(ms, qatlamlar, true, false);
    if (tez === null) this.loader.oldindan(this.reja, ms, faol, preloadWindowMs);
  }

  private kadr(ms: number, qatlamlar: YuklanganQatlam[], aniq: boolean, ijro: boolean): void {
    const { ctx, eni: W, boyi: H } = this.nishon;
    drawFrame(ctx, W, H, qatlamlar, this.katalog, ms, true);
    if (qatlamlar.length === 0) {
      ctx.save();
      ctx.fillStyle = '#9aa0ab';
      ctx.font = `500 ${Math.round(0.035 * H)}px Arial, sans-serif`;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(this.bosh, W / 2, H / 2);
      ctx.restore();
    }
    drawWatermark(ctx, W, H, this.suv, this.logo);
    this.chizildi++;
    this.kadrlar++;
    const media: [string, number, number][] = [];
    if (aniq) for (const q of qatlamlar) if (q.media) media.push([q.klip.id, q.media.eni, q.media.boyi]);
    const qutilar: [string, FrameBox | null][] = [];
    if (!ijro) {
      for (const q of qatlamlar) {
        if (q.klip.turi !== 'matn' && q.klip.turi !== 'shakl') continue;
        ctx.save();
        qutilar.push([q.klip.id, textBoxFraction(ctx, q.klip, W, H, ms, this.katalog)]);
        ctx.restore();
      }
    }
    this.yubor({ tur: 'kadr', ms, aniq, media, qutilar });
    const hozir = this.hozir();
    const otdi = hozir - this.oynaBoshi;
    if (otdi >= 1000) {
      if (ijro) this.yubor({ tur: 'fps', fps: Math.round((this.kadrlar * 1000) / otdi) });
      this.kadrlar = 0;
      this.oynaBoshi = hozir;
    }
  }
}
