// The export's sound: the sound plan mixed one second at a time into two channels at 48 kHz. Each
// layer's decoded sound is resampled by Catmull-Rom at the position its speed and trim give, so
// speed and the source's own rate need no other conversion; the sum is soft-clipped.
import { layerSourceSeconds } from '../kompozitor';
import { layerGainAt } from '../reja/balandlik';
import type { AudioLayer } from '../reja/turlar';
import { isTooManyChannels } from '../dekod/kanallar';
import { sampleRate } from './kodek';

/** Decoded sound of a layer: one or two channels from `boshlanish` seconds at `tezlik` samples a second. */
export interface DecodedSound {
  kanallar: Float32Array[];
  boshlanish: number;
  tezlik: number;
}

/** A layer whose sound file cannot be read; the export fails with it rather than leave the layer silent. */
export class UnreadableSoundLayer extends Error {
  /** The file's sound has more channels than this engine can hand over. */
  readonly kanallarKop: boolean;

  constructor(
    readonly klip: string,
    sabab: unknown,
  ) {
    super("ovoz o'qilmadi", { cause: sabab });
    this.name = 'UnreadableSoundLayer';
    this.kanallarKop = isTooManyChannels(sabab);
  }
}

/** Gives a layer's decoded sound between two source times (seconds), or null when it has none; fails when its file cannot be read. */
export interface SoundReader {
  oqi(dan: number, gacha: number): Promise<DecodedSound | null>;
  yop(): void;
}

export const blockMs = 1000;
export const blockFrames = sampleRate;

/** Linear up to 0.8, then bent smoothly towards 1. */
export function softClip(x: number): number {
  const m = Math.abs(x);
  if (m <= 0.8) return x;
  const y = 0.8 + 0.2 * Math.tanh((m - 0.8) / 0.2);
  return x < 0 ? -y : y;
}

/** Catmull-Rom value of the samples at fractional index u, neighbours clamped to the data. */
export function catmullRom(x: Float32Array, u: number): number {
  const n = x.length;
  const i = Math.floor(u);
  const f = u - i;
  const at = (k: number) => x[k < 0 ? 0 : k >= n ? n - 1 : k];
  const p0 = at(i - 1);
  const p1 = at(i);
  const p2 = at(i + 1);
  const p3 = at(i + 2);
  return p1 + 0.5 * f * (p2 - p0 + f * (2 * p0 - 5 * p1 + 4 * p2 - p3 + f * (3 * (p1 - p2) + p3 - p0)));
}

/**
 * Mixes the sound plan block by block. A layer's reader opens on the first block that overlaps it
 * and closes on the first block that no longer does.
 */
export class AudioMixer {
  private readonly oquvchilar = new Map<AudioLayer, SoundReader>();
  private yopildi = false;

  constructor(
    private readonly reja: readonly AudioLayer[],
    private readonly och: (layer: AudioLayer) => SoundReader,
  ) {}

  /** The two channels of the block [a, a + 1000) ms, soft-clipped. */
  async blok(a: number): Promise<[Float32Array, Float32Array]> {
    const chap = new Float32Array(blockFrames);
    const ong = new Float32Array(blockFrames);
    const b = a + blockMs;
    const faol = this.reja.filter((l) => l.boshlanish < b && l.boshlanish + l.davomiylik > a);
    for (const [layer, oquvchi] of this.oquvchilar) {
      if (!faol.includes(layer)) {
        oquvchi.yop();
        this.oquvchilar.delete(layer);
      }
    }
    for (const layer of faol) {
      let oquvchi = this.oquvchilar.get(layer);
      if (!oquvchi) {
        // A block still mixing when the mixer closed opens no file that nothing would close.
        if (this.yopildi) break;
        this.oquvchilar.set(layer, (oquvchi = this.och(layer)));
      }
      const oxiri = layer.boshlanish + layer.davomiylik;
      let ovoz: DecodedSound | null;
      try {
        ovoz = await oquvchi.oqi(layerSourceSeconds(layer, Math.max(a, layer.boshlanish)), layerSourceSeconds(layer, Math.min(b, oxiri)));
      } catch (xato) {
        throw new UnreadableSoundLayer(layer.id, xato);
      }
      if (ovoz) addLayer(chap, ong, layer, ovoz, a);
    }
    for (let i = 0; i < blockFrames; i++) {
      chap[i] = softClip(chap[i]);
      ong[i] = softClip(ong[i]);
    }
    return [chap, ong];
  }

  /**
   * Reads the first moment of each file's sound, where its first layer starts, so that a file that
   * cannot be read fails the export at its start rather than when the mix reaches it.
   */
  async tekshir(): Promise<void> {
    const korilgan = new Set<string>();
    for (const layer of this.reja) {
      if (korilgan.has(layer.url)) continue;
      korilgan.add(layer.url);
      const oquvchi = this.och(layer);
      const dan = layerSourceSeconds(layer, layer.boshlanish);
      try {
        await oquvchi.oqi(dan, layerSourceSeconds(layer, layer.boshlanish + Math.min(layer.davomiylik, 100)));
      } catch (xato) {
        throw new UnreadableSoundLayer(layer.id, xato);
      } finally {
        oquvchi.yop();
      }
    }
  }

  yop(): void {
    this.yopildi = true;
    for (const oquvchi of this.oquvchilar.values()) oquvchi.yop();
    this.oquvchilar.clear();
  }
}

function addLayer(chap: Float32Array, ong: Float32Array, layer: AudioLayer, ovoz: DecodedSound, a: number): void {
  const [birinchi, ikkinchi = birinchi] = ovoz.kanallar;
  const uzunlik = birinchi.length;
  const oxiri = layer.boshlanish + layer.davomiylik;
  for (let c = 0; c < blockFrames; c++) {
    const tau = a + (c * blockMs) / blockFrames;
    if (tau < layer.boshlanish || tau >= oxiri) continue;
    const u = (layerSourceSeconds(layer, tau) - ovoz.boshlanish) * ovoz.tezlik;
    if (u < 0 || u >= uzunlik) continue;
    const kuch = layerGainAt(layer, tau);
    chap[c] += catmullRom(birinchi, u) * kuch;
    ong[c] += catmullRom(ikkinchi, u) * kuch;
  }
}
