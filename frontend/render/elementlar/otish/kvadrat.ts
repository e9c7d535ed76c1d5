import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'kvadrat',
  tur: 'otish',
  nom: 'Kvadrat',
  toifa: 'yumshoq',
  tartib: 14,
  ovozlar: ['whoosh-orta', 'whoosh-ikki'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const s = smoothstep(ulush) * Math.max(eni, boyi);
    revealRects(ctx, chizA, chizB, [{ x: (eni - s) / 2, y: (boyi - s) / 2, eni: s, boyi: s }]);
  },
};

export default otish;
