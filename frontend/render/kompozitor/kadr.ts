// drawFrame: one frame of the picture plan at a timeline time. It depends only on its inputs, so
// the preview, the export and still previews draw the same frame in any worker and in any order.
import { filterOfClip, type ElementKatalogi } from '../katalog';
import type { YuklanganQatlam } from '../yuklovchi/turlar';
import { uiText } from '../../matnlar/index.ts';
import { clamp, scratchCanvas, type Kontekst } from './asos';
import { drawCache, drawScale, reducedCopies, reductionLevel, smoothingFor } from './chizmaKesh';
import { buildElementInput, drawTextElement, elementOfLayer } from './element';
import { drawBlurredCover, revealFilter } from './fon';
import { filteredStill } from './filtrKesh';
import { evalClipTransformAt, makeMotionEvaluator, type MotionEvaluator } from './harakat';
import { computeDrawGeometry } from './joylash';

const evaluators = new WeakMap<ElementKatalogi, MotionEvaluator>();

function evaluatorOf(katalog: ElementKatalogi): MotionEvaluator {
  let hisob = evaluators.get(katalog);
  if (!hisob) evaluators.set(katalog, (hisob = makeMotionEvaluator(katalog)));
  return hisob;
}

/** A centred line of text in Arial. */
function centredLabel(ctx: Kontekst, matn: string, W: number, H: number, rang: string, vazn: number, hajm: number): void {
  ctx.font = `${vazn} ${hajm}px Arial, sans-serif`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillStyle = rang;
  ctx.fillText(matn, W / 2, H / 2);
}

/** One picture with its placement, blurred cover, filter, reveal and overlay. */
function drawPicture(ctx: Kontekst, W: number, H: number, qatlam: YuklanganQatlam, katalog: ElementKatalogi, t: number, belgilar: boolean): void {
  const { klip, media } = qatlam;
  if (!media || !(media.eni > 0 && media.boyi > 0)) {
    if (!belgilar) return;
    ctx.save();
    ctx.fillStyle = '#1c1f26';
    ctx.fillRect(0, 0, W, H);
    centredLabel(ctx, klip.matn, W, H, '#9aa0ab', 500, Math.round(0.04 * H));
    ctx.restore();
    return;
  }
  const kadr = evalClipTransformAt(klip, t, evaluatorOf(katalog));
  const g = computeDrawGeometry(media.eni, media.boyi, W, H, kadr, klip.kesish);
  const filtr = filterOfClip(katalog, klip);
  const filtrMatni = filtr ? filtr.css(klip.sozlama) : '';
  const xiraFon = klip.sozlama.xiraFon;
  if (typeof xiraFon === 'number' && xiraFon > 0) drawBlurredCover(ctx, media, W, H, filtrMatni, klip.turi !== 'video');
  ctx.save();
  ctx.imageSmoothingEnabled = true;
  const oldindan = filtrMatni !== '' && klip.turi !== 'video' ? filteredStill(media.rasm, media.eni, media.boyi, filtrMatni) : null;
  const manba = oldindan ?? media.rasm;
  const filtrlar = [oldindan ? '' : filtrMatni, revealFilter(klip.sozlama, t - klip.boshlanish, W)].filter((f) => f !== '').join(' ');
  if (filtrlar !== '') ctx.filter = filtrlar;
  ctx.translate(g.cx, g.cy);
  ctx.rotate(g.burchak);
  ctx.scale(g.olcham, g.olcham);
  const k = oldindan ? oldindan.width / media.eni : 1;
  const s = [g.sx * k, g.sy * k, g.sw * k, g.sh * k] as const;
  const d = [g.dx, g.dy, g.dw, g.dh] as const;
  const m = ctx.getTransform();
  const olcham = drawScale(m, s, d);
  if (klip.turi === 'video') {
    ctx.imageSmoothingQuality = smoothingFor(olcham);
    ctx.drawImage(manba, ...s, ...d);
  } else {
    // A still shrunk to less than half is drawn from a halved copy, at half its size or more,
    // where bilinear smoothing does as well as the finer ones.
    const tanlov = reducedCopies.ol(manba, media.eni * k, media.boyi * k, s, reductionLevel(olcham));
    ctx.imageSmoothingQuality = drawScale(m, tanlov.s, d) >= 0.5 ? 'low' : 'medium';
    // A filter being animated changes the picture every frame: it is drawn directly.
    if (filtrlar === '') drawCache.chiz(ctx, tanlov.manba, tanlov.s, d);
    else ctx.drawImage(tanlov.manba, ...tanlov.s, ...d);
  }
  if (filtr?.qoplama) {
    ctx.filter = 'none';
    filtr.qoplama(ctx, { x: g.dx, y: g.dy, eni: g.dw, boyi: g.dh }, t);
  }
  ctx.restore();
}

// Scratch canvases of a transition: what lay below the pair, and one whole frame of each picture.
const scratch: (OffscreenCanvas | null)[] = [null, null, null];

function scratchOf(i: number, W: number, H: number): OffscreenCanvas | null {
  const c = scratch[i];
  if (c && c.width === Math.ceil(W) && c.height === Math.ceil(H)) return c;
  return (scratch[i] = scratchCanvas(Math.ceil(W), Math.ceil(H)));
}

/**
 * The two pictures of a transition as whole frames: each composed over what lies below the pair,
 * so that neither shows through the other's uncovered parts (a letterboxed picture's bars show
 * black, not the other picture, and a finished transition looks like the frame that follows it).
 * Without off-screen canvases the pictures are drawn straight onto the frame.
 */
function transitionFrames(
  ctx: Kontekst,
  W: number,
  H: number,
  pastdaBormi: boolean,
  chiz: (k: Kontekst, q: YuklanganQatlam) => void,
  a: YuklanganQatlam,
  b: YuklanganQatlam,
): [() => void, () => void] {
  const pastki = pastdaBormi ? scratchOf(0, W, H) : null;
  const pk = pastki?.getContext('2d');
  if (pastki && pk) {
    pk.setTransform(1, 0, 0, 1, 0, 0);
    pk.clearRect(0, 0, pastki.width, pastki.height);
    pk.drawImage(ctx.canvas, 0, 0, W, H);
  }
  const kadr = (q: YuklanganQatlam, i: number) => () => {
    const c = scratchOf(i, W, H);
    const k = c?.getContext('2d');
    if (!c || !k) {
      ctx.save();
      chiz(ctx, q);
      ctx.restore();
      return;
    }
    k.setTransform(1, 0, 0, 1, 0, 0);
    k.globalAlpha = 1;
    k.globalCompositeOperation = 'source-over';
    k.filter = 'none';
    if (pastki && pk) {
      k.clearRect(0, 0, c.width, c.height);
      k.drawImage(pastki, 0, 0);
    } else {
      k.fillStyle = '#000000';
      k.fillRect(0, 0, c.width, c.height);
    }
    k.save();
    chiz(k, q);
    k.restore();
    ctx.drawImage(c, 0, 0, c.width, c.height);
  };
  return [kadr(a, 1), kadr(b, 2)];
}

/**
 * Draws the active layers (bottom to top) over black. Paired layers of a transition are drawn
 * together by the transition; a transition missing from the catalogue cuts at the joint. With
 * `belgilar` (preview and stills) missing media and unknown elements are shown; export leaves them out.
 */
export function drawFrame(
  ctx: Kontekst,
  W: number,
  H: number,
  qatlamlar: readonly YuklanganQatlam[],
  katalog: ElementKatalogi,
  t: number,
  belgilar: boolean,
): void {
  ctx.save();
  ctx.fillStyle = '#000000';
  ctx.fillRect(0, 0, W, H);
  ctx.restore();
  const rasm = (q: YuklanganQatlam) => {
    ctx.save();
    drawPicture(ctx, W, H, q, katalog, t, belgilar);
    ctx.restore();
  };
  for (let i = 0; i < qatlamlar.length; i++) {
    const qatlam = qatlamlar[i];
    const { klip } = qatlam;
    const keyingi = qatlamlar[i + 1];
    if (klip.chiqish && keyingi && keyingi.klip.id === klip.chiqish.qoshni) {
      const { vaqt, davomiylik, id } = klip.chiqish;
      const ulush = davomiylik > 0 ? clamp((t - (vaqt - davomiylik / 2)) / davomiylik) : t < vaqt ? 0 : 1;
      const otish = katalog.otish.get(id);
      ctx.save();
      if (otish) {
        const chiz = (k: Kontekst, q: YuklanganQatlam) => drawPicture(k, W, H, q, katalog, t, belgilar);
        otish.chiz(ctx, { ulush, eni: W, boyi: H }, ...transitionFrames(ctx, W, H, i > 0, chiz, qatlam, keyingi));
      } else rasm(t < vaqt ? qatlam : keyingi);
      ctx.restore();
      i++;
      continue;
    }
    if (klip.turi === 'matn' || klip.turi === 'shakl') {
      const element = elementOfLayer(katalog, klip);
      if (!element) {
        if (belgilar) {
          ctx.save();
          centredLabel(ctx, uiText('shakl.notanish'), W, H, '#ffd83d', 600, Math.round(0.03 * H));
          ctx.restore();
        }
        continue;
      }
      const girdi = buildElementInput(klip, W, H, t);
      ctx.save();
      const quti = element.quti(ctx, girdi);
      ctx.restore();
      drawTextElement(ctx, element, girdi, quti, klip.turi === 'matn', evalClipTransformAt(klip, t, evaluatorOf(katalog)));
      continue;
    }
    rasm(qatlam);
  }
}
