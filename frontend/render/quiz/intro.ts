// The quiz title screen's look: starred title words, the seeded palette, background and word motion,
// and the picture cards under the title with their reveal.
import { fnv1a } from '../../project/tasodif';
import { clamp01 } from './yordamchi';

export interface StarredWord {
  soz: string;
  urgu: boolean;
}

/** Words with their emphasis; "*" switches emphasis. Without any star, the longest word of three or more is emphasised. */
export function parseStarredWords(matn: string): StarredWord[] {
  const out: StarredWord[] = [];
  let urgu = false;
  matn.split('*').forEach((qism, i) => {
    if (i > 0) urgu = !urgu;
    const boshBlank = /^\s/.test(qism);
    qism.split(/\s+/).forEach((soz, j) => {
      if (soz === '') return;
      const yopishgan = j === 0 && !boshBlank && out.length > 0 && !/[\p{L}\p{N}]/u.test(soz);
      if (yopishgan) out[out.length - 1]!.soz += soz;
      else out.push({ soz, urgu });
    });
  });
  if (out.length > 2 && !out.some((w) => w.urgu)) {
    const harflar = (s: string) => [...s].filter((c) => /\p{L}/u.test(c)).length;
    let eng = 0;
    out.forEach((w, i) => {
      if (harflar(w.soz) > harflar(out[eng]!.soz)) eng = i;
    });
    out[eng]!.urgu = true;
  }
  return out;
}

export interface QuizPalette {
  id: string;
  fonA: string;
  fonB: string;
  naqsh: string;
  kontur: string;
  urgu: string;
  matn: string;
}

export const quizPalettes: readonly QuizPalette[] = [
  { id: 'binafsha', fonA: '#7b3cff', fonB: '#2a0b6e', naqsh: 'rgba(255, 255, 255, 0.1)', kontur: '#1a0640', urgu: '#ffd43b', matn: '#ffffff' },
  { id: 'kok', fonA: '#2f8cff', fonB: '#0a2a6b', naqsh: 'rgba(255, 255, 255, 0.1)', kontur: '#071a45', urgu: '#ffcc29', matn: '#ffffff' },
  { id: 'firuza', fonA: '#19c3b5', fonB: '#064c52', naqsh: 'rgba(255, 255, 255, 0.12)', kontur: '#033033', urgu: '#ffe066', matn: '#ffffff' },
  { id: 'olov', fonA: '#ff7a1a', fonB: '#8a1c00', naqsh: 'rgba(255, 240, 200, 0.14)', kontur: '#4a0d00', urgu: '#fff35c', matn: '#ffffff' },
  { id: 'pushti', fonA: '#ff5fa8', fonB: '#7a0f4a', naqsh: 'rgba(255, 255, 255, 0.12)', kontur: '#4a0630', urgu: '#fff06b', matn: '#ffffff' },
  { id: 'yashil', fonA: '#3ccf5a', fonB: '#0d5a22', naqsh: 'rgba(255, 255, 255, 0.12)', kontur: '#063314', urgu: '#ffe14d', matn: '#ffffff' },
  { id: 'qizil', fonA: '#f03a3a', fonB: '#6e0a14', naqsh: 'rgba(255, 255, 255, 0.1)', kontur: '#40050b', urgu: '#ffd23f', matn: '#ffffff' },
  { id: 'tun', fonA: '#26305c', fonB: '#070a1c', naqsh: 'rgba(150, 190, 255, 0.12)', kontur: '#02040e', urgu: '#5ce1ff', matn: '#ffffff' },
  { id: 'shafaq', fonA: '#ff9a5a', fonB: '#6b2a7a', naqsh: 'rgba(255, 255, 255, 0.12)', kontur: '#3a0f45', urgu: '#fff1a8', matn: '#ffffff' },
  { id: 'yalpiz', fonA: '#7df0c8', fonB: '#1a7a6a', naqsh: 'rgba(255, 255, 255, 0.16)', kontur: '#0b3d35', urgu: '#ff5f7a', matn: '#ffffff' },
];

export const quizBackgroundKinds = ['nur', 'nuqta', 'tolqin', 'chiziq', 'doira', 'katak'] as const;
export const quizAnswerAnimations = ['sakrash', 'tushish', 'sirpanish', 'kattalashish', 'tebranish'] as const;

export interface IntroLook {
  palitra: string;
  naqsh: string;
  harakat: string;
}

/** The intro's palette, pattern and word motion picked by the seed. */
export function quizIntroLook(seed: string): IntroLook {
  const h = fnv1a(`intro:${seed}`);
  return {
    palitra: quizPalettes[h % 10]!.id,
    naqsh: quizBackgroundKinds[Math.floor(h / 16) % 6]!,
    harakat: quizAnswerAnimations[Math.floor(h / 256) % 5]!,
  };
}

export function quizPaletteOf(id: unknown): QuizPalette {
  return quizPalettes.find((p) => p.id === id) ?? quizPalettes[0]!;
}

export function quizBackgroundKind(id: unknown): string {
  return typeof id === 'string' && id !== '' ? id : 'nur';
}

export function quizAnswerAnimation(id: unknown): string {
  return typeof id === 'string' && id !== '' ? id : 'sakrash';
}

export interface IntroCard {
  /** Centre and side in frame fractions; the tilt in degrees. */
  cx: number;
  cy: number;
  eni: number;
  boyi: number;
  burilish: number;
}

const sizes = { keng: [0.4, 0.33, 0.28, 0.22], tik: [0.32, 0.28, 0.24, 0.195] };

/** Up to four picture cards in a row at 0.72 H, each with a seeded jitter and an alternating tilt. */
export function quizCardLayout(count: number, seed: string, W: number, H: number): IntroCard[] {
  const n = Math.max(0, Math.min(4, Math.floor(count)));
  if (n === 0) return [];
  const tik = H > W;
  const side = (tik ? sizes.tik : sizes.keng)[n - 1]! * W;
  const gap = (tik ? 0.035 : 0.03) * W;
  const total = n * side + (n - 1) * gap;
  const bits = fnv1a(`karta:${seed}`);
  return Array.from({ length: n }, (_, i) => {
    const b = bits >>> (i * 5);
    const tilt = (1.5 + (b % 3)) * (i % 2 === 0 ? -1 : 1);
    const cx = (W - total) / 2 + side / 2 + i * (side + gap);
    const cy = 0.72 * H + ((b % 5) - 2) * 0.006 * H;
    return { cx: cx / W, cy: cy / H, eni: side / W, boyi: side / H, burilish: tilt };
  });
}

export interface RevealState {
  /** Growth 0..1 (0: hidden). */
  osish: number;
  /** Opacity of the white cover over the picture. */
  qopqoq: number;
}

export function quizRevealState(i: number, t: number | undefined): RevealState {
  if (t === undefined) return { osish: 1, qopqoq: 0 };
  const bosh = 900 + 170 * i;
  if (t < bosh) return { osish: 0, qopqoq: 1 };
  const osish = clamp01((t - bosh) / 220);
  return { osish, qopqoq: 1 - clamp01((t - bosh - 220) / 260) };
}
