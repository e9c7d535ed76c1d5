import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'parda-tepa',
  tur: 'otish',
  nom: 'Parda tepadan',
  toifa: 'yumshoq',
  tartib: 19,
  ovozlar: ['whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    revealRects(ctx, chizA, chizB, [{ x: 0, y: 0, eni, boyi: boyi * e }]);
  },
};

export default otish;
