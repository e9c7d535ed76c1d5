import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { transformed } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'kichrayib',
  tur: 'otish',
  nom: 'Kichrayib ketish',
  toifa: 'yumshoq',
  tartib: 13,
  ovozlar: ['whoosh-past', 'whoosh-sekin'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    chizB();
    transformed(ctx, eni, boyi, { alfa: 1 - e, olcham: 1 - 0.12 * e }, chizA);
  },
};

export default otish;
