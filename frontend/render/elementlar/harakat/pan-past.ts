import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'pan-past',
  tur: 'harakat',
  nom: 'Pastga surilish',
  toifa: 'sokin',
  tartib: 5,
  hisob: (p, k) => delta({ joyY: (0.5 - p) * k, olcham: 1 + k }),
};

export default harakat;
