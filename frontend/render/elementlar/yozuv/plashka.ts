import type { ElementGirdisi, MatnQolipi, Quti, YozuvElementi } from '../../elementTurlari';
import type { VisualStyle } from '../../../project/turlar';
import { uiText } from '../../../matnlar/index.ts';
import { roundedRectPath, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { highlighterStroke, strokeStyled } from '../../kompozitor/chizgi';
import { canvasFont, readTextSetting, textFontOf } from '../../kompozitor/matn';
import { adaptApostrophes } from '../../shriftlar';
import { resolveProjectStyle, styleAnimationState } from '../../kompozitor/uslub';

/** Plate kinds: a name, a place (with a pin) or a date (with a calendar). */
export const PLASHKA_TURLARI = ['ism', 'joy', 'sana'] as const;

const qolip: MatnQolipi = { vazn: 700, boyi: 0.05, eni: 0.056, past: 0.87, pastTor: 0.74, kenglik: 0.62 };

interface Qator {
  matn: string;
  hajm: number;
  shrift: string;
  y: number;
  eni: number;
}

interface Plashka {
  a: number;
  u: number;
  qatorlar: Qator[];
  quti: Quti;
  /** Where the first line's text starts (after the bar and the icon room). */
  matnX: number;
  ikonka: number;
  tur: string;
  uslub: VisualStyle | null;
}

function plate(ctx: MatnOlchagich, g: ElementGirdisi): Plashka {
  const { eni: W, boyi: H, sozlama } = g;
  const uslub = resolveProjectStyle(sozlama);
  const yangilik = uslub?.asos === 'yangiliklar';
  const a = Math.round(Math.min(H * qolip.boyi, W * qolip.eni) * (readTextSetting(sozlama, 'olcham') ?? 1));
  const b = readTextSetting(sozlama, 'balandlik');
  const oxirgi = b === undefined ? H * (H > W ? qolip.pastTor! : qolip.past) : H * (1 - b);
  const font = textFontOf(sozlama);
  const matn = font ? adaptApostrophes(g.matn, font) : g.matn;
  let satrlar = matn.split(/\r\n|\r|\n/).map((s) => s.trim()).filter((s) => s !== '');
  if (satrlar.length === 0) satrlar = [''];
  if (yangilik) satrlar = satrlar.map((s) => s.toLocaleUpperCase('uz'));
  const u = 0.45 * a;
  const qadam = yangilik ? 1.9 : 1.35;
  const tur = typeof sozlama.plashka === 'string' && (PLASHKA_TURLARI as readonly string[]).includes(sozlama.plashka) ? sozlama.plashka : 'ism';
  const ikonka = tur === 'ism' ? 0 : 1.05 * a;
  const qatorlar: Qator[] = satrlar.map((s, i) => {
    const hajm = i === 0 ? a : Math.round(0.62 * a);
    const shrift = canvasFont(font, i === 0 ? qolip.vazn : 500, hajm);
    ctx.font = shrift;
    return { matn: s, hajm, shrift, y: 0, eni: ctx.measureText(s).width };
  });
  // Stacked upwards from the last baseline, each line its own step above the next.
  let y = oxirgi - u;
  for (let i = qatorlar.length - 1; i >= 0; i--) {
    qatorlar[i].y = y;
    y -= qadam * qatorlar[i].hajm;
  }
  const bar = uslub ? 0 : 0.25 * a;
  const eng = Math.max(...qatorlar.map((q, i) => q.eni + (i === 0 ? ikonka : 0)));
  const x = W * (H > W ? 0.07 : 0.055);
  const tepa = qatorlar[0].y - 0.9 * a - u;
  return {
    a, u, qatorlar, ikonka, tur, uslub,
    matnX: x + bar + u,
    quti: { x, y: tepa, eni: eng + 2 * u + bar, boyi: oxirgi - tepa },
  };
}

function pin(ctx: Kontekst, x: number, y: number, a: number, rang: string): void {
  const r = 0.26 * a;
  const cx = x + 0.4 * a;
  const cy = y - 0.5 * a;
  ctx.save();
  ctx.fillStyle = rang;
  ctx.beginPath();
  ctx.arc(cx, cy, r, Math.PI * 0.85, Math.PI * 0.15);
  ctx.lineTo(cx, y + 0.02 * a);
  ctx.closePath();
  ctx.fill();
  ctx.globalCompositeOperation = 'destination-out';
  ctx.beginPath();
  ctx.arc(cx, cy, 0.1 * a, 0, 2 * Math.PI);
  ctx.fill();
  ctx.restore();
}

function calendar(ctx: Kontekst, x: number, y: number, a: number, rang: string): void {
  const [x0, y0, w, h] = [x + 0.1 * a, y - 0.78 * a, 0.62 * a, 0.74 * a];
  ctx.save();
  ctx.strokeStyle = rang;
  ctx.fillStyle = rang;
  ctx.lineWidth = 0.07 * a;
  roundedRectPath(ctx, x0, y0, w, h, 0.08 * a);
  ctx.stroke();
  ctx.fillRect(x0, y0, w, 0.2 * a);
  for (const [dx, dy] of [[0.14, 0.34], [0.31, 0.34], [0.48, 0.34], [0.14, 0.52], [0.31, 0.52]]) {
    ctx.fillRect(x0 + dx * a - 0.05 * a, y0 + dy * a, 0.1 * a, 0.1 * a);
  }
  ctx.restore();
}

/** The plate behind the lines in the style's look. */
function drawPlate(ctx: Kontekst, p: Plashka, rang: string | null): void {
  const { a, quti: q, uslub } = p;
  const asos = uslub?.asos;
  ctx.save();
  switch (asos) {
    case undefined:
      roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.18 * a);
      ctx.fillStyle = 'rgba(0, 0, 0, 0.7)';
      ctx.fill();
      ctx.clip();
      ctx.fillStyle = rang ?? '#ffd83d';
      ctx.fillRect(q.x, q.y, 0.14 * a, q.boyi);
      break;
    case 'tarix':
      ctx.save();
      ctx.shadowColor = 'rgba(0, 0, 0, 0.35)';
      ctx.shadowBlur = 0.3 * a;
      ctx.shadowOffsetY = 0.08 * a;
      ctx.fillStyle = '#efe2c2';
      ctx.fillRect(q.x, q.y, q.eni, q.boyi);
      ctx.restore();
      ctx.strokeStyle = uslub!.rang;
      for (const [qalin, ichkari] of [[0.05, 0.12], [0.02, 0.2]]) {
        ctx.lineWidth = qalin * a;
        ctx.strokeRect(q.x + ichkari * a, q.y + ichkari * a, q.eni - 2 * ichkari * a, q.boyi - 2 * ichkari * a);
      }
      break;
    case 'doska': {
      roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.12 * a);
      ctx.fillStyle = 'rgba(36, 51, 43, 0.93)';
      ctx.fill();
      const [x1, y1, x2, y2] = [q.x + 0.1 * a, q.y + 0.1 * a, q.x + q.eni - 0.1 * a, q.y + q.boyi - 0.1 * a];
      strokeStyled(ctx, [[x1, y1], [x2, y1], [x2, y2], [x1, y2], [x1, y1]], 'bor', uslub!.rang, 0.06 * a);
      break;
    }
    case 'yangiliklar': {
      const [birinchi, ...qolgan] = p.qatorlar;
      ctx.fillStyle = '#ffffff';
      ctx.fillRect(q.x, q.y, q.eni, q.boyi);
      ctx.fillStyle = uslub!.rang;
      const bandPast = qolgan.length > 0 ? birinchi.y + 0.45 * a : q.y + q.boyi;
      ctx.fillRect(q.x, q.y, q.eni, bandPast - q.y);
      ctx.fillStyle = '#ffffff';
      ctx.fillRect(q.x, q.y, 0.14 * a, q.boyi);
      break;
    }
    case 'qorakino':
      ctx.fillStyle = 'rgba(0, 0, 0, 0.82)';
      ctx.fillRect(q.x, q.y, q.eni, q.boyi);
      ctx.fillStyle = uslub!.rang;
      ctx.fillRect(q.x + 0.2 * a, q.y + 0.14 * a, q.eni - 0.4 * a, Math.max(1, 0.03 * a));
      ctx.fillRect(q.x + 0.2 * a, q.y + q.boyi - 0.17 * a, q.eni - 0.4 * a, Math.max(1, 0.03 * a));
      break;
    case 'marker':
      p.qatorlar.forEach((qator, i) => {
        const x = (i === 0 ? p.matnX + p.ikonka : p.matnX) - 0.15 * qator.hajm;
        highlighterStroke(ctx, x, qator.y - 0.3 * qator.hajm, qator.eni + 0.3 * qator.hajm, 0.8 * qator.hajm, uslub!.urgu);
      });
      break;
  }
  ctx.restore();
}

/** First-line and other-line text colours, and the icon colour, by the style's look. */
function colours(uslub: VisualStyle | null, rang: string | null): [string, string, string] {
  if (uslub === null) return [rang ?? '#ffffff', '#d0d4da', rang ?? '#ffd83d'];
  switch (uslub.asos) {
    case 'yangiliklar': return [rang ?? '#ffffff', '#111111', '#ffffff'];
    case 'qorakino': return [rang ?? uslub.rang, '#bdbdbd', uslub.urgu];
    case 'marker': return [rang ?? uslub.rang, uslub.rang, '#111111'];
    default: return [rang ?? uslub.rang, uslub.urgu, uslub.urgu];
  }
}

const yozuv: YozuvElementi = {
  id: 'plashka',
  tur: 'yozuv',
  nom: 'Plashka',
  tartib: 5,
  qolip,
  kalitlar: ['olcham', 'balandlik'],
  chegarasiz: true,
  tanlovlar: [{ kalit: 'plashka', nom: uiText('plashka.tur'), variantlar: PLASHKA_TURLARI.map((id) => ({ id, nom: uiText(`plashka.${id}`) })) }],
  quti: (ctx, g) => plate(ctx, g).quti,
  // A style fades and scales the plate about its left middle and, while drawing on, uncovers it from the left.
  chiz: (ctx, g) => {
    const p = plate(ctx, g);
    const anim = p.uslub ? styleAnimationState(p.uslub.animatsiya, g.vaqt) : { chiz: 1, alfa: 1, olcham: 1 };
    const [birinchiRang, boshqaRang, ikonkaRang] = colours(p.uslub, g.rang);
    const { quti: q, a } = p;
    ctx.save();
    ctx.globalAlpha *= anim.alfa;
    ctx.translate(q.x, q.y + q.boyi / 2);
    ctx.scale(anim.olcham, anim.olcham);
    ctx.translate(-q.x, -(q.y + q.boyi / 2));
    if (anim.chiz < 1) {
      ctx.beginPath();
      ctx.rect(q.x - a, q.y - a, (q.eni + a) * anim.chiz + a, q.boyi + 2 * a);
      ctx.clip();
    }
    drawPlate(ctx, p, g.rang);
    if (p.tur === 'joy') pin(ctx, p.matnX, p.qatorlar[0].y, a, ikonkaRang);
    if (p.tur === 'sana') calendar(ctx, p.matnX, p.qatorlar[0].y, a, ikonkaRang);
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    p.qatorlar.forEach((qator, i) => {
      ctx.font = qator.shrift;
      ctx.fillStyle = i === 0 ? birinchiRang : boshqaRang;
      ctx.fillText(qator.matn, i === 0 ? p.matnX + p.ikonka : p.matnX, qator.y);
    });
    ctx.restore();
  },
};

export default yozuv;
