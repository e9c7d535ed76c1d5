import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'diagonal-ong-past',
  tur: 'harakat',
  nom: "Diagonal: o'ng-pastga",
  toifa: 'sokin',
  tartib: 13,
  hisob: (p, k) => delta({ joyX: (0.5 - p) * k, joyY: (0.5 - p) * k, olcham: 1 + k }),
};

export default harakat;
