import type { OtishElementi } from '../../elementTurlari';
import { smoothstep } from '../../kompozitor/asos';
import { slide } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'yuqoriga',
  tur: 'otish',
  nom: 'Yuqoriga',
  toifa: 'dinamik',
  tartib: 2,
  ovozlar: ['whoosh-baland', 'hushtak-yuqori', 'whoosh-orta'],
  chiz: (ctx, { ulush, boyi }, chizA, chizB) => slide(ctx, smoothstep(ulush), [0, -boyi], [0, boyi], chizA, chizB),
};

export default otish;
