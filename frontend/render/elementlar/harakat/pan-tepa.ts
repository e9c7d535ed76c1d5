import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'pan-tepa',
  tur: 'harakat',
  nom: 'Tepaga surilish',
  toifa: 'sokin',
  tartib: 6,
  hisob: (p, k) => delta({ joyY: (p - 0.5) * k, olcham: 1 + k }),
};

export default harakat;
