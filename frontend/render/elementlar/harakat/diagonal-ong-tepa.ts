import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'diagonal-ong-tepa',
  tur: 'harakat',
  nom: "Diagonal: o'ng-yuqoriga",
  toifa: 'sokin',
  tartib: 11,
  hisob: (p, k) => delta({ joyX: (0.5 - p) * k, joyY: (p - 0.5) * k, olcham: 1 + k }),
};

export default harakat;
