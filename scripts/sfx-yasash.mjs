#!/usr/bin/env node
// Synthesises the sound library's effects: one 44.1 kHz 16-bit mono WAV per catalogue row of
// frontend/katalog/sfx.ts, of the row's length with its hit at the row's hit time. Deterministic:
// every sound draws its noise from its own seeded generator, so a rebuild gives the same bytes.
//   node scripts/sfx-yasash.mjs <output folder>     (writes <output>/sfx/<id>.wav)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SR = 44100;
const TAU = 2 * Math.PI;

// Catalogue rows: ['id', 'label', length ms, hit ms].
function readCatalogue() {
  const root = join(dirname(fileURLToPath(import.meta.url)), '..');
  const text = readFileSync(join(root, 'frontend/katalog/sfx.ts'), 'utf8');
  const rows = [...text.matchAll(/\['([a-z0-9-]+)', (?:'[^']*'|"[^"]*"), (\d+), (\d+)\]/g)];
  return rows.map((m) => ({ id: m[1], uzunlik: Number(m[2]), zarba: Number(m[3]) }));
}

function rng(seedText) {
  let s = 2166136261;
  for (const ch of seedText) s = Math.imul(s ^ ch.charCodeAt(0), 16777619) >>> 0;
  if (s === 0) s = 1;
  return () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 4294967296;
  };
}

const midi = (n) => 440 * 2 ** ((n - 69) / 12);
const clamp = (x, a, b) => Math.min(b, Math.max(a, x));

// A state-variable filter run sample by sample with a cutoff that may change.
function svf(q = 0.8) {
  let low = 0;
  let band = 0;
  return (x, fc, kind = 'band') => {
    const f = 2 * Math.sin((Math.PI * Math.min(fc, 0.2 * SR)) / SR);
    const high = x - low - band / q;
    band += f * high;
    low += f * band;
    return kind === 'low' ? low : kind === 'high' ? high : band;
  };
}

// Envelope that rises to 1 at the hit and decays after it.
function swell(t, hit, rise, fall) {
  if (t < hit) return Math.pow(clamp(1 - (hit - t) / rise, 0, 1), 2);
  return Math.exp(-(t - hit) / fall);
}

// --- building blocks: each returns a Float32Array of n samples --------------------------------

function whoosh(n, hitS, r, { lo = 300, hi = 2500, q = 1.2, metal = 0, twice = false, reverse = false } = {}) {
  const out = new Float32Array(n);
  const f = svf(q);
  const f2 = svf(4);
  const dur = n / SR;
  const hits = twice ? [hitS, Math.min(dur * 0.75, hitS + dur * 0.38)] : [hitS];
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    let env = 0;
    for (const h of hits) {
      const e = reverse ? (t < h ? Math.pow(t / h, 3) : Math.exp(-(t - h) / 0.01)) : swell(t, h, h, Math.max(0.02, (dur - h) / 3.5));
      env = Math.max(env, e);
    }
    const pos = clamp(env, 0, 1);
    const fc = lo + (hi - lo) * pos;
    let x = f(r() * 2 - 1, fc) * 1.4;
    if (metal > 0) x += metal * f2(r() * 2 - 1, fc * 2.7) * 2;
    out[i] = x * env;
  }
  return out;
}

function riser(n, hitS, r, { tone = 0, pulse = 0, down = false, noise = 1 } = {}) {
  const out = new Float32Array(n);
  const f = svf(1.5);
  let ph = 0;
  const dur = n / SR;
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    // Up: grows to the hit at the end; down: starts at the hit and falls away.
    let pos = down ? 1 - clamp((t - hitS) / Math.max(0.01, dur - hitS), 0, 1) : clamp(t / Math.max(0.01, hitS), 0, 1);
    if (!down && t > hitS) pos = Math.max(0, 1 - (t - hitS) / 0.02);
    const env = Math.pow(pos, down ? 1.6 : 2.2) * (down ? Math.min(1, t / 0.01) : 1);
    const fc = 250 * Math.pow(24, pos);
    let x = noise * f(r() * 2 - 1, fc);
    if (tone > 0) {
      ph += (TAU * (tone * Math.pow(4, pos))) / SR;
      x += 0.5 * (Math.sin(ph) + 0.3 * Math.sin(2 * ph));
    }
    if (pulse > 0) x *= 0.55 + 0.45 * Math.sign(Math.sin(TAU * pulse * (1 + 3 * pos) * t));
    out[i] = x * env;
  }
  return out;
}

function glide(n, f0, f1, { start = 0, len = n / SR, shape = 'sin', vibrato = 0, curve = 1 } = {}) {
  const out = new Float32Array(n);
  let ph = 0;
  for (let i = 0; i < n; i++) {
    const t = i / SR - start;
    if (t < 0 || t > len) continue;
    const p = Math.pow(t / len, curve);
    const fr = f0 * Math.pow(f1 / f0, p) * (1 + vibrato * Math.sin(TAU * 6 * t));
    ph += (TAU * fr) / SR;
    const w = shape === 'saw' ? 2 * ((ph / TAU) % 1) - 1 : shape === 'square' ? Math.sign(Math.sin(ph)) * 0.6 : Math.sin(ph);
    out[i] = w * Math.min(1, t / 0.01) * Math.min(1, (len - t) / 0.03);
  }
  return out;
}

// A pitched body whose frequency drops from f0 to f1, with an optional noise crack, at time at.
function thump(n, at, r, { f0 = 120, f1 = 45, decay = 0.3, drop = 25, noise = 0.3, noiseDecay = 0.04, lp = 2500 } = {}) {
  const out = new Float32Array(n);
  const f = svf(0.7);
  let ph = 0;
  const a = Math.round(at * SR);
  for (let i = a; i < n; i++) {
    const t = (i - a) / SR;
    ph += (TAU * (f1 + (f0 - f1) * Math.exp(-drop * t))) / SR;
    const body = Math.sin(ph) * Math.exp(-t / decay);
    const crack = noise * f(r() * 2 - 1, lp, 'low') * Math.exp(-t / noiseDecay) * 2;
    out[i] = (body + crack) * Math.min(1, t / 0.0015);
  }
  return out;
}

function bell(n, at, note, { dur = 1.2, ratio = 3.5, index = 2, gain = 1 } = {}) {
  const out = new Float32Array(n);
  const fr = midi(note);
  const a = Math.round(at * SR);
  for (let i = a; i < n; i++) {
    const t = (i - a) / SR;
    if (t > dur) break;
    const env = Math.min(1, t / 0.002) * Math.exp((-4 * t) / dur) * Math.min(1, (dur - t) / 0.03);
    out[i] = gain * env * (Math.sin(TAU * fr * t + index * Math.exp(-3 * t) * Math.sin(TAU * ratio * fr * t)) + 0.25 * Math.sin(TAU * 2 * fr * t) * Math.exp(-5 * t));
  }
  return out;
}

function tick(n, at, r, { fc = 3500, decay = 0.004, tone = 0, gain = 1 } = {}) {
  const out = new Float32Array(n);
  const f = svf(2);
  const a = Math.round(at * SR);
  for (let i = a; i < n && i < a + SR * 0.2; i++) {
    const t = (i - a) / SR;
    let x = f(r() * 2 - 1, fc) * 2;
    if (tone) x += Math.sin(TAU * tone * t);
    out[i] = gain * x * Math.exp(-t / decay);
  }
  return out;
}

function noiseBed(n, r, { fc = 800, q = 0.7, kind = 'band', mod = null, crackle = 0 } = {}) {
  const out = new Float32Array(n);
  const f = svf(q);
  for (let i = 0; i < n; i++) {
    const t = i / SR;
    const fcn = typeof fc === 'function' ? fc(t) : fc;
    let x = f(r() * 2 - 1, fcn, kind);
    if (mod) x *= mod(t);
    if (crackle > 0 && r() < crackle) x += (r() * 2 - 1) * 3;
    out[i] = x;
  }
  return out;
}

function tone(n, at, freq, len, { shape = 'sin', gain = 1, decay = 0 } = {}) {
  const out = new Float32Array(n);
  const a = Math.round(at * SR);
  for (let i = a; i < n; i++) {
    const t = (i - a) / SR;
    if (t > len) break;
    const ph = TAU * freq * t;
    const w = shape === 'square' ? Math.sign(Math.sin(ph)) * 0.5 : shape === 'saw' ? 2 * ((freq * t) % 1) - 1 : Math.sin(ph);
    const env = Math.min(1, t / 0.004) * Math.min(1, (len - t) / 0.015) * (decay ? Math.exp(-t / decay) : 1);
    out[i] = gain * w * env;
  }
  return out;
}

function mix(n, ...layers) {
  const out = new Float32Array(n);
  for (const [buf, g = 1] of layers) for (let i = 0; i < n; i++) out[i] += buf[i] * g;
  return out;
}

// --- the recipes -------------------------------------------------------------------------------

const recipes = {
  'whoosh-tez': (n, h, r) => whoosh(n, h, r, { lo: 500, hi: 4000 }),
  'whoosh-orta': (n, h, r) => whoosh(n, h, r, { lo: 350, hi: 2800 }),
  'whoosh-sekin': (n, h, r) => whoosh(n, h, r, { lo: 250, hi: 1800, q: 1.5 }),
  'whoosh-past': (n, h, r) => whoosh(n, h, r, { lo: 80, hi: 700, q: 1.1 }),
  'whoosh-baland': (n, h, r) => whoosh(n, h, r, { lo: 1200, hi: 7000 }),
  'whoosh-ikki': (n, h, r) => whoosh(n, h, r, { lo: 400, hi: 3000, twice: true }),
  surilish: (n, h, r) => whoosh(n, h, r, { lo: 600, hi: 2200, q: 0.7 }),
  'whoosh-shamol': (n, h, r) => whoosh(n, h, r, { lo: 200, hi: 1400, q: 3 }),
  'whoosh-metall': (n, h, r) => whoosh(n, h, r, { lo: 500, hi: 3000, metal: 0.6 }),
  'whoosh-teskari': (n, h, r) => whoosh(n, h, r, { lo: 300, hi: 3500, reverse: true }),
  swish: (n, h, r) => whoosh(n, h, r, { lo: 1500, hi: 6000, q: 0.9 }),

  'riser-qisqa': (n, h, r) => riser(n, h, r),
  'riser-uzun': (n, h, r) => riser(n, h, r, { tone: 0 }),
  tushish: (n, h, r) => riser(n, h, r, { down: true }),
  'hushtak-yuqori': (n, h) => mix(n, [glide(n, 500, 2400, { len: h, curve: 1.3 }), 0.8]),
  'hushtak-past': (n, h) => mix(n, [glide(n, 2400, 450, { start: h, len: n / SR - h, curve: 0.8 }), 0.8]),
  'riser-ton': (n, h, r) => riser(n, h, r, { tone: 110, noise: 0.6 }),
  'riser-pulsli': (n, h, r) => riser(n, h, r, { pulse: 4 }),
  downlifter: (n, h, r) => riser(n, h, r, { down: true }),
  'downlifter-ton': (n, h, r) => riser(n, h, r, { down: true, tone: 60, noise: 0.5 }),
  sorilish: (n, h, r) => whoosh(n, h, r, { lo: 150, hi: 3000, reverse: true, q: 0.9 }),

  boom: (n, h, r) => thump(n, h, r, { f0: 110, f1: 38, decay: 0.5, noise: 0.5, noiseDecay: 0.12, lp: 900 }),
  'boom-qisqa': (n, h, r) => thump(n, h, r, { f0: 120, f1: 42, decay: 0.18, noise: 0.4, noiseDecay: 0.05, lp: 1200 }),
  thud: (n, h, r) => thump(n, h, r, { f0: 160, f1: 60, decay: 0.08, noise: 0.4, noiseDecay: 0.02, lp: 900 }),
  'thud-yumshoq': (n, h, r) => thump(n, h, r, { f0: 130, f1: 70, decay: 0.07, noise: 0.15, noiseDecay: 0.02, lp: 600 }),
  yurak: (n, h, r) => mix(n, [thump(n, h, r, { f0: 80, f1: 45, decay: 0.09, noise: 0 })], [thump(n, h + 0.28, r, { f0: 75, f1: 42, decay: 0.08, noise: 0 }), 0.7], [thump(n, h + 0.9, r, { f0: 80, f1: 45, decay: 0.09, noise: 0 }), 0.9]),
  'impakt-kino': (n, h, r) => mix(n, [thump(n, h, r, { f0: 90, f1: 32, decay: 0.9, noise: 0.7, noiseDecay: 0.35, lp: 1500 })], [noiseBed(n, r, { fc: 180, kind: 'low', mod: (t) => (t >= h ? Math.exp(-(t - h) / 1.1) : 0) }), 1.2]),
  'impakt-metall': (n, h, r) => mix(n, [thump(n, h, r, { f0: 200, f1: 90, decay: 0.15, noise: 0.6, lp: 5000 })], [bell(n, h, 50, { dur: 1.4, ratio: 2.76, index: 4 }), 0.6], [bell(n, h, 57, { dur: 1.2, ratio: 5.4, index: 3 }), 0.3]),
  'boom-uzoq': (n, h, r) => thump(n, h, r, { f0: 70, f1: 30, decay: 0.9, noise: 0.6, noiseDecay: 0.5, lp: 300 }),
  baraban: (n, h, r) => mix(n, [thump(n, h, r, { f0: 200, f1: 110, decay: 0.22, noise: 0.5, noiseDecay: 0.06, lp: 3000 })]),
  qarsak: (n, h, r) => {
    const out = new Float32Array(n);
    for (let k = 0; k < 40; k++) {
      const at = h + r() * (n / SR - h - 0.3) * Math.pow(r(), 0.6);
      const c = tick(n, at, r, { fc: 1200 + r() * 800, decay: 0.012, gain: 0.5 + r() * 0.5 });
      const fade = Math.max(0.1, 1 - at / (n / SR));
      for (let i = 0; i < n; i++) out[i] += c[i] * fade;
    }
    return out;
  },
  'zarb-ikki': (n, h, r) => mix(n, [thump(n, h, r, { f0: 110, f1: 40, decay: 0.3, noise: 0.4, lp: 900 })], [thump(n, h + 0.55, r, { f0: 100, f1: 36, decay: 0.4, noise: 0.4, lp: 900 })]),

  pop: (n, h, r) => mix(n, [thump(n, h, r, { f0: 900, f1: 300, decay: 0.03, drop: 60, noise: 0.2, noiseDecay: 0.004, lp: 4000 })]),
  'pop-past': (n, h, r) => thump(n, h, r, { f0: 500, f1: 160, decay: 0.04, drop: 50, noise: 0.2, noiseDecay: 0.005, lp: 2500 }),
  pufak: (n, h) => glide(n, 300, 1400, { start: h, len: 0.08, curve: 0.6 }),
  boing: (n, h) => mix(n, [glide(n, 180, 520, { start: h, len: n / SR - h - 0.01, vibrato: 0.25, curve: 0.4 }), 0.8]),
  deflate: (n, h, r) => mix(n, [glide(n, 420, 160, { start: h, len: n / SR - h - 0.02, shape: 'saw', vibrato: 0.08 }), 0.35], [noiseBed(n, r, { fc: 1500, mod: (t) => (t > h ? Math.exp(-(t - h) / 0.6) : 0) }), 0.5]),
  'pop-yuqori': (n, h, r) => thump(n, h, r, { f0: 1500, f1: 600, decay: 0.02, drop: 80, noise: 0.2, noiseDecay: 0.003, lp: 6000 }),
  'pop-uchlik': (n, h, r) => mix(n, [thump(n, h, r, { f0: 800, f1: 300, decay: 0.03, drop: 60, noise: 0.2, lp: 4000 })], [thump(n, h + 0.16, r, { f0: 950, f1: 350, decay: 0.03, drop: 60, noise: 0.2, lp: 4000 })], [thump(n, h + 0.32, r, { f0: 1150, f1: 420, decay: 0.03, drop: 60, noise: 0.2, lp: 4000 })]),
  tomchi: (n, h) => mix(n, [glide(n, 700, 1900, { start: h, len: 0.06, curve: 0.5 })], [glide(n, 1200, 2600, { start: h + 0.07, len: 0.05 }), 0.3]),

  klik: (n, h, r) => tick(n, h, r, { fc: 4000, decay: 0.003 }),
  tugma: (n, h, r) => mix(n, [tick(n, h, r, { fc: 2500, decay: 0.004 })], [tick(n, h + 0.07, r, { fc: 3500, decay: 0.003 }), 0.6]),
  soat: (n, h, r) => {
    const out = new Float32Array(n);
    for (let k = 0; h + k * 0.5 < n / SR - 0.05; k++) {
      const c = tick(n, h + k * 0.5, r, { fc: k % 2 ? 2600 : 3400, decay: 0.006, tone: k % 2 ? 0 : 0 });
      for (let i = 0; i < n; i++) out[i] += c[i];
    }
    return out;
  },
  yozish: (n, h, r) => typing(n, h, r, 0.11),
  'yozish-tez': (n, h, r) => typing(n, h, r, 0.065),
  zip: (n, h, r) => {
    const out = new Float32Array(n);
    let at = 0.02;
    for (let k = 0; at < n / SR - 0.02; k++) {
      const c = tick(n, at, r, { fc: 2500 + 2000 * (at / (n / SR)), decay: 0.003, gain: swell(at, h, h, 0.15) + 0.3 });
      for (let i = 0; i < n; i++) out[i] += c[i];
      at += 0.012 + 0.006 * r();
    }
    return out;
  },
  kamera: (n, h, r) => mix(n, [tick(n, h, r, { fc: 2000, decay: 0.01 })], [noiseBed(n, r, { fc: 3000, mod: (t) => (t > h + 0.03 && t < h + 0.2 ? 0.4 * Math.exp(-(t - h - 0.03) / 0.08) : 0) })], [tick(n, h + 0.2, r, { fc: 1800, decay: 0.012 }), 0.8]),
  qogoz: (n, h, r) => noiseBed(n, r, { fc: (t) => 1500 + 2500 * r(), q: 0.6, mod: (t) => swell(t, h, h, 0.25) * (0.5 + 0.5 * Math.abs(Math.sin(TAU * 9 * t))), crackle: 0.002 }),
  telefon: (n, h) => {
    const out = new Float32Array(n);
    for (let i = 0; i < n; i++) {
      const t = i / SR - h;
      if (t < 0) continue;
      const on = t % 0.5 < 0.38 ? 1 : 0;
      out[i] = on * (Math.sin(TAU * 150 * t) * 0.7 + 0.3 * Math.sign(Math.sin(TAU * 150 * t))) * Math.min(1, (n / SR - h - t) / 0.05);
    }
    return out;
  },
  mishka: (n, h, r) => tick(n, h, r, { fc: 5000, decay: 0.002 }),
  qulf: (n, h, r) => mix(n, [tick(n, h, r, { fc: 1500, decay: 0.01 })], [thump(n, h + 0.005, r, { f0: 700, f1: 400, decay: 0.02, noise: 0.3 }), 0.6], [tick(n, h + 0.12, r, { fc: 2800, decay: 0.006 }), 0.7]),
  ochirgich: (n, h, r) => mix(n, [tick(n, h, r, { fc: 900, decay: 0.01 })], [tick(n, h + 0.03, r, { fc: 1600, decay: 0.02 }), 0.6]),
  sahifa: (n, h, r) => whoosh(n, h, r, { lo: 1500, hi: 5000, q: 0.5 }),

  sparkle: (n, h) => {
    const out = new Float32Array(n);
    const notes = [84, 88, 91, 96, 93, 98, 100];
    notes.forEach((note, k) => {
      const b = bell(n, h + k * 0.07, note, { dur: 0.6, ratio: 4.1, index: 1, gain: 0.5 });
      for (let i = 0; i < n; i++) out[i] += b[i];
    });
    return out;
  },
  ding: (n, h) => bell(n, h, 84, { dur: 0.88, ratio: 3.5, index: 1.5 }),
  'ding-past': (n, h) => bell(n, h, 72, { dur: 1.08, ratio: 3.5, index: 1.8 }),
  togri: (n, h) => mix(n, [bell(n, h, 76, { dur: 0.4, ratio: 2, index: 1 })], [bell(n, h + 0.15, 83, { dur: 0.5, ratio: 2, index: 1 })]),
  xato: (n, h) => mix(n, [tone(n, h, 196, 0.22, { shape: 'square', gain: 0.6 })], [tone(n, h + 0.25, 165, 0.32, { shape: 'square', gain: 0.6 })]),
  glitch: (n, h, r) => {
    const out = new Float32Array(n);
    let i = Math.round(h * SR);
    while (i < n) {
      const len = Math.round((0.01 + 0.05 * r()) * SR);
      const kind = Math.floor(r() * 3);
      const f = 200 + 3000 * r();
      for (let k = 0; k < len && i + k < n; k++) {
        const t = k / SR;
        out[i + k] = kind === 0 ? Math.sign(Math.sin(TAU * f * t)) * 0.5 : kind === 1 ? (r() * 2 - 1) * 0.7 : 0;
      }
      i += len;
    }
    return out;
  },
  muvaffaqiyat: (n, h) => {
    const out = new Float32Array(n);
    [[72, 0], [76, 0.12], [79, 0.24], [84, 0.36], [88, 0.36]].forEach(([note, at]) => {
      const b = bell(n, h + at, note, { dur: 1.3, ratio: 2, index: 0.8, gain: 0.5 });
      for (let i = 0; i < n; i++) out[i] += b[i];
    });
    return out;
  },
  daraja: (n, h) => {
    const out = new Float32Array(n);
    [60, 64, 67, 72, 76, 79].forEach((note, k) => {
      const at = (h * k) / 5;
      const b = bell(n, at, note + 12, { dur: k === 5 ? 0.3 : 0.25, ratio: 1, index: 0.5, gain: 0.5 });
      for (let i = 0; i < n; i++) out[i] += b[i];
    });
    return out;
  },
  buzzer: (n, h) => mix(n, [tone(n, h, 110, n / SR - h - 0.02, { shape: 'saw', gain: 0.5 })], [tone(n, h, 116, n / SR - h - 0.02, { shape: 'square', gain: 0.4 })]),
  xabar: (n, h) => mix(n, [bell(n, h, 81, { dur: 0.25, ratio: 1, index: 0.3 })], [bell(n, h + 0.12, 88, { dur: 0.35, ratio: 1, index: 0.3 })]),
  tanga: (n, h) => mix(n, [bell(n, h, 83, { dur: 0.08, ratio: 1, index: 0.2 })], [bell(n, h + 0.08, 88, { dur: 0.5, ratio: 1, index: 0.2 })]),
  ochildi: (n, h, r) => mix(n, [whoosh(n, h, r, { lo: 600, hi: 5000 }), 0.5], [bell(n, h, 79, { dur: 0.7, ratio: 2, index: 1, gain: 0.6 })], [bell(n, h + 0.08, 86, { dur: 0.6, ratio: 2, index: 1, gain: 0.5 })]),

  gichirlash: (n, h) => mix(n, [glide(n, 650, 900, { start: h * 0.2, len: n / SR - h * 0.2 - 0.05, shape: 'saw', vibrato: 0.04, curve: 2 }), 0.4]),
  'gichirlash-uzun': (n, h) => mix(n, [glide(n, 420, 780, { start: h * 0.3, len: n / SR - h * 0.3 - 0.1, shape: 'saw', vibrato: 0.06, curve: 1.5 }), 0.4]),
  qadam: (n, h, r) => {
    const out = new Float32Array(n);
    for (let k = 0; h + k * 0.48 < n / SR - 0.1; k++) {
      const c = thump(n, h + k * 0.48, r, { f0: 140, f1: 70, decay: 0.04, noise: 0.6, noiseDecay: 0.03, lp: 1500 });
      for (let i = 0; i < n; i++) out[i] += c[i];
    }
    return out;
  },
  guvullash: (n, h, r) => mix(n, [tone(n, 0, 55, n / SR, { gain: 0.5 })], [noiseBed(n, r, { fc: 120, kind: 'low', mod: (t) => 0.7 + 0.3 * Math.sin(TAU * 0.3 * t) }), 2]),
  shamol: (n, h, r) => noiseBed(n, r, { fc: (t) => 500 + 400 * Math.sin(TAU * 0.25 * t) + 200 * Math.sin(TAU * 0.61 * t), q: 2, mod: (t) => 0.6 + 0.4 * Math.sin(TAU * 0.18 * t) }),
  chiyillash: (n, h) => mix(n, [tone(n, h, 3200, 0.06, { gain: 0.5 })], [tone(n, h + 0.1, 3600, 0.05, { gain: 0.4 })], [tone(n, h + 0.18, 3400, 0.07, { gain: 0.5 })]),
  jiringlash: (n, h) => {
    const out = new Float32Array(n);
    for (let k = 0; k < 14; k++) {
      const b = bell(n, h + k * 0.05, k % 2 ? 96 : 100, { dur: 0.4, ratio: 2.4, index: 1, gain: 0.35 });
      for (let i = 0; i < n; i++) out[i] += b[i];
    }
    return out;
  },
  yumalash: (n, h, r) => noiseBed(n, r, { fc: 200, kind: 'low', q: 1.5, mod: (t) => swell(t, h, h, 1) * (0.6 + 0.4 * Math.sin(TAU * 7 * t)) }),
  nafas: (n, h, r) => noiseBed(n, r, { fc: 1800, q: 0.6, mod: (t) => swell(t, h + 0.2, h + 0.2, 0.35) }),
  qalam: (n, h, r) => noiseBed(n, r, { fc: 4000, q: 1.2, mod: (t) => (t > h * 0.5 ? Math.abs(Math.sin(TAU * 3.5 * t)) : 0), crackle: 0.001 }),
  yomgir: (n, h, r) => {
    const bed = noiseBed(n, r, { fc: 3000, q: 0.5 });
    for (let i = 0; i < n; i++) if (r() < 0.0015) bed[i] += (r() * 2 - 1) * 4;
    return bed;
  },
  olov: (n, h, r) => mix(n, [noiseBed(n, r, { fc: 300, kind: 'low', mod: (t) => 0.6 + 0.4 * Math.sin(TAU * 0.7 * t) }), 1.5], [noiseBed(n, r, { fc: 4000, q: 3, crackle: 0.0008 }), 0.2]),
  'suv-oqim': (n, h, r) => noiseBed(n, r, { fc: (t) => 900 + 500 * Math.sin(TAU * 1.3 * t) * Math.sin(TAU * 0.37 * t), q: 3 }),
  'tiktak-tez': (n, h, r) => {
    const out = new Float32Array(n);
    for (let k = 0; h + k * 0.25 < n / SR - 0.05; k++) {
      const c = tick(n, h + k * 0.25, r, { fc: k % 2 ? 2400 : 3600, decay: 0.004 });
      for (let i = 0; i < n; i++) out[i] += c[i];
    }
    return out;
  },
  elektr: (n, h, r) => mix(n, [tone(n, 0, 100, n / SR, { shape: 'saw', gain: 0.3 })], [tone(n, 0, 50, n / SR, { gain: 0.4 })], [noiseBed(n, r, { fc: 5000, q: 2, crackle: 0.0005 }), 0.2]),

  'slayd-yuqori': (n, h) => glide(n, 300, 1800, { start: 0.01, len: h, vibrato: 0.02 }),
  'slayd-past': (n, h) => glide(n, 1800, 300, { start: 0.01, len: h, vibrato: 0.02 }),
  yiqilish: (n, h, r) => mix(n, [glide(n, 1600, 200, { start: 0.02, len: h - 0.02, vibrato: 0.02 }), 0.6], [thump(n, h, r, { f0: 150, f1: 55, decay: 0.06, noise: 0.6, noiseDecay: 0.03, lp: 1500 })]),
  bonk: (n, h, r) => mix(n, [thump(n, h, r, { f0: 520, f1: 380, decay: 0.08, drop: 30, noise: 0.3, noiseDecay: 0.005, lp: 5000 })], [bell(n, h, 79, { dur: 0.25, ratio: 2.1, index: 2, gain: 0.3 })]),
  rezina: (n, h) => mix(n, [glide(n, 900, 1300, { start: h, len: 0.15, shape: 'square', vibrato: 0.1 }), 0.5], [glide(n, 1300, 800, { start: h + 0.16, len: 0.2, shape: 'square', vibrato: 0.1 }), 0.5]),
  'wah-wah': (n, h) => {
    const out = new Float32Array(n);
    const f = svf(2);
    // Four sagging trombone notes; the last, longest one lands on the hit.
    const notes = [[58, 0.2, 0.45], [57, 0.7, 0.45], [56, 1.2, 0.45], [55, h, n / SR - h - 0.005]];
    let ph = 0;
    for (let i = 0; i < n; i++) {
      const t = i / SR;
      const cur = notes.find(([, at, len]) => t >= at && t < at + len);
      if (!cur) {
        f(0, 300);
        continue;
      }
      const [note, at, len] = cur;
      const lt = t - at;
      ph += (TAU * midi(note) * (1 + 0.02 * Math.sin(TAU * 5 * lt) * (note === 55 ? 2 : 0.5))) / SR;
      const saw = 2 * ((ph / TAU) % 1) - 1;
      const env = Math.min(1, lt / 0.03) * Math.min(1, (len - lt) / 0.04);
      out[i] = f(saw, 400 + 1400 * Math.sin(Math.PI * Math.min(1, lt / len)), 'low') * env;
    }
    return out;
  },

  skaner: (n, h, r) => mix(n, [glide(n, 900, 1800, { start: h, len: (n / SR - h) / 2, shape: 'saw' }), 0.25], [glide(n, 1800, 900, { start: h + (n / SR - h) / 2, len: (n / SR - h) / 2 - 0.01, shape: 'saw' }), 0.25], [noiseBed(n, r, { fc: 6000, q: 2 }), 0.15]),
  'ortga-sanash': (n, h) => mix(n, [tone(n, h - 3, 880, 0.15, { gain: 0.6 })], [tone(n, h - 2, 880, 0.15, { gain: 0.6 })], [tone(n, h - 1, 880, 0.15, { gain: 0.6 })], [tone(n, h, 1760, 0.15, { gain: 0.7 })]),
  'raqamli-xato': (n, h, r) => recipes.glitch(n, h, r),
  yuklash: (n, h) => {
    const out = new Float32Array(n);
    const steps = 10;
    for (let k = 0; k < steps; k++) {
      const b = tone(n, (h * k) / steps, 440 * Math.pow(2, k / 8), 0.08, { shape: 'square', gain: 0.3 });
      for (let i = 0; i < n; i++) out[i] += b[i];
    }
    const fin = bell(n, h, 88, { dur: 0.05, ratio: 1, index: 0.2, gain: 0.5 });
    for (let i = 0; i < n; i++) out[i] += fin[i];
    return out;
  },
};

function typing(n, h, r, gap) {
  const out = new Float32Array(n);
  let at = h;
  while (at < n / SR - 0.06) {
    const c = tick(n, at, r, { fc: 1800 + 1800 * r(), decay: 0.005, gain: 0.6 + 0.4 * r() });
    for (let i = 0; i < n; i++) out[i] += c[i];
    at += gap * (0.6 + 0.8 * r());
  }
  return out;
}

// Peak at -1 dBFS, 5 ms fades at both ends unless the sound starts on its hit.
function finish(buf, hitSample) {
  let peak = 0;
  for (const x of buf) peak = Math.max(peak, Math.abs(x));
  const g = peak > 0 ? 0.891 / peak : 0;
  const fade = Math.round(0.005 * SR);
  for (let i = 0; i < buf.length; i++) {
    let w = 1;
    if (i < fade && hitSample > fade) w = i / fade;
    if (buf.length - 1 - i < fade) w = Math.min(w, (buf.length - 1 - i) / fade);
    buf[i] *= g * w;
  }
  return buf;
}

function wavBytes(buf) {
  const out = Buffer.alloc(44 + buf.length * 2);
  out.write('RIFF', 0, 'ascii');
  out.writeUInt32LE(36 + buf.length * 2, 4);
  out.write('WAVEfmt ', 8, 'ascii');
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);
  out.writeUInt16LE(1, 22);
  out.writeUInt32LE(SR, 24);
  out.writeUInt32LE(SR * 2, 28);
  out.writeUInt16LE(2, 32);
  out.writeUInt16LE(16, 34);
  out.write('data', 36, 'ascii');
  out.writeUInt32LE(buf.length * 2, 40);
  for (let i = 0; i < buf.length; i++) out.writeInt16LE(Math.round(clamp(buf[i], -1, 1) * 32767), 44 + i * 2);
  return out;
}

export function synthesise(row) {
  const recipe = recipes[row.id];
  if (!recipe) throw new Error(`no recipe for ${row.id}`);
  const n = Math.max(1, Math.round((row.uzunlik / 1000) * SR));
  const buf = recipe(n, row.zarba / 1000, rng(row.id));
  return wavBytes(finish(buf, Math.round((row.zarba / 1000) * SR)));
}

const isMain = process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1];
if (isMain) {
  const outDir = process.argv[2];
  if (!outDir) {
    console.error('usage: sfx-yasash.mjs <output folder>');
    process.exit(2);
  }
  const rows = readCatalogue();
  if (rows.length !== 90) throw new Error(`expected 90 catalogue rows, read ${rows.length}`);
  mkdirSync(join(outDir, 'sfx'), { recursive: true });
  for (const row of rows) writeFileSync(join(outDir, 'sfx', `${row.id}.wav`), synthesise(row));
}
