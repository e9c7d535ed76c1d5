import type { OtishElementi } from '../../elementTurlari';
import { transformed } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'crossfade',
  tur: 'otish',
  nom: 'Crossfade',
  toifa: 'yumshoq',
  tartib: 1,
  ovozlar: ['whoosh-sekin', 'whoosh-past'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    chizA();
    transformed(ctx, eni, boyi, { alfa: ulush }, chizB);
  },
};

export default otish;
