import type { ElementGirdisi, ShaklElementi } from '../../elementTurlari';
import { readElementParam } from '../../kompozitor/parametr';
import { clamp, type Kontekst } from '../../kompozitor/asos';
import { curvePoints, isHandDrawn, partialPolyline, strokeStyled, type Nuqta } from '../../kompozitor/chizgi';
import { resolveProjectStyle, styleAnimationState } from '../../kompozitor/uslub';

const qalinlik = { kalit: 'qalinlik', nom: 'Qalinlik', min: 0.3, max: 4, qadam: 0.1, standart: 1 };

/** Length, stroke and head size from the frame's short side; the arrow lies centred, pointing right. */
function olchamlar(g: ElementGirdisi) {
  const s = Math.min(g.eni, g.boyi);
  const uzunlik = 0.3 * s;
  const chiziq = 0.012 * s * readElementParam(qalinlik, g.sozlama);
  return { s, uzunlik, chiziq, bosh: Math.max(3.2 * chiziq, 0.03 * s), cx: g.eni / 2, cy: g.boyi / 2 };
}

function filledHead(ctx: Kontekst, uch: Nuqta, burchak: number, bosh: number, rang: string): void {
  const [ux, uy] = [Math.cos(burchak), Math.sin(burchak)];
  const [bx, by] = [uch[0] - ux * bosh, uch[1] - uy * bosh];
  ctx.beginPath();
  ctx.moveTo(uch[0], uch[1]);
  ctx.lineTo(bx - uy * 0.7 * bosh, by + ux * 0.7 * bosh);
  ctx.lineTo(bx + uy * 0.7 * bosh, by - ux * 0.7 * bosh);
  ctx.closePath();
  ctx.fillStyle = rang;
  ctx.fill();
}

function drawPlain(ctx: Kontekst, g: ElementGirdisi, rang: string): void {
  const { uzunlik, chiziq, bosh, cx, cy } = olchamlar(g);
  const uch = cx + uzunlik / 2;
  ctx.save();
  ctx.strokeStyle = rang;
  ctx.lineWidth = chiziq;
  ctx.lineCap = 'round';
  ctx.beginPath();
  ctx.moveTo(cx - uzunlik / 2 + chiziq / 2, cy);
  ctx.lineTo(uch - 0.8 * bosh, cy);
  ctx.stroke();
  filledHead(ctx, [uch, cy], 0, bosh, rang);
  ctx.restore();
}

/**
 * In a drawing style: the shaft draws on over the first 85 % of the draw-on (bent for hand-drawn
 * lines), then the head grows; the news line gets a straight shaft and a solid head at once.
 */
function drawStyled(ctx: Kontekst, g: ElementGirdisi, rangOz: string | null): void {
  const uslub = resolveProjectStyle(g.sozlama)!;
  const { uzunlik, chiziq, bosh, cx, cy } = olchamlar(g);
  const anim = styleAnimationState(uslub.animatsiya, g.vaqt);
  const rang = rangOz ?? (uslub.chiziq === 'bor' ? uslub.urgu : uslub.rang);
  const qalin = chiziq * uslub.qalinlik;
  const bukilish = isHandDrawn(uslub.chiziq) ? -0.12 : 0;
  const dum: Nuqta = [cx - uzunlik / 2, cy];
  const uch: Nuqta = [cx + uzunlik / 2, cy];
  const tana = curvePoints(dum, [cx, cy + bukilish * uzunlik], uch);
  const oxir = tana[tana.length - 2];
  const burchak = Math.atan2(uch[1] - oxir[1], uch[0] - oxir[0]);
  const tanaUlush = Math.min(1, anim.chiz / 0.85);
  ctx.save();
  ctx.globalAlpha *= anim.alfa;
  ctx.translate(cx, cy);
  ctx.scale(anim.olcham, anim.olcham);
  ctx.translate(-cx, -cy);
  if (uslub.chiziq === 'yangilik') {
    const kesilgan: Nuqta = [uch[0] - 0.8 * bosh, uch[1]];
    strokeStyled(ctx, partialPolyline([dum, kesilgan], tanaUlush), uslub.chiziq, rang, qalin);
    if (anim.chiz >= 0.85) filledHead(ctx, uch, 0, bosh, rang);
  } else {
    strokeStyled(ctx, partialPolyline(tana, tanaUlush), uslub.chiziq, rang, qalin);
    if (anim.chiz >= 0.85) {
      const osish = anim.chiz >= 1 ? 1 : Math.max(0.15, clamp((anim.chiz - 0.85) / 0.15));
      const b = bosh * osish;
      const qanot = (ishora: number): Nuqta[] => [
        [uch[0] - Math.cos(burchak + ishora * 0.62) * b * 1.1, uch[1] - Math.sin(burchak + ishora * 0.62) * b * 1.1],
        uch,
      ];
      strokeStyled(ctx, qanot(1), uslub.chiziq, rang, qalin);
      strokeStyled(ctx, qanot(-1), uslub.chiziq, rang, qalin);
    }
  }
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'strelka',
  tur: 'shakl',
  nom: 'Strelka',
  tartib: 1,
  rang: '#ff3b30',
  ovozlar: ['zip', 'whoosh-tez'],
  sozlamalar: [qalinlik],
  quti: (_ctx, g) => {
    const { uzunlik, chiziq, bosh, cx, cy } = olchamlar(g);
    const uslubli = resolveProjectStyle(g.sozlama) !== null;
    const eni = uslubli ? uzunlik + 3.6 * chiziq : uzunlik;
    const boyi = uslubli ? 2.24 * bosh : 1.4 * bosh;
    return { x: cx - eni / 2, y: cy - boyi / 2, eni, boyi };
  },
  chiz: (ctx, g) => {
    if (resolveProjectStyle(g.sozlama) !== null) drawStyled(ctx, g, g.rang);
    else drawPlain(ctx, g, g.rang ?? '#ff3b30');
  },
};

export default shakl;
