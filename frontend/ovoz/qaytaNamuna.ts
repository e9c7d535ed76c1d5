// Audio for the recogniser: any rate to 16 kHz 16-bit mono by a streaming windowed-sinc resampler,
// and the speech intervals of the result.

export const RECOGNISER_RATE = 16000;
const JADVAL_ZICHLIGI = 64; // kernel table entries per input sample
const BOSHLANGICH_HAJM = 60 * RECOGNISER_RATE;

/** Streams chunks of mono float samples at one input rate into 16 kHz signed 16-bit samples. */
export class Resampler {
  private R = 0;
  private t0 = 0;
  private K = 0;
  private jadval: Float32Array = new Float32Array(0);
  private kirish: Float32Array = new Float32Array(0);
  private kirishBoshi = 0; // absolute index of kirish[0]
  private kirishSoni = 0; // samples held in kirish
  private chiqish: Int16Array = new Int16Array(BOSHLANGICH_HAJM);
  private chiqishSoni = 0;

  /** Adds the next chunk; the first one fixes the input rate and the start time (seconds). */
  push(namunalar: Float32Array, boshlanish: number, tezlik: number): void {
    if (this.R === 0) this.start(tezlik, boshlanish);
    this.append(namunalar);
    const oxiri = this.kirishBoshi + this.kirishSoni;
    while (Math.floor(this.position(this.chiqishSoni)) + this.K + 1 <= oxiri) this.emit();
    this.discard();
  }

  /** Produces the last samples with a partial kernel and gives the whole output. */
  finish(): Int16Array {
    if (this.R !== 0) {
      const oxiri = this.kirishBoshi + this.kirishSoni;
      while (this.position(this.chiqishSoni) < oxiri) this.emit();
    }
    return this.chiqish.slice(0, this.chiqishSoni);
  }

  private start(tezlik: number, boshlanish: number): void {
    this.R = tezlik;
    this.t0 = boshlanish;
    const f = Math.min(1, RECOGNISER_RATE / tezlik) * 0.95;
    this.K = Math.ceil(16 / f);
    this.jadval = kernelTable(f, this.K);
  }

  private position(k: number): number {
    return (k / RECOGNISER_RATE - this.t0) * this.R;
  }

  private append(namunalar: Float32Array): void {
    const kerak = this.kirishSoni + namunalar.length;
    if (kerak > this.kirish.length) {
      const yangi = new Float32Array(Math.max(kerak, this.kirish.length * 2, 4096));
      yangi.set(this.kirish.subarray(0, this.kirishSoni));
      this.kirish = yangi;
    }
    this.kirish.set(namunalar, this.kirishSoni);
    this.kirishSoni = kerak;
  }

  // Input older than the next output's window is never needed again.
  private discard(): void {
    const kerakli = Math.floor(this.position(this.chiqishSoni)) - this.K + 1;
    const tashla = Math.min(this.kirishSoni, Math.max(0, kerakli - this.kirishBoshi));
    if (tashla === 0) return;
    this.kirish.copyWithin(0, tashla, this.kirishSoni);
    this.kirishSoni -= tashla;
    this.kirishBoshi += tashla;
  }

  private emit(): void {
    const p = this.position(this.chiqishSoni);
    let v = 0;
    if (p >= -this.K) {
      const asos = Math.floor(p);
      const dan = Math.max(asos - this.K + 1, this.kirishBoshi);
      const gacha = Math.min(asos + this.K, this.kirishBoshi + this.kirishSoni - 1);
      for (let j = dan; j <= gacha; j++) v += this.kirish[j - this.kirishBoshi] * lookup(this.jadval, Math.abs(j - p));
    }
    if (this.chiqishSoni === this.chiqish.length) {
      const yangi = new Int16Array(this.chiqish.length * 2);
      yangi.set(this.chiqish);
      this.chiqish = yangi;
    }
    this.chiqish[this.chiqishSoni++] = Math.round(Math.min(1, Math.max(-1, v)) * 32767);
  }
}

/** A Blackman-windowed low-pass kernel over [0, K], 64 entries per input sample plus two guard entries. */
function kernelTable(f: number, K: number): Float32Array {
  const jadval = new Float32Array(K * JADVAL_ZICHLIGI + 3);
  for (let e = 0; e < jadval.length; e++) {
    const x = e / JADVAL_ZICHLIGI;
    if (x >= K) continue;
    const sinc = x === 0 ? 1 : Math.sin(Math.PI * f * x) / (Math.PI * f * x);
    const oyna = 0.42 + 0.5 * Math.cos((Math.PI * x) / K) + 0.08 * Math.cos((2 * Math.PI * x) / K);
    jadval[e] = f * sinc * oyna;
  }
  return jadval;
}

function lookup(jadval: Float32Array, x: number): number {
  const joy = x * JADVAL_ZICHLIGI;
  const i = Math.floor(joy);
  if (i + 1 >= jadval.length) return 0;
  return jadval[i] + (jadval[i + 1] - jadval[i]) * (joy - i);
}

/** Speech intervals [start ms, end ms] of 16 kHz samples, from 10 ms frame energies. */
export function speechIntervals(pcm: Int16Array): [number, number][] {
  const kadr = RECOGNISER_RATE / 100;
  const soni = Math.floor(pcm.length / kadr);
  if (soni === 0) return [];
  const energiya = new Float64Array(soni);
  for (let f = 0; f < soni; f++) {
    let s = 0;
    for (let i = f * kadr; i < (f + 1) * kadr; i++) {
      const x = pcm[i] / 32768;
      s += x * x;
    }
    energiya[f] = Math.sqrt(s / kadr);
  }
  const tartib = Float64Array.from(energiya).sort();
  const past = Math.max(tartib[Math.floor(0.1 * soni)], 0.0001);
  const baland = Math.max(tartib[Math.floor(0.95 * soni)], past);
  const chegara = Math.exp(Math.log(past) + (Math.log(baland) - Math.log(past)) * 0.3);

  const oraliqlar: [number, number][] = [];
  let bosh = -1;
  const qosh = (a: number, b: number) => {
    const oxirgi = oraliqlar[oraliqlar.length - 1];
    if (oxirgi && a - oxirgi[1] < 150) oxirgi[1] = b;
    else oraliqlar.push([a, b]);
  };
  for (let f = 0; f < soni; f++) {
    if (energiya[f] >= chegara) {
      if (bosh < 0) bosh = f;
    } else if (bosh >= 0) {
      qosh(bosh * 10, f * 10);
      bosh = -1;
    }
  }
  if (bosh >= 0) qosh(bosh * 10, soni * 10);
  return oraliqlar;
}
