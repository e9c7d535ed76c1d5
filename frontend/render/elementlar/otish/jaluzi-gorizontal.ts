import type { OtishElementi } from '../../elementTurlari';
import { clamp, smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'jaluzi-gorizontal',
  tur: 'otish',
  nom: 'Jaluzi gorizontal',
  toifa: 'dinamik',
  tartib: 38,
  ovozlar: ['klik', 'tugma'],
  // Eight slats open one after another; the half pixel hides seams between neighbours.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const band = boyi / 8;
    const joylar = Array.from({ length: 8 }, (_, n) => {
      const r = smoothstep(clamp(1.5 * ulush - (0.5 * n) / 7));
      const ochiq = r > 0 ? r * band + 0.5 : 0;
      return { x: 0, y: n * band + (band - ochiq) / 2, eni, boyi: ochiq };
    });
    revealRects(ctx, chizA, chizB, joylar);
  },
};

export default otish;
