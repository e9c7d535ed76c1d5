import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'diagonal-chap-tepa',
  tur: 'harakat',
  nom: 'Diagonal: chap-yuqoriga',
  toifa: 'sokin',
  tartib: 10,
  hisob: (p, k) => delta({ joyX: (p - 0.5) * k, joyY: (p - 0.5) * k, olcham: 1 + k }),
};

export default harakat;
