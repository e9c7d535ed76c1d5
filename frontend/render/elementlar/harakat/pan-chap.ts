import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'pan-chap',
  tur: 'harakat',
  nom: 'Chapga surilish',
  toifa: 'sokin',
  tartib: 4,
  hisob: (p, k) => delta({ joyX: (p - 0.5) * k, olcham: 1 + k }),
};

export default harakat;
