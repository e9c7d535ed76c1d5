import type { HarakatElementi } from '../../elementTurlari';
import { toRadians } from '../../kompozitor/asos';
import { delta } from '../../kompozitor/harakatDelta';

/** The scale that keeps a 16:9 frame covered when it is turned by `a` degrees. */
const cover = (a: number) => Math.cos(toRadians(Math.abs(a))) + (16 / 9) * Math.sin(toRadians(Math.abs(a)));

const harakat: HarakatElementi = {
  id: 'aylanish',
  tur: 'harakat',
  nom: 'Sekin aylanish',
  toifa: 'sokin',
  tartib: 16,
  hisob: (p, k) => {
    const n = 25 * k;
    return delta({ burilish: (p - 0.5) * n, olcham: cover(n / 2) + 0.3 * k * p });
  },
};

export default harakat;
