import type { OtishElementi } from '../../elementTurlari';
import { flash } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'chaqnash',
  tur: 'otish',
  nom: 'Chaqnash',
  toifa: 'effektli',
  tartib: 50,
  ovozlar: ['sparkle', 'ding'],
  namuna: 0.4,
  // A hard cut hidden in a white flash that peaks at the joint.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    (ulush < 0.5 ? chizA : chizB)();
    flash(ctx, eni, boyi, '#ffffff', 1 - Math.abs(ulush - 0.5) * 3.3);
  },
};

export default otish;
