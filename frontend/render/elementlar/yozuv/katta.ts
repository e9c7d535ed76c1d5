import type { ElementGirdisi, MatnQolipi, YozuvElementi } from '../../elementTurlari';
import type { VisualStyle } from '../../../project/turlar';
import { roundedRectPath, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { highlighterStroke, partialPolyline, strokeStyled } from '../../kompozitor/chizgi';
import { drawTextBackground, drawTextLines, growBox, layoutTextElement, outlineFactor, readTextColors, type TextLayout } from '../../kompozitor/matn';
import { resolveProjectStyle, styleAnimationState } from '../../kompozitor/uslub';

const qolip: MatnQolipi = { vazn: 900, boyi: 0.085, eni: 0.095, past: 0.9, pastTor: 0.72, kenglik: 0.9 };

const board = 'rgba(36, 51, 43, 0.93)';

/** The news look sets the text in capitals. */
function layout(ctx: MatnOlchagich, g: ElementGirdisi, uslub: VisualStyle | null): TextLayout {
  const katta = uslub?.asos === 'yangiliklar' ? { ...g, sozlama: { ...g.sozlama, kattaHarf: 1 } } : g;
  return layoutTextElement(ctx, katta, qolip);
}

function lineWidths(ctx: Kontekst, l: TextLayout): number[] {
  ctx.font = l.shrift;
  return l.qatorlar.map((q) => ctx.measureText(q).width);
}

function drawStyled(ctx: Kontekst, g: ElementGirdisi, uslub: VisualStyle): void {
  const l = layout(ctx, g, uslub);
  const a = l.hajm;
  const W = g.eni;
  const anim = styleAnimationState(uslub.animatsiya, g.vaqt);
  const eni = lineWidths(ctx, l);
  const eng = Math.max(0, ...eni);
  const oz = readTextColors(g.sozlama).matn ?? g.rang;
  const { x: bx, y: by, eni: be, boyi: bb } = l.quti;
  ctx.save();
  ctx.globalAlpha *= anim.alfa;
  ctx.translate(bx + be / 2, by + bb / 2);
  ctx.scale(anim.olcham, anim.olcham);
  ctx.translate(-(bx + be / 2), -(by + bb / 2));
  switch (uslub.asos) {
    case 'yangiliklar':
      ctx.fillStyle = uslub.rang;
      l.qatorlar.forEach((_, i) => {
        const y = l.y0 + i * l.oraliq;
        ctx.fillRect(W / 2 - eni[i] / 2 - 0.3 * a, y - 0.92 * a, (eni[i] + 0.6 * a) * anim.chiz, 1.12 * a);
      });
      drawTextLines(ctx, l, W, oz ?? '#ffffff', 0);
      break;
    case 'marker':
      l.qatorlar.forEach((_, i) => {
        const y = l.y0 + i * l.oraliq - 0.3 * a;
        highlighterStroke(ctx, W / 2 - eni[i] / 2 - 0.2 * a, y, (eni[i] + 0.4 * a) * anim.chiz, 0.85 * a, uslub.urgu);
      });
      drawTextLines(ctx, l, W, oz ?? uslub.rang, 0);
      break;
    case 'doska': {
      const x0 = W / 2 - eng / 2 - 0.4 * a;
      roundedRectPath(ctx, x0, by - 0.25 * a, (eng + 0.8 * a) * anim.chiz, bb + 0.5 * a, 0.15 * a);
      ctx.fillStyle = board;
      ctx.fill();
      ctx.save();
      ctx.shadowColor = 'rgba(0,0,0,0.55)';
      ctx.shadowBlur = 0.08 * a;
      ctx.shadowOffsetY = 0.04 * a;
      drawTextLines(ctx, l, W, oz ?? uslub.rang, 0);
      ctx.restore();
      const y = l.y0 + (l.qatorlar.length - 1) * l.oraliq + 0.22 * a;
      const chiziq: [number, number][] = [[W / 2 - 0.45 * eng, y], [W / 2 + 0.45 * eng, y]];
      strokeStyled(ctx, partialPolyline(chiziq, anim.chiz), 'bor', uslub.urgu, 0.08 * a);
      break;
    }
    default: {
      const tarix = uslub.asos === 'tarix';
      const chegara = a * (tarix ? 0.16 : 0.1) * outlineFactor(g.sozlama);
      drawTextLines(ctx, l, W, oz ?? (tarix ? '#f3e6c8' : uslub.rang), chegara / a, tarix ? uslub.rang : '#000000');
    }
  }
  ctx.restore();
}

const yozuv: YozuvElementi = {
  id: 'katta',
  tur: 'yozuv',
  nom: 'Katta',
  tartib: 3,
  qolip,
  quti: (ctx, g) => {
    const uslub = resolveProjectStyle(g.sozlama);
    const l = layout(ctx, g, uslub);
    const chet = uslub
      ? uslub.asos === 'marker' ? 0.7 : uslub.animatsiya === 'puls' ? 0.55 : 0.45
      : readTextColors(g.sozlama).fon ? 0.4 : 0.12;
    return growBox(l.quti, chet * l.hajm);
  },
  chiz: (ctx, g) => {
    const uslub = resolveProjectStyle(g.sozlama);
    if (uslub) return drawStyled(ctx, g, uslub);
    const l = layout(ctx, g, null);
    const r = readTextColors(g.sozlama);
    if (r.fon) drawTextBackground(ctx, l, r.fon.rang, r.fon.shaffof);
    drawTextLines(ctx, l, g.eni, r.matn ?? g.rang ?? '#ffffff', 0.24 * outlineFactor(g.sozlama), r.chegara ?? '#000000');
  },
};

export default yozuv;
