import type { OtishElementi } from '../../elementTurlari';
import { clamp, smoothstep } from '../../kompozitor/asos';
import { revealRects } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'jaluzi-vertikal',
  tur: 'otish',
  nom: 'Jaluzi vertikal',
  toifa: 'dinamik',
  tartib: 39,
  ovozlar: ['klik', 'tugma'],
  // Eight slats open one after another; the half pixel hides seams between neighbours.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    const band = eni / 8;
    const joylar = Array.from({ length: 8 }, (_, n) => {
      const r = smoothstep(clamp(1.5 * ulush - (0.5 * n) / 7));
      const ochiq = r > 0 ? r * band + 0.5 : 0;
      return { x: n * band + (band - ochiq) / 2, y: 0, eni: ochiq, boyi };
    });
    revealRects(ctx, chizA, chizB, joylar);
  },
};

export default otish;
