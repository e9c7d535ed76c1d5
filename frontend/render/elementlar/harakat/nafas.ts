import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'nafas',
  tur: 'harakat',
  nom: 'Nafas',
  toifa: 'urgu',
  tartib: 32,
  hisob: (p, k, d) => {
    // One slow breath every four seconds.
    const s = (p * d) / 1000;
    return delta({ olcham: 1 + (0.5 * k * (1 - Math.cos((2 * Math.PI * s) / 4))) / 2 });
  },
};

export default harakat;
