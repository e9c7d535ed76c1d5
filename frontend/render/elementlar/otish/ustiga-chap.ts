import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { slide } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'ustiga-chap',
  tur: 'otish',
  nom: 'Ustiga surilish chapdan',
  toifa: 'dinamik',
  tartib: 32,
  ovozlar: ['whoosh-tez', 'whoosh-orta'],
  chiz: (ctx, { ulush, eni }, chizA, chizB) => slide(ctx, smoothstep(ulush), null, [-eni, 0], chizA, chizB),
};

export default otish;
