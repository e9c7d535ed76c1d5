import type { ElementGirdisi, ElementTanlovi, ShaklElementi } from '../../elementTurlari';
import type { Kontekst } from '../../kompozitor/asos';
import { uiText } from '../../../matnlar/index.ts';
import { quizThemeOf, quizThemeSetting, selectSettingValue } from '../../quiz/mavzular';
import { strokeDiagonalStripes } from '../../quiz/yordamchi';

export const NAQSHLAR = ['nur', 'pufak', 'chiziq', 'nuqta', 'tolqin', 'katak'] as const;

export const NAQSH_TANLOVI: ElementTanlovi = {
  kalit: 'naqsh',
  nom: uiText('qzg.naqsh'),
  variantlar: NAQSHLAR.map((id) => ({ id, nom: uiText(`qzg.naqsh.${id}`) })),
};

function hash(k: number, j: number): number {
  const v = Math.sin(127.1 * k + 311.7 * j) * 43758.5453;
  return v - Math.floor(v);
}

function pattern(ctx: Kontekst, naqsh: string, W: number, H: number, s: number): void {
  const o = Math.min(W, H);
  switch (naqsh) {
    case 'nur': {
      const r = Math.hypot(W, H);
      for (let k = 0; k < 16; k++) {
        const a = 0.12 * s + (2 * Math.PI * k) / 16;
        ctx.beginPath();
        ctx.moveTo(W / 2, H / 2);
        ctx.arc(W / 2, H / 2, r, a, a + (0.9 * Math.PI) / 16);
        ctx.closePath();
        ctx.fill();
      }
      return;
    }
    case 'pufak':
      for (let k = 0; k < 26; k++) {
        const r = o * (0.02 + 0.07 * hash(k, 1));
        const v = 0.02 + 0.05 * hash(k, 2);
        const y = H + r - ((hash(k, 3) + s * v) % 1) * (H + 2 * r);
        const x = hash(k, 4) * W + Math.sin(0.6 * s + k) * 0.02 * o;
        ctx.beginPath();
        ctx.arc(x, y, r, 0, 2 * Math.PI);
        ctx.fill();
      }
      return;
    case 'chiziq': {
      const t = 0.09 * o;
      strokeDiagonalStripes(ctx, W, H, t, 0.45 * t, (0.05 * o * s) % (2 * t));
      return;
    }
    case 'nuqta': {
      const t = 0.06 * o;
      for (let y = t / 2; y < H; y += t) {
        for (let x = t / 2; x < W; x += t) {
          const r = Math.max(0.5, t * (0.1 + 0.08 * Math.sin(1.6 * s - (x + y) / (0.25 * o))));
          ctx.beginPath();
          ctx.arc(x, y, r, 0, 2 * Math.PI);
          ctx.fill();
        }
      }
      return;
    }
    case 'tolqin':
      ctx.lineWidth = 0.012 * o;
      for (let k = 0; k < 7; k++) {
        const y0 = H * (0.2 + 0.1 * k);
        ctx.beginPath();
        for (let i = 0; i <= 60; i++) {
          const x = (W * i) / 60;
          const y = y0 + Math.sin(x / (0.18 * o) + s * (0.8 + 0.1 * k) + k) * 0.03 * o;
          if (i === 0) ctx.moveTo(x, y);
          else ctx.lineTo(x, y);
        }
        ctx.stroke();
      }
      return;
    default: {
      const t = 0.12 * o;
      const d = (0.03 * o * s) % (2 * t);
      for (let y = -2 * t + d; y < H; y += t) {
        for (let x = -2 * t + d; x < W; x += t) {
          const i = Math.round((x - d) / t) + Math.round((y - d) / t);
          if (i % 2 === 0) ctx.fillRect(x, y, t, t);
        }
      }
    }
  }
}

/** The quiz background: the theme's radial gradient and a slowly moving pattern. */
export function drawQuizBackground(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama'>): void {
  const { eni: W, boyi: H } = g;
  const theme = quizThemeOf(g.sozlama);
  const s = (g.vaqt ?? 0) / 1000;
  ctx.save();
  const grad = ctx.createRadialGradient(0.5 * W, 0.42 * H, 0, 0.5 * W, 0.5 * H, 0.62 * Math.hypot(W, H));
  grad.addColorStop(0, theme.fonA);
  grad.addColorStop(1, theme.fonB);
  ctx.fillStyle = grad;
  ctx.fillRect(0, 0, W, H);
  ctx.fillStyle = theme.naqsh;
  ctx.strokeStyle = theme.naqsh;
  pattern(ctx, selectSettingValue(g.sozlama, NAQSH_TANLOVI), W, H, s);
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'quiz-fon',
  tur: 'shakl',
  guruh: 'quiz',
  nom: uiText('qzg.fon'),
  tartib: 103,
  rang: '#1b2a8a',
  sozlamalar: [],
  tanlovlar: [NAQSH_TANLOVI, quizThemeSetting],
  quti: (_ctx, g) => ({ x: 0, y: 0, eni: g.eni, boyi: g.boyi }),
  chiz: (ctx, g) => drawQuizBackground(ctx, g),
};

export default shakl;
