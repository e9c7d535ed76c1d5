import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'pan-ong',
  tur: 'harakat',
  nom: "O'ngga surilish",
  toifa: 'sokin',
  tartib: 3,
  hisob: (p, k) => delta({ joyX: (0.5 - p) * k, olcham: 1 + k }),
};

export default harakat;
