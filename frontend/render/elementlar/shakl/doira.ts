import type { ElementGirdisi, ShaklElementi } from '../../elementTurlari';
import type { Kontekst } from '../../kompozitor/asos';
import { isHandDrawn, partialPolyline, strokeStyled, wobble, type Nuqta } from '../../kompozitor/chizgi';
import { readElementParam } from '../../kompozitor/parametr';
import { resolveProjectStyle, styleAnimationState } from '../../kompozitor/uslub';

const qalinlik = { kalit: 'qalinlik', nom: 'Qalinlik', min: 0.3, max: 4, qadam: 0.1, standart: 1 };
const nisbat = { kalit: 'nisbat', nom: "Eni va bo'yi nisbati", min: 0.3, max: 3, qadam: 0.05, standart: 1 };

function olchamlar(g: ElementGirdisi) {
  const s = Math.min(g.eni, g.boyi);
  const ry = 0.15 * s;
  return { ry, rx: ry * readElementParam(nisbat, g.sozlama), chiziq: 0.01 * s * readElementParam(qalinlik, g.sozlama), cx: g.eni / 2, cy: g.boyi / 2 };
}

/**
 * The loop as 72 segments from just above three o'clock: hand-drawn lines wobble and overshoot
 * their start, as a quick pen circle does; cleaner lines close exactly once round.
 */
function loopPoints(g: ElementGirdisi, chiziq: string): Nuqta[] {
  const { rx, ry, cx, cy } = olchamlar(g);
  const qolda = isHandDrawn(chiziq);
  const urug = typeof g.sozlama.urug === 'number' && Number.isFinite(g.sozlama.urug) ? g.sozlama.urug : 1;
  const tebranish = qolda ? wobble(urug) : () => 0;
  const bosh = -0.35;
  const aylana = qolda ? (chiziq === 'marker' ? 1.25 : 1.12) : 1;
  return Array.from({ length: 73 }, (_, i) => {
    const a = bosh + (i / 72) * aylana * 2 * Math.PI;
    const k = 1 + 0.035 * tebranish(a);
    return [cx + Math.cos(a) * rx * k, cy + Math.sin(a) * ry * k];
  });
}

const shakl: ShaklElementi = {
  id: 'doira',
  tur: 'shakl',
  nom: 'Doira',
  tartib: 2,
  rang: '#ff3b30',
  ovozlar: ['pop', 'sparkle'],
  sozlamalar: [qalinlik, nisbat],
  quti: (_ctx, g) => {
    const { rx, ry, chiziq, cx, cy } = olchamlar(g);
    const uslub = resolveProjectStyle(g.sozlama);
    const osish = uslub?.animatsiya === 'puls' ? 1.25 : 1.1;
    const chet = chiziq * (uslub?.qalinlik ?? 1);
    const [yx, yy] = [rx * osish + chet, ry * osish + chet];
    return { x: cx - yx, y: cy - yy, eni: 2 * yx, boyi: 2 * yy };
  },
  chiz: (ctx: Kontekst, g) => {
    const { rx, ry, chiziq, cx, cy } = olchamlar(g);
    const uslub = resolveProjectStyle(g.sozlama);
    if (uslub === null) {
      ctx.save();
      ctx.strokeStyle = g.rang ?? '#ff3b30';
      ctx.lineWidth = chiziq;
      ctx.beginPath();
      ctx.ellipse(cx, cy, rx, ry, 0, 0, 2 * Math.PI);
      ctx.stroke();
      ctx.restore();
      return;
    }
    const anim = styleAnimationState(uslub.animatsiya, g.vaqt);
    const rang = g.rang ?? (uslub.chiziq === 'bor' ? uslub.urgu : uslub.rang);
    const qalin = chiziq * uslub.qalinlik;
    ctx.save();
    ctx.globalAlpha *= anim.alfa;
    ctx.translate(cx, cy);
    ctx.scale(anim.olcham, anim.olcham);
    ctx.translate(-cx, -cy);
    strokeStyled(ctx, partialPolyline(loopPoints(g, uslub.chiziq), anim.chiz), uslub.chiziq, rang, qalin);
    if (anim.chiz >= 1 && (uslub.chiziq === 'yangilik' || uslub.chiziq === 'ingichka')) {
      // A second, thinner ring just outside the first once it is complete.
      ctx.strokeStyle = rang;
      ctx.globalAlpha *= 0.6;
      ctx.lineWidth = qalin * 0.5;
      ctx.beginPath();
      ctx.ellipse(cx, cy, rx * 1.08 + qalin, ry * 1.08 + qalin, 0, 0, 2 * Math.PI);
      ctx.stroke();
    }
    ctx.restore();
  },
};

export default shakl;
