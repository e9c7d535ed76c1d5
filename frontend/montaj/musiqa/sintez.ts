// Background music synthesis: instruments, a stereo mixer with reverb and a master stage, and the
// seven moods' arrangements. Deterministic: all randomness comes from seeded xorshift32 generators.
export const sampleRate = 44100;
const SR = sampleRate;
const TAU = 2 * Math.PI;

export type Mood = 'tinch' | 'sirli' | 'ilhomli' | 'quvnoq' | 'dramatik' | 'biznes' | 'ertak';
export const musicMoods: readonly Mood[] = ['tinch', 'sirli', 'ilhomli', 'quvnoq', 'dramatik', 'biznes', 'ertak'];

export class XorShift32 {
  private s: number;
  constructor(seed: number) {
    this.s = seed >>> 0 || 1;
  }
  next(): number {
    let s = this.s;
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    this.s = s >>> 0;
    return this.s / 4294967296;
  }
}

const mtof = (n: number) => 440 * 2 ** ((n - 69) / 12);
const samples = (sec: number) => Math.max(1, Math.round(sec * SR));
const clamp = (x: number, a: number, b: number) => Math.min(b, Math.max(a, x));
type Cutoff = number | ((pos: number) => number);

// --- filters --------------------------------------------------------------------------------------

function svf(x: Float32Array, cutoff: Cutoff, q: number, mode: 'low' | 'band' | 'high'): Float32Array {
  const out = new Float32Array(x.length);
  let low = 0;
  let band = 0;
  const sabit = typeof cutoff === 'number' ? 2 * Math.sin((Math.PI * Math.min(cutoff, 0.2 * SR)) / SR) : 0;
  for (let i = 0; i < x.length; i++) {
    const f = typeof cutoff === 'number' ? sabit : 2 * Math.sin((Math.PI * Math.min(cutoff(i / x.length), 0.2 * SR)) / SR);
    const high = x[i] - low - band / q;
    band += f * high;
    low += f * band;
    out[i] = mode === 'low' ? low : mode === 'band' ? band : high;
  }
  return out;
}

function onePoleLow(x: Float32Array, F: number): Float32Array {
  const k = 1 - Math.exp((-TAU * F) / SR);
  let y = 0;
  const out = new Float32Array(x.length);
  for (let i = 0; i < x.length; i++) {
    y += k * (x[i] - y);
    out[i] = y;
  }
  return out;
}

function noise(sec: number, seed: number): Float32Array {
  const r = new XorShift32(seed);
  const out = new Float32Array(samples(sec));
  for (let i = 0; i < out.length; i++) out[i] = r.next() * 2 - 1;
  return out;
}

// --- instruments ----------------------------------------------------------------------------------

interface PadOptions {
  a?: number;
  r?: number;
  voices?: number;
  detune?: number;
  seed?: number;
  cutoff?: Cutoff;
}

function pad(notes: readonly number[], dur: number, o: PadOptions = {}): Float32Array {
  const { a = 1.2, r = 1.5, voices = 3, detune = 9, seed = 7, cutoff = 1400 } = o;
  const rng = new XorShift32(seed);
  const n = samples(dur + r);
  const sum = new Float32Array(n);
  for (const note of notes) {
    for (let v = 0; v < voices; v++) {
      const f = mtof(note) * 2 ** ((detune * (v - (voices - 1) / 2)) / 1200);
      const inc = f / SR;
      let ph = rng.next();
      for (let i = 0; i < n; i++) {
        sum[i] += 2 * ph - 1;
        ph += inc;
        if (ph >= 1) ph -= 1;
      }
    }
  }
  const out = svf(sum, cutoff, 0.8, 'low');
  const g = 1 / (notes.length * voices) ** 0.7;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    const env = t < a ? (t / a) ** 1.5 : t < dur ? 1 : Math.max(0, 1 - (t - dur) / r) ** 2;
    out[i] *= g * env;
  }
  return out;
}

function epiano(note: number, dur: number, v: number): Float32Array {
  const f = mtof(note);
  const n = samples(dur + 1.2);
  const out = new Float32Array(n);
  const decay = 1.4 * (f / 261.6) ** 0.35;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    const index = (1.6 * Math.exp(-5 * t) + 0.35) * (0.6 + 0.4 * v);
    let x = Math.sin(TAU * f * t + Math.sin(TAU * f * t) * index) + 0.08 * Math.sin(TAU * 14 * f * t) * Math.exp(-30 * t);
    x *= Math.min(1, t / 0.003) * Math.exp(-t * decay);
    if (t > dur) x *= Math.exp(-9 * (t - dur));
    out[i] = x * v;
  }
  return out;
}

function bell(note: number, dur = 3, vel = 1): Float32Array {
  const f = mtof(note);
  const n = samples(dur);
  const out = new Float32Array(n);
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    const x = Math.sin(TAU * f * t + 2.2 * Math.sin(TAU * 3.5 * f * t) * Math.exp(-2.5 * t)) + 0.3 * Math.sin(TAU * 2 * f * t) * Math.exp(-3 * t);
    out[i] = x * Math.min(1, t / 0.002) * Math.exp(-1.3 * t) * Math.min(1, (dur - t) / 0.05) * vel;
  }
  return out;
}

function pluck(note: number, dur = 2, brightness = 0.5, seed = 1, vel = 1): Float32Array {
  const P = Math.max(2, Math.round(SR / mtof(note) - 0.5));
  const rng = new XorShift32(seed);
  const buf = new Float32Array(P);
  let c = 0;
  for (let i = 0; i < P; i++) {
    c += (0.15 + 0.8 * brightness) * (rng.next() * 2 - 1 - c);
    buf[i] = c;
  }
  const n = samples(dur);
  const out = new Float32Array(n);
  const fade = 0.05 * SR;
  for (let i = 0; i < n; i++) {
    const j = i % P;
    out[i] = buf[j] * vel * Math.min(1, (n - i) / fade);
    buf[j] = 0.498 * (buf[j] + buf[(j + 1) % P]);
  }
  return out;
}

function bass(note: number, dur: number, vel: number): Float32Array {
  const f = mtof(note);
  const n = samples(dur + 0.15);
  const out = new Float32Array(n);
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    const w = TAU * f * t;
    const rel = t <= dur ? 1 : Math.max(0, 1 - (t - dur) / 0.15);
    out[i] = Math.tanh(1.3 * (Math.sin(w) + 0.3 * Math.sin(2 * w) + 0.12 * Math.sin(3 * w))) * Math.min(1, t / 0.01) * rel * (0.75 + 0.25 * Math.exp(-4 * t)) * vel;
  }
  return out;
}

function drone(root: number, total: number, seed: number): Float32Array {
  const out = pad([root, root + 7, root + 12], Math.max(0.1, total - 2), { a: 3, r: 2, cutoff: (pos) => 220 + 120 * Math.sin(TAU * 3 * pos), detune: 6, seed });
  for (let i = 0; i < out.length; i++) out[i] *= 0.75 + 0.25 * Math.sin((TAU * (i / SR)) / 7.5);
  return out;
}

function kick(vel = 1): Float32Array {
  const n = samples(0.5);
  const out = new Float32Array(n);
  let ph = 0;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    ph += (TAU * (45 + 75 * Math.exp(-28 * t))) / SR;
    out[i] = Math.sin(ph) * Math.exp(-7 * t) * vel;
  }
  return out;
}

function clap(seed = 5, vel = 1): Float32Array {
  const out = svf(noise(0.25, seed), 1400, 1.1, 'band');
  for (let i = 0; i < out.length; i++) {
    const t = i / SR;
    let e = 0;
    for (const o of [0, 0.009, 0.019]) if (t >= o) e += Math.exp(-180 * (t - o));
    out[i] *= (0.8 * e + 0.5 * Math.exp(-18 * t)) * vel * 2.2;
  }
  return out;
}

function hat(seed = 9, open = false, vel = 1): Float32Array {
  const out = svf(noise(open ? 0.35 : 0.06, seed), 7500, 0.8, 'high');
  for (let i = 0; i < out.length; i++) out[i] *= Math.exp((-i / SR) * (open ? 9 : 55)) * vel;
  return out;
}

function riser(dur: number, seed = 11): Float32Array {
  const out = svf(noise(dur, seed), (pos) => 300 * 20 ** pos, 1.5, 'band');
  for (let i = 0; i < out.length; i++) out[i] *= (i / out.length) ** 2.2;
  return out;
}

function flute(note: number, dur: number, vel: number, seed = 13): Float32Array {
  const f = mtof(note);
  const n = samples(dur + 0.12);
  const out = new Float32Array(n);
  const breath = svf(noise(dur + 0.12, seed), 2 * f, 2, 'band');
  let ph = 0;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    ph += (TAU * f * (1 + 0.006 * Math.sin(TAU * 5.2 * t) * clamp((t - 0.15) / 0.3, 0, 1))) / SR;
    const rel = t <= dur ? 1 : Math.max(0, 1 - (t - dur) / 0.12);
    const tone = (Math.sin(ph) + 0.18 * Math.sin(2 * ph) + 0.05 * Math.sin(3 * ph)) * Math.min(1, t / 0.06) * rel * vel;
    out[i] = tone + breath[i] * 0.12 * vel * Math.min(1, t / 0.03) * (0.4 + 0.6 * Math.exp(-6 * t)) * rel;
  }
  return out;
}

function synthPluck(note: number, dur: number, o: { cutoff?: number; opening?: number; closing?: number; seed?: number } = {}): Float32Array {
  const { cutoff = 500, opening = 3500, closing = 14, seed = 21 } = o;
  const rng = new XorShift32(seed);
  const n = samples(dur + 0.06);
  const sum = new Float32Array(n);
  for (const cents of [-6, 6]) {
    const inc = (mtof(note) * 2 ** (cents / 1200)) / SR;
    let ph = rng.next();
    for (let i = 0; i < n; i++) {
      sum[i] += 2 * ph - 1;
      ph += inc;
      if (ph >= 1) ph -= 1;
    }
  }
  const out = svf(sum, (pos) => cutoff + opening * Math.exp(-closing * pos * (n / SR)), 1.2, 'low');
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    out[i] *= 0.5 * Math.min(1, t / 0.003) * (t <= dur ? 1 : Math.max(0, 1 - (t - dur) / 0.06));
  }
  return out;
}

function tom(note: number, vel = 1, seed = 31): Float32Array {
  const f = mtof(note);
  const n = samples(1.6);
  const out = new Float32Array(n);
  let ph = 0;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    ph += (TAU * f * (1 + 0.15 * Math.exp(-30 * t))) / SR;
    out[i] = (Math.sin(ph) + 0.35 * Math.sin(1.5 * ph) * Math.exp(-4 * t)) * Math.exp(-2.6 * t) * vel;
  }
  const thump = svf(noise(0.12, seed), 900, 0.8, 'low');
  for (let i = 0; i < thump.length; i++) out[i] += thump[i] * Math.exp((-40 * i) / SR) * 0.8 * vel;
  return out;
}

function impact(seed: number): Float32Array {
  const out = new Float32Array(samples(2));
  out.set(kick(1));
  const rumble = svf(noise(2, seed), 700, 0.7, 'low');
  for (let i = 0; i < out.length; i++) out[i] += rumble[i] * Math.exp((-3 * i) / SR) * 0.5;
  return out;
}

// --- mixer, reverb, master ------------------------------------------------------------------------

class Mixer {
  readonly dry: [Float32Array, Float32Array];
  readonly send: [Float32Array, Float32Array];
  constructor(readonly n: number) {
    this.dry = [new Float32Array(n), new Float32Array(n)];
    this.send = [new Float32Array(n), new Float32Array(n)];
  }
  add(sound: Float32Array, T: number, g: number, p: number, s: number): void {
    const start = Math.round(T * SR);
    const gl = Math.cos(((p + 1) * Math.PI) / 4) * Math.SQRT2 * g;
    const gr = Math.sin(((p + 1) * Math.PI) / 4) * Math.SQRT2 * g;
    const from = Math.max(0, -start);
    const to = Math.min(sound.length, this.n - start);
    const [dl, dr] = this.dry;
    const [sl, sr] = this.send;
    for (let i = from; i < to; i++) {
      const x = sound[i];
      const j = start + i;
      dl[j] += x * gl;
      dr[j] += x * gr;
      sl[j] += x * gl * s;
      sr[j] += x * gr * s;
    }
  }
  echo(sound: Float32Array, T: number, g: number, p: number, s: number, delay: number, feedback: number, repeats: number): void {
    this.add(sound, T, g, p, s);
    const side = Math.max(0.5, Math.abs(p) + 0.4);
    for (let k = 1; k <= repeats; k++) this.add(sound, T + k * delay, g * feedback ** k, k % 2 === 1 ? -side : side, s * 1.3);
  }
}

function reverb(send: [Float32Array, Float32Array], room: number): [Float32Array, Float32Array] {
  const combs = [1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617];
  const allpasses = [556, 441, 341, 225];
  return send.map((x, ch) => {
    const n = x.length;
    const out = new Float32Array(n);
    const spread = ch === 1 ? 23 : 0;
    for (const d0 of combs) {
      const d = d0 + spread;
      const buf = new Float32Array(d);
      let store = 0;
      let j = 0;
      for (let i = 0; i < n; i++) {
        const y = buf[j];
        store = y * 0.7 + store * 0.3;
        buf[j] = x[i] * 0.015 + store * room;
        out[i] += y;
        if (++j === d) j = 0;
      }
    }
    for (const d0 of allpasses) {
      const d = d0 + spread;
      const buf = new Float32Array(d);
      let j = 0;
      for (let i = 0; i < n; i++) {
        const b = buf[j];
        const y = b - out[i];
        buf[j] = out[i] + b * 0.5;
        out[i] = y;
        if (++j === d) j = 0;
      }
    }
    return out;
  }) as [Float32Array, Float32Array];
}

function master(m: Mixer, wet: number, fadeIn: number, fadeOut: number, room: number): [Float32Array, Float32Array] {
  const [wl, wr] = reverb(m.send, room);
  const k = 1 - Math.exp((-TAU * 30) / SR);
  const chans = [m.dry[0], m.dry[1]].map((d, c) => {
    const w = c === 0 ? wl : wr;
    const out = new Float32Array(m.n);
    let lp = 0;
    for (let i = 0; i < m.n; i++) {
      const x = d[i] + w[i] * wet;
      lp += k * (x - lp);
      out[i] = x - lp;
    }
    return out;
  });
  let sum = 0;
  for (const c of chans) for (let i = 0; i < c.length; i++) sum += c[i] * c[i];
  const rms = Math.sqrt(sum / (2 * m.n));
  const gain = rms > 0 ? 10 ** (-19 / 20) / rms : 0;
  const fi = fadeIn * SR;
  const fo = fadeOut * SR;
  for (const c of chans) {
    for (let i = 0; i < m.n; i++) {
      const w = Math.max(0, Math.min(1, i / fi, (m.n - 1 - i) / fo));
      c[i] = 0.89 * Math.tanh((c[i] * gain) / 0.89) * w * w * (3 - 2 * w);
    }
  }
  return chans as [Float32Array, Float32Array];
}

// --- arrangements ---------------------------------------------------------------------------------

interface Bar {
  i: number;
  t: number;
  d: number;
  prev: number;
  bar: number;
  b: number;
  seed: number;
  rnd: () => number;
  m: Mixer;
  tr: (n: number) => number;
  all: (ns: readonly number[]) => number[];
}

interface MoodPlan {
  bpm: number;
  beats: number;
  intro: number[];
  main: number[];
  riser: [number, number] | null;
  master: [number, number, number, number];
  once?: (m: Mixer, seed: number, total: number, tr: (n: number) => number) => void;
  bar: (x: Bar) => void;
}

const rep = (v: number, n: number) => Array<number>(n).fill(v);
const at = <T>(list: readonly T[], i: number): T => list[i % list.length];

function pumped(x: Float32Array, b: number): Float32Array {
  for (let i = 0; i < x.length; i++) x[i] *= 0.35 + 0.65 * Math.min(1, ((i / SR) % b) / (0.55 * b)) ** 1.5;
  return x;
}

function createMoodPlans(): Record<Mood, MoodPlan> {
  let sirliIndex = 3;
  return {
    tinch: {
      bpm: 72, beats: 4, intro: [0, 1, 2, 2], main: [...rep(3, 8), ...rep(2, 4), ...rep(3, 4)], riser: null, master: [0.9, 2.5, 3.5, 0.86],
      bar: ({ i, t, d, bar, b, seed, rnd, m, all }) => {
        const ch = at([
          [[53, 57, 60, 64], 41, [65, 69, 72, 76], [65, 69, 72, 76, 79]],
          [[52, 55, 59, 62], 40, [64, 67, 71, 74], [64, 67, 71, 74, 76]],
          [[50, 53, 57, 60], 38, [62, 65, 69, 72], [62, 65, 69, 72, 74]],
          [[48, 52, 55, 59, 62], 36, [60, 64, 67, 71, 74], [60, 64, 67, 71, 74]],
        ] as const, i);
        const [padN, bassN, ep, arp] = [all(ch[0]), all([ch[1]])[0], all(ch[2]), all(ch[3])];
        m.add(pad(padN, bar + 0.3, { a: 1.4, r: 2, cutoff: 1100, seed: seed + i }), t, 0.5, -0.35, 0.5);
        m.add(pad(padN.map((n) => n + 12), bar + 0.3, { a: 1.8, r: 2, cutoff: 1800, detune: 14, seed: seed + 100 + i }), t, 0.22, 0.4, 0.6);
        if (d >= 1) {
          ep.forEach((n, k) => m.add(epiano(n, 1.6 * b, 0.55 + 0.1 * rnd()), t + 0.012 * k, 0.22, -0.15 + 0.1 * k, 0.35));
          ep.slice(-2).forEach((n, k) => m.add(epiano(n, b, 0.4), t + 2.5 * b + 0.01 * k, 0.16, 0.2, 0.4));
        }
        if (d >= 2) m.add(bass(bassN, 0.95 * bar, 0.8), t, 0.32, 0, 0.05);
        if (d >= 3) {
          [0, 2, 4, 3, 1, 3, 2, 4].forEach((idx, k) => {
            if (rnd() < 0.3) return;
            m.echo(pluck(arp[idx] + 12, 1.6, 0.35, seed + 10 * i + k, 0.7), t + (k * b) / 2, 0.17, k % 2 ? 0.35 : -0.35, 0.45, 0.75 * b, 0.3, 3);
          });
        }
      },
    },
    sirli: {
      bpm: 64, beats: 4, intro: [0, 1, 1, 2, 2], main: [...rep(3, 8), ...rep(1, 4), ...rep(2, 4)], riser: [3, 0.08], master: [1.1, 3, 4, 0.9],
      once: (m, seed, total, tr) => m.add(drone(tr(38), total, seed), 0, 0.55, 0, 0.3),
      bar: ({ i, t, d, bar, b, seed, rnd, m, all, tr }) => {
        if (i === 0) sirliIndex = 3;
        const chord = all(at([[50, 53, 57, 64], [46, 53, 57, 62], [43, 50, 55, 58, 64], [45, 52, 57, 62]], i));
        const scale = all([74, 77, 79, 81, 84, 86, 89]);
        m.add(pad(chord, bar + 0.5, { a: 2.2, r: 2.5, cutoff: (pos) => 500 + 300 * Math.sin(Math.PI * pos), detune: 12, seed: seed + i }), t, 0.45, i % 2 ? 0.3 : -0.3, 0.7);
        if (i % 4 === 3) m.add(pad(all([45, 52, 57, 61]), bar / 2 + 0.3, { a: 0.8, r: 2, cutoff: 650, seed: seed + 50 + i }), t + bar / 2, 0.3, 0, 0.7);
        if (d >= 1) {
          for (let k = 0; k < 8; k++) {
            if (rnd() > 0.2) continue;
            sirliIndex = clamp(sirliIndex + Math.round((rnd() - 0.5) * 3), 0, scale.length - 1);
            m.echo(bell(scale[sirliIndex], 3.5, 0.8), t + (k * b) / 2, 0.14, (rnd() - 0.5) * 1.2, 0.9, 1.5 * b, 0.4, 3);
          }
        }
        if (d >= 2) {
          const beats: [number, number][] = [[0, 0.35], [0.28, 0.25], [2 * b, 0.3], [2 * b + 0.28, 0.2]];
          for (const [o, g] of beats) m.add(onePoleLow(kick(Number.isInteger(o) ? 0.9 : 0.6), 400), t + o, g, 0, 0.2);
        }
        if (d >= 3) for (let n = 0; n < 8; n++) m.add(hat(seed + 8 * i + n, false, n % 2 ? 0.5 : 0.8), t + (n * b) / 2, 0.09, n % 2 ? 0.5 : -0.5, 0.4);
        void tr;
      },
    },
    ilhomli: {
      bpm: 100, beats: 4, intro: [0, 0, 0, 0, 1, 1, 1, 1], main: [...rep(2, 8), ...rep(1, 4), 0, 0, 1, 1], riser: [2, 0.12], master: [0.75, 1.5, 3.5, 0.82],
      bar: ({ i, t, d, bar, b, seed, rnd, m, all }) => {
        const ch = at([
          [[50, 57, 62, 66], 38, [62, 66, 69, 74], [62, 66, 69, 74, 78]],
          [[52, 57, 61, 64], 45, [61, 64, 69, 73], [61, 64, 69, 73, 76]],
          [[50, 54, 59, 62], 47, [59, 62, 66, 71], [59, 62, 66, 71, 74]],
          [[50, 55, 59, 62], 43, [59, 62, 67, 71], [59, 62, 67, 71, 74]],
        ] as const, i);
        const mel = at([[69, 0, 74, 76, 78, 0, 76, 74], [76, 0, 73, 76, 81, 0, 76, 0], [78, 0, 74, 78, 83, 0, 81, 78], [79, 0, 74, 71, 74, 0, 76, 78]], i);
        const [padN, bassN, ep, arp] = [all(ch[0]), all([ch[1]])[0], all(ch[2]), all(ch[3])];
        const cutoff = d >= 2 ? 2600 : d === 1 ? 1700 : 1100;
        m.add(pad(padN, bar + 0.2, { a: 0.6, r: 1.2, cutoff, seed: seed + i }), t, d === 0 ? 0.26 : 0.32, -0.7, 0.5);
        m.add(pad(padN.map((n) => n + 12), bar + 0.2, { a: 0.8, r: 1.2, cutoff: cutoff * 1.2, detune: 15, seed: seed + 300 + i }), t, d === 0 ? 0.16 : 0.2, 0.7, 0.55);
        [0, 1, 2, 3, 4, 3, 2, 1].forEach((idx, k) => m.add(pluck(arp[idx], 1.2, 0.55, seed + 10 * i + k, 0.75 + 0.15 * rnd()), t + (k * b) / 2, 0.2, k % 2 ? 0.45 : -0.45, 0.3));
        if (d >= 1) {
          ep.forEach((n, k) => m.add(epiano(n, 1.2 * b, 0.6), t + 0.008 * k, 0.17, -0.2 + 0.13 * k, 0.3));
          ep.forEach((n, k) => m.add(epiano(n, 0.9 * b, 0.45), t + 2.5 * b + 0.008 * k, 0.13, -0.2 + 0.13 * k, 0.3));
          for (let k = 0; k < 8; k++) m.add(bass(bassN, 0.42 * b, k % 2 ? 0.7 : 0.9), t + (k * b) / 2, 0.3, 0, 0.03);
          m.add(kick(1), t, 0.55, 0, 0.05);
          m.add(kick(0.9), t + 2 * b, 0.5, 0, 0.05);
        }
        if (d >= 2) {
          m.add(kick(0.7), t + 2.5 * b, 0.35, 0, 0.05);
          m.add(clap(seed + 2 * i, 1), t + b, 0.3, -0.05, 0.5);
          m.add(clap(seed + 2 * i, 1), t + 3 * b, 0.3, 0.05, 0.5);
          for (let k = 0; k < 8; k++) m.add(hat(seed + 200 + 8 * i + k, k === 7, k % 2 ? 0.55 : 0.85), t + (k * b) / 2, 0.1, 0.3, 0.2);
          mel.forEach((n, k) => n && m.echo(bell(all([n])[0], 1.6, 0.7), t + (k * b) / 2, 0.13, 0.15, 0.5, 0.75 * b, 0.25, 2));
        }
      },
    },
    quvnoq: {
      bpm: 116, beats: 4, intro: [0, 0, 1, 1], main: [...rep(2, 8), ...rep(1, 4), ...rep(2, 4)], riser: [2, 0.08], master: [0.6, 1, 3, 0.78],
      bar: ({ i, t, d, bar, b, seed, rnd, m, all }) => {
        const guitar = all(at([[62, 67, 71, 74], [59, 64, 67, 71], [60, 64, 67, 72], [62, 66, 69, 74]], i));
        const root = all([at([43, 40, 36, 38], i)])[0];
        const triad = all(at([[55, 59, 62], [52, 55, 59], [52, 55, 60], [50, 54, 57]], i));
        const mel = at([[74, 79, 78, 74, 71, 0, 74, 0], [76, 0, 74, 71, 67, 0, 71, 0], [72, 76, 79, 76, 74, 0, 72, 0], [74, 0, 78, 76, 74, 0, 69, 0]], i);
        m.add(pad(triad, bar + 0.1, { a: 0.4, r: 0.8, cutoff: 1500, seed: seed + i }), t, 0.14, -0.75, 0.4);
        m.add(pad(triad.map((n) => n + 12), bar + 0.1, { a: 0.5, r: 0.8, cutoff: 2000, detune: 16, seed: seed + 300 + i }), t, 0.09, 0.75, 0.45);
        const strum = ['d', '', 'd', 'u', '', 'u', 'd', 'u'];
        strum.forEach((s, h) => {
          if (!s) return;
          const strings = s === 'u' ? [...guitar].reverse() : guitar;
          strings.forEach((n, k) => m.add(pluck(n, 0.6, 0.8, seed + 40 * i + 4 * h + k, s === 'd' ? 0.8 : 0.55), t + (h * b) / 2 + 0.011 * k, 0.14, -0.65 + 0.43 * k, 0.25));
        });
        for (let n = 0; n < 16; n++) m.add(hat(seed + 500 + 16 * i + n, false, n % 4 === 2 ? 0.9 : 0.45), t + (n * b) / 4, 0.07, 0.65, 0.1);
        if (d >= 1) {
          [[0, 0], [7, 2], [0, 4], [7, 6], [12, 7]].forEach(([o, h]) => m.add(bass(root + o, 0.35 * b, 0.85), t + (h * b) / 2, 0.32, 0, 0.03));
          m.add(kick(1), t, 0.5, 0, 0.03);
          m.add(kick(0.9), t + 2 * b, 0.45, 0, 0.03);
          m.add(clap(seed + 2 * i, 1), t + b, 0.28, 0, 0.4);
          m.add(clap(seed + 2 * i, 1), t + 3 * b, 0.28, 0, 0.4);
        }
        if (d >= 2) mel.forEach((n, k) => n && m.add(bell(all([n + 12])[0], 1, 0.75 + 0.2 * rnd()), t + (k * b) / 2, 0.1, 0.2, 0.35));
      },
    },
    dramatik: {
      bpm: 84, beats: 4, intro: [0, 0, 1, 1], main: [...rep(2, 8), ...rep(1, 4), 0, 0, 1, 1], riser: [2, 0.13], master: [1, 2, 4, 0.88],
      bar: ({ i, t, d, prev, bar, b, seed, m, all }) => {
        const padN = all(at([[48, 55, 60, 63], [44, 51, 56, 60], [46, 51, 55, 58], [46, 50, 53, 58]], i));
        const low = all([at([36, 32, 39, 34], i)])[0];
        const ost = all(at([[60, 63, 67, 72], [60, 63, 68, 72], [58, 63, 67, 70], [58, 62, 65, 70]], i));
        const order = [0, 1, 2, 1, 3, 1, 2, 1];
        m.add(pad(padN, bar + 0.4, { a: 0.9, r: 1.5, cutoff: 800, detune: 10, seed: seed + i }), t, 0.42, -0.4, 0.6);
        m.add(pad(padN.map((n) => n + 12), bar + 0.4, { a: 1.1, r: 1.5, cutoff: 1300, detune: 16, seed: seed + 200 + i }), t, 0.18, 0.4, 0.6);
        order.forEach((idx, n) =>
          m.add(synthPluck(ost[idx], 0.4 * b, { cutoff: 400, opening: d >= 2 ? 2600 : 1400, closing: 9, seed: seed + 8 * i + n }), t + (n * b) / 2, d >= 2 ? 0.3 : 0.22, n % 2 ? 0.3 : -0.3, 0.35),
        );
        if (d >= 1) {
          m.add(tom(low + 12, 1, seed + i), t, 0.45, 0, 0.4);
          m.add(bass(low, 0.9 * bar, 0.7), t, 0.28, 0, 0.1);
        }
        if (d >= 2) {
          m.add(pad(padN.map((n) => n - 12), bar + 0.3, { a: 0.3, r: 1, cutoff: (pos) => 350 + 2200 * pos, detune: 8, voices: 2, seed: seed + 400 + i }), t, 0.3, 0, 0.5);
          order.forEach((idx, n) =>
            m.add(synthPluck(ost[idx] + 12, 0.35 * b, { cutoff: 600, opening: 3000, seed: seed + 900 + 8 * i + n }), t + (n * b) / 2, 0.13, n % 2 ? -0.5 : 0.5, 0.4),
          );
          for (const o of [2.5 * b, 3 * b, 3.5 * b]) m.add(tom(low + 19, 0.7, seed + 3 * i + Math.trunc(o)), t + o, 0.3, 0.2, 0.4);
          if (prev < 2) m.add(impact(seed + i), t, 0.6, 0, 1);
        }
      },
    },
    biznes: {
      bpm: 110, beats: 4, intro: [0, 0, 1, 1], main: [...rep(2, 8), ...rep(1, 4), 0, 0, 1, 1], riser: [2, 0.1], master: [0.6, 1, 3, 0.8],
      bar: ({ i, t, d, bar, b, seed, m, all }) => {
        const padN = all(at([[52, 57, 60, 64], [53, 57, 60, 65], [52, 55, 60, 64], [50, 55, 59, 62]], i));
        const bassN = all([at([45, 41, 36, 43], i)])[0];
        const pl = all(at([[69, 72, 76, 72], [69, 72, 77, 72], [67, 72, 76, 72], [67, 71, 74, 71]], i));
        const ep = all(at([[60, 64, 69], [60, 65, 69], [60, 64, 67], [59, 62, 67]], i));
        const p1 = pad(padN, bar + 0.2, { a: 0.2, r: 0.6, cutoff: d >= 2 ? 2400 : 1500, detune: 14, seed: seed + i });
        const p2 = pad(padN.map((n) => n + 12), bar + 0.2, { a: 0.25, r: 0.6, cutoff: d >= 2 ? 3000 : 1900, detune: 18, seed: seed + 600 + i });
        m.add(d >= 1 ? pumped(p1, b) : p1, t, 0.28, -0.7, 0.45);
        m.add(d >= 1 ? pumped(p2, b) : p2, t, 0.16, 0.7, 0.5);
        for (let n = 0; n < 16; n++) {
          const s = synthPluck(pl[n % 4], 0.2 * b, { cutoff: 700, opening: n % 4 === 0 ? 3500 : 2200, closing: 18, seed: seed + 16 * i + n });
          m.add(s, t + (n * b) / 4, n % 4 === 0 ? 0.2 : 0.14, n % 2 ? 0.6 : -0.6, 0.3);
        }
        if (d >= 1) {
          for (let k = 0; k < 4; k++) {
            m.add(kick(1), t + k * b, 0.5, 0, 0.03);
            m.add(bass(bassN, 0.38 * b, 0.9), t + (k + 0.5) * b, 0.32, 0, 0.03);
          }
        }
        if (d >= 2) {
          m.add(clap(seed + 2 * i, 1), t + b, 0.28, 0, 0.4);
          m.add(clap(seed + 2 * i, 1), t + 3 * b, 0.28, 0, 0.4);
          for (let n = 0; n < 4; n++) m.add(hat(seed + 700 + 4 * i + n, true, 0.7), t + (n + 0.5) * b, 0.08, 0.3, 0.2);
          ep.forEach((n, k) => m.add(epiano(n, 0.8 * b, 0.5), t + 1.5 * b, 0.13, -0.15 + 0.15 * k, 0.3));
          ep.forEach((n, k) => m.add(epiano(n, 0.8 * b, 0.45), t + 3.5 * b, 0.11, -0.15 + 0.15 * k, 0.3));
        }
      },
    },
    ertak: {
      bpm: 96, beats: 3, intro: [0, 0, 1, 1], main: [...rep(2, 8), ...rep(1, 4), ...rep(2, 4)], riser: null, master: [1, 2, 4, 0.88],
      bar: ({ i, t, d, bar, b, seed, rnd, m, all }) => {
        const padN = all(at([[53, 57, 60, 65], [50, 57, 62, 65], [50, 53, 58, 62], [48, 55, 60, 64]], i));
        const arp = all(at([[53, 60, 65, 69, 72, 69], [50, 57, 62, 65, 69, 65], [46, 53, 58, 62, 65, 62], [48, 55, 60, 64, 67, 64]], i));
        const bassN = all([at([41, 38, 34, 36], i)])[0];
        const bells = all(at([[77, 76, 77], [74, 72, 69], [70, 74, 77], [76, 74, 72]], i)).map((n) => n + 12);
        const phrase = at([[[69, 2], [72, 1]], [[74, 3]], [[74, 2], [72, 1]], [[70, 2], [67, 1]]], i);
        m.add(pad(padN, bar + 0.5, { a: 0.8, r: 1.4, cutoff: 1300, detune: 12, seed: seed + i }), t, 0.3, -0.3, 0.6);
        m.add(pad(padN.map((n) => n + 12), bar + 0.5, { a: 1, r: 1.4, cutoff: 2000, detune: 18, seed: seed + 100 + i }), t, 0.12, 0.35, 0.6);
        arp.forEach((n, k) => m.add(pluck(n, 1.8, 0.3, seed + 6 * i + k, 0.8), t + (k * b) / 2, 0.22, -0.5 + 0.2 * k, 0.55));
        if (d >= 1) {
          m.add(bass(bassN, 0.8 * b, 0.7), t, 0.26, 0, 0.1);
          bells.forEach((n, k) => m.echo(bell(n, 1.4, 0.7 + 0.2 * rnd()), t + k * b, 0.1, 0.25, 0.6, 0.5 * b, 0.3, 2));
        }
        if (d >= 2) {
          let oldin = 0;
          for (const [n, beats] of phrase) {
            m.add(flute(all([n])[0], beats * b * 0.92, 0.8, seed + 4 * i + oldin), t + oldin * b, 0.2, -0.15, 0.6);
            oldin += beats;
          }
        }
      },
    },
  };
}

const moodSeeds: Record<Mood, number> = { tinch: 1201, sirli: 1301, ilhomli: 1401, quvnoq: 1501, dramatik: 1601, biznes: 1701, ertak: 1801 };
const variants: [number, number][] = [[0, 1], [2, 0.95], [-3, 1.05]];

/** The piece as left and right channels; at least five seconds long. */
export function synthesizeMusic(kayfiyat: Mood, uzunlikMs: number, variant: number): [Float32Array, Float32Array] {
  const plan = createMoodPlans()[kayfiyat];
  const v = ((Math.trunc(variant) % 3) + 3) % 3;
  const [transpose, tempo] = variants[v];
  const seed = moodSeeds[kayfiyat] + 17 * v;
  const rng = new XorShift32(seed);
  const sekund = Math.max(5, uzunlikMs / 1000);
  const m = new Mixer(samples(sekund));
  const b = 60 / (plan.bpm * tempo);
  const bar = plan.beats * b;
  const bars = Math.ceil(sekund / bar);
  const density = (i: number): number => {
    if (i >= bars) return 0;
    if (i > 0 && i >= bars - 2) return 0;
    return i < plan.intro.length ? plan.intro[i] : at(plan.main, i - plan.intro.length);
  };
  const tr = (n: number) => n + transpose;
  const all = (ns: readonly number[]) => ns.map(tr);
  plan.once?.(m, seed, sekund, tr);
  for (let i = 0; i < bars; i++) {
    const t = i * bar;
    const d = density(i);
    if (plan.riser && i + 1 < bars) {
      const [L, g] = plan.riser;
      if (density(i + 1) >= L && d < L) m.add(riser(0.75 * bar, seed + i), t + bar / 4, g, 0, 0.5);
    }
    plan.bar({ i, t, d, prev: i > 0 ? density(i - 1) : 0, bar, b, seed, rnd: () => rng.next(), m, tr, all });
  }
  const [wet, fin, fout, room] = plan.master;
  return master(m, wet, fin, fout, room);
}

/** The 16-bit stereo PCM WAV file of the channels. */
export function encodeWav([l, r]: [Float32Array, Float32Array]): Uint8Array {
  const N = l.length;
  const buf = new ArrayBuffer(44 + 4 * N);
  const v = new DataView(buf);
  const ascii = (o: number, s: string) => [...s].forEach((c, i) => v.setUint8(o + i, c.charCodeAt(0)));
  ascii(0, 'RIFF');
  v.setUint32(4, 36 + 4 * N, true);
  ascii(8, 'WAVE');
  ascii(12, 'fmt ');
  v.setUint32(16, 16, true);
  v.setUint16(20, 1, true);
  v.setUint16(22, 2, true);
  v.setUint32(24, SR, true);
  v.setUint32(28, SR * 4, true);
  v.setUint16(32, 4, true);
  v.setUint16(34, 16, true);
  ascii(36, 'data');
  v.setUint32(40, 4 * N, true);
  for (let i = 0; i < N; i++) {
    v.setInt16(44 + 4 * i, Math.round(clamp(l[i], -1, 1) * 32767), true);
    v.setInt16(46 + 4 * i, Math.round(clamp(r[i], -1, 1) * 32767), true);
  }
  return new Uint8Array(buf);
}
