import type { OtishElementi } from '../../elementTurlari';
import { shuffledOrder, smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'kafel',
  tur: 'otish',
  nom: 'Kafel',
  toifa: 'effektli',
  tartib: 53,
  ovozlar: ['pop-past', 'pop'],
  // Eight columns of roughly square tiles, turned over in a fixed shuffled order.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const qatorlar = Math.max(1, Math.round((8 * boyi) / eni));
    const n = 8 * qatorlar;
    const soni = Math.floor(smoothstep(ulush) * n + 1e-9);
    const w = eni / 8;
    const h = boyi / qatorlar;
    const joylar = shuffledOrder(n, 7919 + n)
      .slice(0, soni)
      .map((k) => ({ x: (k % 8) * w, y: Math.floor(k / 8) * h, eni: w + 0.5, boyi: h + 0.5 }));
    revealRects(ctx, chizA, chizB, joylar);
  },
};

export default otish;
