import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { slide } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'itarish-past',
  tur: 'otish',
  nom: 'Pastga itarish',
  toifa: 'dinamik',
  tartib: 31,
  ovozlar: ['surilish', 'whoosh-tez'],
  chiz: (ctx, { ulush, boyi }, chizA, chizB) => slide(ctx, smoothstep(ulush), [0, boyi], [0, -boyi], chizA, chizB),
};

export default otish;
