import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { slide } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'itarish-ong',
  tur: 'otish',
  nom: "O'ngga itarish",
  toifa: 'dinamik',
  tartib: 30,
  ovozlar: ['surilish', 'whoosh-tez'],
  chiz: (ctx, { ulush, eni }, chizA, chizB) => slide(ctx, smoothstep(ulush), [eni, 0], [-eni, 0], chizA, chizB),
};

export default otish;
