import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'zarbali',
  tur: 'harakat',
  nom: 'Zarbali yaqinlashish',
  toifa: 'urgu',
  tartib: 30,
  hisob: (p, k, d) => {
    // A quick punch-in over the first 350 ms, then a slow drift.
    const r = 1 - (1 - Math.min(1, (p * d) / 350)) ** 3;
    return delta({ olcham: 1 + 1.6 * k * r + 0.25 * k * p });
  },
};

export default harakat;
