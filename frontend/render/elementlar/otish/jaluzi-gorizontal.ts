import type { OtishElementi } from '../../elementTurlari';
import { blindSlats, revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'jaluzi-gorizontal',
  tur: 'otish',
  nom: 'Jaluzi gorizontal',
  toifa: 'dinamik',
  tartib: 38,
  ovozlar: ['klik', 'tugma'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    revealRects(ctx, chizA, chizB, blindSlats(ulush, boyi).map(({ joy, ochiq }) => ({ x: 0, y: joy, eni, boyi: ochiq })));
  },
};

export default otish;
