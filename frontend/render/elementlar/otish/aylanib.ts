import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { transformed } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'aylanib',
  tur: 'otish',
  nom: 'Aylanib ketish',
  toifa: 'effektli',
  tartib: 54,
  ovozlar: ['whoosh-baland', 'whoosh-ikki'],
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const e = smoothstep(ulush);
    chizB();
    transformed(ctx, eni, boyi, { alfa: 1 - e, olcham: Math.max(0.01, 1 - 0.85 * e), burchak: 0.8 * Math.PI * e }, chizA);
  },
};

export default otish;
