import type { MatnQolipi, YozuvElementi } from '../../elementTurlari';
import { roundedRectPath } from '../../kompozitor/asos';
import { drawTextLines, growBox, hexToRgba, layoutTextElement, readTextColors } from '../../kompozitor/matn';

const qolip: MatnQolipi = { vazn: 700, boyi: 0.05, eni: 0.055, past: 0.91, kenglik: 0.84 };

const yozuv: YozuvElementi = {
  id: 'ramkali',
  tur: 'yozuv',
  nom: 'Ramkali',
  tartib: 4,
  qolip,
  chegarasiz: true,
  quti: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    return growBox(l.quti, 0.4 * l.hajm);
  },
  chiz: (ctx, g) => {
    const l = layoutTextElement(ctx, g, qolip);
    const r = readTextColors(g.sozlama);
    const q = growBox(l.quti, 0.4 * l.hajm);
    roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.3 * l.hajm);
    ctx.fillStyle = r.fon ? hexToRgba(r.fon.rang, r.fon.shaffof) : 'rgba(0, 0, 0, 0.72)';
    ctx.fill();
    drawTextLines(ctx, l, g.eni, r.matn ?? g.rang ?? '#ffffff', r.chegara ? 0.15 : 0, r.chegara ?? undefined);
  },
};

export default yozuv;
