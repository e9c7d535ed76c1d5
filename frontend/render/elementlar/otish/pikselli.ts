import type { OtishElementi } from '../../elementTurlari';
import { pixelate } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'pikselli',
  tur: 'otish',
  nom: 'Pikselli',
  toifa: 'effektli',
  tartib: 52,
  ovozlar: ['pop', 'pop-past'],
  // Blocks grow towards the joint and shrink after it.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    (ulush < 0.5 ? chizA : chizB)();
    const i = 1 - Math.abs(ulush - 0.5) * 2;
    const a = Math.round(1 + (i * i * eni) / 24);
    if (a >= 2) pixelate(ctx, eni, boyi, a);
  },
};

export default otish;
