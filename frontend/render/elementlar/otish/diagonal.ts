import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { reveal } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'diagonal',
  tur: 'otish',
  nom: 'Diagonal parda',
  toifa: 'yumshoq',
  tartib: 21,
  ovozlar: ['whoosh-orta', 'whoosh-tez'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    // A little over 2, so the triangle's edge has passed the far corner at the end.
    const i = 2.02 * smoothstep(ulush);
    reveal(ctx, chizA, chizB, i > 0
      ? (k) => {
        k.moveTo(0, 0);
        k.lineTo(eni * i, 0);
        k.lineTo(0, boyi * i);
        k.closePath();
      }
      : null);
  },
};

export default otish;
