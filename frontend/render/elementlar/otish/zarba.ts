import type { OtishElementi } from '../../elementTurlari';
import { clamp, smoothstep } from '../../kompozitor/asos';
import { flash, transformed } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'zarba',
  tur: 'otish',
  nom: 'Zarbali yaqinlashish',
  toifa: 'dinamik',
  tartib: 36,
  ovozlar: ['boom-qisqa', 'thud'],
  // A punch into the outgoing picture, a white hit at the cut, and the incoming one settling back.
  chiz: (ctx, { ulush: u, eni, boyi }, chizA, chizB) => {
    if (u < 0.5) {
      const r = smoothstep(2 * u);
      transformed(ctx, eni, boyi, { olcham: 1 + 1.4 * r * r }, chizA);
      flash(ctx, eni, boyi, '#ffffff', clamp((u - 0.35) * 5) * 0.6);
    } else {
      const n = smoothstep(2 * (u - 0.5));
      transformed(ctx, eni, boyi, { olcham: 1.3 - 0.3 * n }, chizB);
      flash(ctx, eni, boyi, '#ffffff', clamp((0.65 - u) * 5) * 0.6);
    }
  },
};

export default otish;
