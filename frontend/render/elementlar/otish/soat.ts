import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { reveal } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'soat',
  tur: 'otish',
  nom: 'Soat mili',
  toifa: 'yumshoq',
  tartib: 16,
  ovozlar: ['soat', 'whoosh-orta'],
  // A sweep from 12 o'clock, clockwise; the full diagonal as radius reaches every corner.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    const cx = eni / 2;
    const cy = boyi / 2;
    reveal(ctx, chizA, chizB, e > 0
      ? (k) => {
        k.moveTo(cx, cy);
        k.arc(cx, cy, Math.hypot(eni, boyi), -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * e);
        k.closePath();
      }
      : null);
  },
};

export default otish;
