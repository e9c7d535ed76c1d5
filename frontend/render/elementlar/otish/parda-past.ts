import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'parda-past',
  tur: 'otish',
  nom: 'Parda pastdan',
  toifa: 'yumshoq',
  tartib: 20,
  ovozlar: ['whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    revealRects(ctx, chizA, chizB, [{ x: 0, y: boyi * (1 - e), eni, boyi: boyi * e }]);
  },
};

export default otish;
