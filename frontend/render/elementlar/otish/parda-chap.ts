import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'parda-chap',
  tur: 'otish',
  nom: 'Parda chapdan',
  toifa: 'yumshoq',
  tartib: 17,
  ovozlar: ['whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    revealRects(ctx, chizA, chizB, [{ x: 0, y: 0, eni: eni * e, boyi }]);
  },
};

export default otish;
