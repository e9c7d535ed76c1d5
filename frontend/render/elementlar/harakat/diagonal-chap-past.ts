import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'diagonal-chap-past',
  tur: 'harakat',
  nom: 'Diagonal: chap-pastga',
  toifa: 'sokin',
  tartib: 12,
  hisob: (p, k) => delta({ joyX: (p - 0.5) * k, joyY: (0.5 - p) * k, olcham: 1 + k }),
};

export default harakat;
