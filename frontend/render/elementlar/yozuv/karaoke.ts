import type { MatnQolipi, YozuvElementi } from '../../elementTurlari';
import {
  drawTextBackground, growBox, isRightToLeft, layoutTextElement, measureWordOffsets, outlineFactor, readTextColors, splitWords, wordIndexAt,
} from '../../kompozitor/matn';

const qolip: MatnQolipi = { vazn: 800, boyi: 0.062, eni: 0.068, past: 0.92, kenglik: 0.86 };

const yozuv: YozuvElementi = {
  id: 'karaoke',
  tur: 'yozuv',
  nom: 'Karaoke',
  tartib: 2,
  qolip,
  quti: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    return growBox(l.quti, (readTextColors(g.sozlama).fon ? 0.4 : 0.11) * l.hajm);
  },
  // Word by word, so the spoken word can take its own colour; without word times the highlight
  // follows the clip's progress through the letters.
  chiz: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    const r = readTextColors(g.sozlama);
    if (r.fon) drawTextBackground(ctx, l, r.fon.rang, r.fon.shaffof);
    const faol = g.faol ?? wordIndexAt(g.matn, g.ulush);
    const rtl = isRightToLeft(g.matn);
    const chegara = 0.22 * outlineFactor(g.sozlama);
    ctx.font = l.shrift;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.lineJoin = 'round';
    ctx.lineWidth = l.hajm * chegara;
    ctx.strokeStyle = r.chegara ?? '#000000';
    const olch = (s: string) => ctx.measureText(s).width;
    let k = 0;
    l.qatorlar.forEach((qator, i) => {
      const sozlar = splitWords(qator);
      const y = l.y0 + i * l.oraliq;
      const x = measureWordOffsets(olch, sozlar, g.eni / 2 - olch(sozlar.join(' ')) / 2, rtl);
      sozlar.forEach((soz, j) => {
        if (chegara > 0) ctx.strokeText(soz, x[j], y);
        ctx.fillStyle = k === faol ? g.rang ?? '#ffd83d' : r.matn ?? '#ffffff';
        ctx.fillText(soz, x[j], y);
        k++;
      });
    });
  },
};

export default yozuv;
