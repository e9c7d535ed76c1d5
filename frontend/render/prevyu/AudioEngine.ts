// The preview's audio engine: plays the sound plan with Web Audio on the main thread, scheduling
// decoded buffers up to 1.5 s ahead from a 50 ms tick, and serves as the playback clock. Layers whose
// sound cannot be read are reported to the engine's listener.
import { isTooManyChannels } from '../dekod/kanallar';
import { openSoundFile, type SoundFile, type SoundPiece } from '../dekod/ovozFayl';
import { softClip } from '../eksport/aralash';
import { layerGainPoints } from '../reja/balandlik';
import type { AudioLayer } from '../reja/turlar';
import {
  AudioClock,
  audioStartAt,
  lookAheadS,
  marginS,
  softClipCurve,
  startDelayS,
  tickMs,
  timelineToSourceS,
} from './ovozVaqt';

const decoderRetries = 3;
const idleDecodersKept = 8;

/**
 * A file's opened sound, null when it has none, "oqilmadi" when it cannot be read, or "kanallarKop"
 * when its sound has more channels than this engine hands over.
 */
type Decoder = SoundFile | null | 'oqilmadi' | 'kanallarKop';

/** Decoders per URL with a use count; more than 8 idle ones lose the oldest. */
export class AudioDecoderCache {
  private readonly yozuvlar = new Map<string, { va: Promise<Decoder>; soni: number; vaqt: number }>();
  private hisob = 0;

  ol(url: string): Promise<Decoder> {
    let y = this.yozuvlar.get(url);
    if (!y) {
      y = { va: openDecoder(url), soni: 0, vaqt: 0 };
      this.yozuvlar.set(url, y);
    }
    y.soni++;
    y.vaqt = ++this.hisob;
    return y.va;
  }

  qoy(url: string): void {
    const y = this.yozuvlar.get(url);
    if (y) y.soni = Math.max(0, y.soni - 1);
    this.chekla();
  }

  yangila(url: string): void {
    const y = this.yozuvlar.get(url);
    if (!y) return;
    void y.va.then(closeDecoder);
    y.va = openDecoder(url);
  }

  chekla(): void {
    const bosh = [...this.yozuvlar.entries()].filter(([, y]) => y.soni === 0).sort((a, b) => a[1].vaqt - b[1].vaqt);
    for (const [url, y] of bosh.slice(0, Math.max(0, bosh.length - idleDecodersKept))) {
      this.yozuvlar.delete(url);
      void y.va.then(closeDecoder);
    }
  }

  yop(): void {
    for (const y of this.yozuvlar.values()) void y.va.then(closeDecoder);
    this.yozuvlar.clear();
  }
}

function closeDecoder(d: Decoder): void {
  if (d && d !== 'oqilmadi' && d !== 'kanallarKop') d.yop();
}

async function openDecoder(url: string): Promise<Decoder> {
  // The player tells the user about a file that cannot be read.
  return openSoundFile(url).catch((xato: unknown) => (isTooManyChannels(xato) ? ('kanallarKop' as const) : ('oqilmadi' as const)));
}

/** A layer whose sound cannot be read (`kanallarKop`: it has more channels than this engine hands over). */
export interface UnreadableSound {
  id: string;
  kanallarKop: boolean;
}

type TimeMap = (ms: number) => number;

/** One audio layer while it is in the look-ahead window. */
class AudioClipPlayer {
  private readonly gain: GainNode;
  private readonly manbalar = new Set<AudioBufferSourceNode>();
  private iterator: AsyncGenerator<SoundPiece, void, undefined> | null = null;
  private band = false;
  private tugadi = false;
  private toxtadi = false;
  private xatolar = 0;
  private rejalangan = 0;
  private oxirgiOxir: number | null = null;
  private readonly decoder: Promise<Decoder>;

  constructor(
    private readonly ctx: AudioContext,
    chiqish: AudioNode,
    private readonly layer: AudioLayer,
    private readonly kesh: AudioDecoderCache,
    private readonly xarita: TimeMap,
    private readonly boshMs: number,
    private readonly oqilmadi: (id: string, kanallarKop: boolean) => void,
  ) {
    this.decoder = kesh.ol(layer.url);
    this.gain = ctx.createGain();
    this.gain.connect(chiqish);
    const nuqtalar = layerGainPoints(layer, boshMs);
    nuqtalar.forEach((n, i) => {
      const t = this.xarita(n.ms);
      if (i === 0) this.gain.gain.setValueAtTime(n.kuch, Math.max(ctx.currentTime, t));
      else this.gain.gain.linearRampToValueAtTime(n.kuch, t);
    });
  }

  async yur(gacha: number): Promise<void> {
    if (this.band || this.tugadi || this.toxtadi) return;
    this.band = true;
    try {
      if (!this.iterator) {
        const d = await this.decoder;
        if (!d || d === 'oqilmadi' || d === 'kanallarKop' || this.toxtadi) {
          this.tugadi = true;
          if (d !== null && !this.toxtadi) this.oqilmadi(this.layer.id, d === 'kanallarKop');
          return;
        }
        const L = this.layer;
        const dan = Math.max(timelineToSourceS(L, Math.max(this.boshMs, L.boshlanish)), this.oxirgiOxir ?? 0);
        // Stereo as the export mixes it: a 5.1 voice is heard the same in both.
        this.iterator = d.pieces(dan, timelineToSourceS(L, L.boshlanish + L.davomiylik), 2);
      }
      while (this.rejalangan < gacha && !this.toxtadi) {
        const k = await this.iterator.next();
        if (k.done) {
          this.tugadi = true;
          return;
        }
        this.qoy(k.value);
      }
    } catch (xato) {
      if (this.toxtadi) return;
      console.error(xato);
      this.iterator = null;
      if (++this.xatolar > decoderRetries) {
        this.tugadi = true;
        this.oqilmadi(this.layer.id, false);
      } else this.kesh.yangila(this.layer.url);
    } finally {
      this.band = false;
    }
  }

  private qoy({ vaqt, tezlik, kanallar }: SoundPiece): void {
    const n = kanallar[0]?.length ?? 0;
    if (n === 0) return;
    const davomiylik = n / tezlik;
    const L = this.layer;
    this.oxirgiOxir = vaqt + davomiylik;
    const joy = audioStartAt(L, vaqt, davomiylik);
    if (!joy) return;
    const buffer = this.ctx.createBuffer(kanallar.length, n, tezlik);
    kanallar.forEach((k, i) => buffer.copyToChannel(k, i));
    const manba = this.ctx.createBufferSource();
    manba.buffer = buffer;
    manba.playbackRate.value = L.tezlik;
    manba.connect(this.gain);
    const boshT = this.xarita(joy.ms);
    const start = Math.max(boshT, this.ctx.currentTime + marginS);
    const offset = joy.offset + (start - boshT) * L.tezlik;
    if (offset >= buffer.duration) return;
    manba.start(start, offset);
    manba.stop(this.xarita(L.boshlanish + L.davomiylik));
    manba.onended = () => this.manbalar.delete(manba);
    this.manbalar.add(manba);
    this.rejalangan = start + (buffer.duration - offset) / L.tezlik;
  }

  toxta(): void {
    if (this.toxtadi) return;
    this.toxtadi = true;
    this.kesh.qoy(this.layer.url);
    for (const m of this.manbalar) {
      try {
        m.stop();
      } catch {
        // Not started yet.
      }
      m.disconnect();
    }
    this.manbalar.clear();
    this.gain.disconnect();
    void this.iterator?.return();
  }
}

export class AudioEngine {
  private ctx: AudioContext | null = null;
  private chiqish: AudioNode | null = null;
  private reja: AudioLayer[] = [];
  private rejaMatni = '[]';
  private avlod = 0;
  private yuradi = false;
  private soatsiz = false;
  private ms0 = 0;
  private t0 = 0;
  private kutishGacha = 0;
  private taymer: ReturnType<typeof setInterval> | null = null;
  private readonly pleyerlar = new Map<string, AudioClipPlayer>();
  private readonly kesh = new AudioDecoderCache();
  private readonly soatHisobi = new AudioClock();
  private oqilmadi: readonly UnreadableSound[] = [];
  /** Told the plan's layers whose sound cannot be read, whenever they change. */
  onUnreadable: ((idlar: readonly UnreadableSound[]) => void) | null = null;

  /** The audio context once made (the end-to-end test reads its state and time). */
  get kontekst(): AudioContext | null {
    return this.ctx;
  }

  private yarat(): AudioContext | null {
    if (this.ctx) return this.ctx;
    try {
      const ctx = new AudioContext({ latencyHint: 'playback' });
      const master = ctx.createGain();
      master.gain.value = 0.5;
      const shaper = ctx.createWaveShaper();
      shaper.curve = softClipCurve(softClip);
      const oxir = ctx.createGain();
      master.connect(shaper).connect(oxir).connect(ctx.destination);
      this.ctx = ctx;
      this.chiqish = master;
    } catch (xato) {
      console.error(xato);
    }
    return this.ctx;
  }

  setReja(reja: AudioLayer[]): void {
    const matn = JSON.stringify(reja);
    if (matn === this.rejaMatni) return;
    this.reja = reja;
    this.rejaMatni = matn;
    const bor = new Set(reja.map((L) => L.id));
    if (this.oqilmadi.some((o) => !bor.has(o.id))) this.setUnreadable(this.oqilmadi.filter((o) => bor.has(o.id)));
    if (this.yuradi) this.qaytaBoshla(this.joy());
  }

  boshla(ms: number): void {
    const ctx = this.yarat();
    const avlod = ++this.avlod;
    if (!ctx) {
      this.soatsiz = true;
      this.yuradi = false;
      return;
    }
    this.soatsiz = false;
    this.yuradi = true;
    this.ms0 = ms;
    this.t0 = ctx.currentTime + startDelayS;
    this.soatHisobi.reset();
    void ctx.resume().then(() => {
      if (avlod !== this.avlod || !this.yuradi) return;
      this.qaytaBoshla(ms);
      this.tiqTaymer();
    });
  }

  toxta(): void {
    this.avlod++;
    this.yuradi = false;
    if (this.taymer !== null) clearInterval(this.taymer);
    this.taymer = null;
    for (const p of this.pleyerlar.values()) p.toxta();
    this.pleyerlar.clear();
    void this.ctx?.suspend().catch(() => undefined);
  }

  ot(ms: number): void {
    if (this.yuradi) this.qaytaBoshla(ms);
  }

  soat(): number | null {
    const ctx = this.ctx;
    if (!this.yuradi || this.soatsiz || !ctx) return null;
    const kechikish = ctx.outputLatency || ctx.baseLatency || 0;
    return this.soatHisobi.read(ctx.currentTime, performance.now(), this.ms0, this.t0, kechikish);
  }

  yop(): void {
    this.toxta();
    this.kesh.yop();
    void this.ctx?.close().catch(() => undefined);
    this.ctx = null;
  }

  private setUnreadable(idlar: readonly UnreadableSound[]): void {
    this.oqilmadi = idlar;
    this.onUnreadable?.(idlar);
  }

  private joy(): number {
    const ctx = this.ctx;
    return ctx ? this.ms0 + Math.max(0, ctx.currentTime - this.t0) * 1000 : this.ms0;
  }

  private qaytaBoshla(ms: number): void {
    const ctx = this.ctx;
    if (!ctx) return;
    for (const p of this.pleyerlar.values()) p.toxta();
    this.pleyerlar.clear();
    this.ms0 = ms;
    this.t0 = ctx.currentTime + startDelayS;
    this.soatHisobi.reset();
    this.kutishGacha = performance.now() + startDelayS * 1000;
  }

  private tiqTaymer(): void {
    if (this.taymer !== null) clearInterval(this.taymer);
    this.taymer = setInterval(() => this.tiq(), tickMs);
  }

  private tiq(): void {
    const ctx = this.ctx;
    if (!ctx || !this.yuradi || performance.now() < this.kutishGacha) return;
    const joy = this.joy();
    const ms0 = this.ms0;
    const t0 = this.t0;
    const xarita: TimeMap = (ms) => t0 + (ms - ms0) / 1000;
    const oyna = joy + lookAheadS * 1000;
    const kerak = new Set<string>();
    for (const L of this.reja) {
      if (L.boshlanish + L.davomiylik <= joy || L.boshlanish >= oyna) continue;
      kerak.add(L.id);
      let p = this.pleyerlar.get(L.id);
      if (!p) {
        p = new AudioClipPlayer(ctx, this.chiqish!, L, this.kesh, xarita, joy, (id, kanallarKop) => {
          if (!this.oqilmadi.some((o) => o.id === id)) this.setUnreadable([...this.oqilmadi, { id, kanallarKop }]);
        });
        this.pleyerlar.set(L.id, p);
      }
      void p.yur(ctx.currentTime + lookAheadS);
    }
    for (const [id, p] of this.pleyerlar) {
      if (!kerak.has(id)) {
        p.toxta();
        this.pleyerlar.delete(id);
      }
    }
  }
}
