import type { MatnQolipi, YozuvElementi } from '../../elementTurlari';
import { drawTextBackground, drawTextLines, growBox, layoutTextElement, outlineFactor, readTextColors } from '../../kompozitor/matn';

const qolip: MatnQolipi = { vazn: 800, boyi: 0.055, eni: 0.06, past: 0.93, kenglik: 0.86 };

const yozuv: YozuvElementi = {
  id: 'oddiy',
  tur: 'yozuv',
  nom: 'Oddiy',
  tartib: 1,
  qolip,
  quti: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    return growBox(l.quti, (readTextColors(g.sozlama).fon ? 0.4 : 0.1) * l.hajm);
  },
  chiz: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    const r = readTextColors(g.sozlama);
    if (r.fon) drawTextBackground(ctx, l, r.fon.rang, r.fon.shaffof);
    drawTextLines(ctx, l, g.eni, r.matn ?? g.rang ?? '#ffffff', 0.2 * outlineFactor(g.sozlama), r.chegara ?? '#000000');
  },
};

export default yozuv;
