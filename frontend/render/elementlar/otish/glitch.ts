import type { OtishElementi } from '../../elementTurlari';
import { shuffledOrder } from '../../kompozitor/asos';
import { shiftStrip } from '../../kompozitor/otish';

const otish: OtishElementi = {
  id: 'glitch',
  tur: 'otish',
  nom: 'Glitch',
  toifa: 'effektli',
  tartib: 51,
  ovozlar: ['glitch', 'klik'],
  // Torn strips and two colour flashes; the strip order changes 24 times a second of progress.
  chiz: (ctx, { ulush, eni, boyi }, chizA, chizB) => {
    (ulush < 0.5 ? chizA : chizB)();
    const i = Math.sin(Math.PI * ulush);
    if (i < 0.05) return;
    const h = boyi / 12;
    const o = shuffledOrder(12, 9301 + Math.floor(24 * ulush) * 49297);
    for (let n = 0; n < 6; n++) shiftStrip(ctx, eni, boyi, o[n] * h, h, ((o[(n + 6) % 12] / 11) * 2 - 1) * 0.08 * eni * i);
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha *= 0.18 * i;
    ctx.fillStyle = '#ff0044';
    ctx.fillRect(0, o[0] * h, eni, h);
    ctx.fillStyle = '#00c8ff';
    ctx.fillRect(0, o[1] * h, eni, h);
    ctx.restore();
  },
};

export default otish;
