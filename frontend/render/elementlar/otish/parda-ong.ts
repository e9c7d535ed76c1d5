import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'parda-ong',
  tur: 'otish',
  nom: "Parda o'ngdan",
  toifa: 'yumshoq',
  tartib: 18,
  ovozlar: ['whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    revealRects(ctx, chizA, chizB, [{ x: eni * (1 - e), y: 0, eni: eni * e, boyi }]);
  },
};

export default otish;
