import type { OtishElementi } from '../../elementTurlari';
import { fadeThrough } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'oqarib',
  tur: 'otish',
  nom: 'Oqarib',
  toifa: 'yumshoq',
  tartib: 11,
  ovozlar: ['sparkle', 'whoosh-sekin'],
  namuna: 0.3,
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => fadeThrough(ctx, ulush, eni, boyi, '#ffffff', chizA, chizB),
};

export default otish;
