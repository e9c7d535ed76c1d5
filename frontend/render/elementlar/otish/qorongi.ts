import type { OtishElementi } from '../../elementTurlari';
import { fadeThrough } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'qorongi',
  tur: 'otish',
  nom: "Qorong'ilashib",
  toifa: 'yumshoq',
  tartib: 10,
  ovozlar: ['whoosh-past', 'whoosh-sekin'],
  namuna: 0.3,
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => fadeThrough(ctx, ulush, eni, boyi, '#000000', chizA, chizB),
};

export default otish;
