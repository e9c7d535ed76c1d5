import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { reveal } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'romb',
  tur: 'otish',
  nom: 'Romb',
  toifa: 'yumshoq',
  tartib: 15,
  ovozlar: ['whoosh-orta', 'whoosh-ikki'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const r = (smoothstep(ulush) * (eni + boyi)) / 2;
    const cx = eni / 2;
    const cy = boyi / 2;
    reveal(ctx, chizA, chizB, r > 0
      ? (k) => {
        k.moveTo(cx, cy - r);
        k.lineTo(cx + r, cy);
        k.lineTo(cx, cy + r);
        k.lineTo(cx - r, cy);
        k.closePath();
      }
      : null);
  },
};

export default otish;
