import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { transformed } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'kattalashib',
  tur: 'otish',
  nom: 'Kattalashib ochilish',
  toifa: 'yumshoq',
  tartib: 12,
  ovozlar: ['whoosh-sekin', 'whoosh-past'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    chizA();
    transformed(ctx, eni, boyi, { alfa: e, olcham: 1.15 - 0.15 * e }, chizB);
  },
};

export default otish;
