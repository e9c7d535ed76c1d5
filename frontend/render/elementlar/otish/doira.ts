import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { reveal } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'doira',
  tur: 'otish',
  nom: 'Doira',
  toifa: 'yumshoq',
  tartib: 3,
  ovozlar: ['whoosh-orta', 'whoosh-ikki'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const r = (smoothstep(ulush) * Math.hypot(eni, boyi)) / 2;
    reveal(ctx, chizA, chizB, r > 0 ? (k) => k.arc(eni / 2, boyi / 2, r, 0, 2 * Math.PI) : null);
  },
};

export default otish;
