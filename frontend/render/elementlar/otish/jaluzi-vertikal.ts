import type { OtishElementi } from '../../elementTurlari';
import { blindSlats, revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'jaluzi-vertikal',
  tur: 'otish',
  nom: 'Jaluzi vertikal',
  toifa: 'dinamik',
  tartib: 39,
  ovozlar: ['klik', 'tugma'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    revealRects(ctx, chizA, chizB, blindSlats(ulush, eni).map(({ joy, ochiq }) => ({ x: joy, y: 0, eni: ochiq, boyi })));
  },
};

export default otish;
