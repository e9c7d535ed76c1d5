import type { OtishElementi } from '../../elementTurlari';
import { whip } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'whip-chap',
  tur: 'otish',
  nom: 'Tez burilish chapga',
  toifa: 'dinamik',
  tartib: 34,
  ovozlar: ['whoosh-ikki', 'whoosh-tez'],
  chiz: (ctx, { ulush, eni }, chizA, chizB) => whip(ctx, ulush, eni, 1, chizA, chizB),
};

export default otish;
