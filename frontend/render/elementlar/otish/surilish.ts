import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { slide } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'surilish',
  tur: 'otish',
  nom: 'Surilish',
  toifa: 'dinamik',
  tartib: 4,
  ovozlar: ['surilish', 'whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni }, chizA, chizB) => slide(ctx, smoothstep(ulush), [-eni, 0], [eni, 0], chizA, chizB),
};

export default otish;
