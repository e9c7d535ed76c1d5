import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'yaqinlashib-chapga',
  tur: 'harakat',
  nom: 'Yaqinlashib chapga',
  toifa: 'sokin',
  tartib: 14,
  hisob: (p, k) => delta({ joyX: (p - 0.5) * k * 0.5, olcham: 1 + k * (0.5 + p) }),
};

export default harakat;
