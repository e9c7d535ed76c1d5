import type { MatnQolipi, YozuvElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { frameFilterText } from '../../kompozitor/kadrFiltri';
import { drawTextLines, layoutTextElement, splitWords } from '../../kompozitor/matn';
import { resolveProjectStyle, styleAnimationState } from '../../kompozitor/uslub';

/** The colour emoji fonts of the common systems, then anything. */
export const EMOJI_OILA = "'Segoe UI Emoji', 'Apple Color Emoji', 'Noto Color Emoji', sans-serif";

const qolip: MatnQolipi = { vazn: 400, boyi: 0.17, eni: 0.17, past: 0.42, pastTor: 0.4, kenglik: 1 };

const yozuv: YozuvElementi = {
  id: 'emoji',
  tur: 'yozuv',
  nom: 'Emoji',
  tartib: 6,
  qolip,
  kalitlar: ['olcham', 'balandlik'],
  chegarasiz: true,
  izoh: uiText('emoji.izoh'),
  quti: (ctx, g) => layoutTextElement(ctx, { ...g, matn: splitWords(g.matn).join(' ') }, qolip, EMOJI_OILA).quti,
  // Pops in (or fades in with a fading style), in the project's colour grade.
  chiz: (ctx, g) => {
    const l = layoutTextElement(ctx, { ...g, matn: splitWords(g.matn).join(' ') }, qolip, EMOJI_OILA);
    const uslub = resolveProjectStyle(g.sozlama);
    const anim = styleAnimationState(uslub?.animatsiya === 'yorishish' ? 'yorishish' : 'puls', g.vaqt);
    const filtr = frameFilterText(uslub?.kadrFiltr);
    const cx = l.quti.x + l.quti.eni / 2;
    const cy = l.quti.y + l.quti.boyi / 2;
    ctx.save();
    ctx.globalAlpha *= anim.alfa;
    ctx.translate(cx, cy);
    ctx.scale(anim.olcham, anim.olcham);
    ctx.translate(-cx, -cy);
    if (filtr !== '') ctx.filter = filtr;
    ctx.shadowColor = 'rgba(0, 0, 0, 0.35)';
    ctx.shadowBlur = 0.08 * l.hajm;
    ctx.shadowOffsetY = 0.03 * l.hajm;
    drawTextLines(ctx, l, g.eni, '#000000', 0);
    ctx.restore();
  },
};

export default yozuv;
