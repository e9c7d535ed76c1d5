import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';

const otish: OtishElementi = {
  id: 'eshik',
  tur: 'otish',
  nom: 'Eshik',
  toifa: 'dinamik',
  tartib: 37,
  ovozlar: ['gichirlash', 'whoosh-orta'],
  // The outgoing picture opens like double doors onto the incoming one.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    chizB();
    for (const [x, siljish] of [[0, -1], [eni / 2, 1]] as const) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(x + siljish * (eni / 2) * e, 0, eni / 2, boyi);
      ctx.clip();
      ctx.translate(siljish * (eni / 2) * e, 0);
      chizA();
      ctx.restore();
    }
  },
};

export default otish;
