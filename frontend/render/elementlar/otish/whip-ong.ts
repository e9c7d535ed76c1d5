import type { OtishElementi } from '../../elementTurlari';
import { whip } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'whip-ong',
  tur: 'otish',
  nom: "Tez burilish o'ngga",
  toifa: 'dinamik',
  tartib: 35,
  ovozlar: ['whoosh-ikki', 'whoosh-tez'],
  chiz: (ctx, { ulush, eni }, chizA, chizB) => whip(ctx, ulush, eni, -1, chizA, chizB),
};

export default otish;
