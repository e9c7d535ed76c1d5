import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'yaqinlashib-ongga',
  tur: 'harakat',
  nom: "Yaqinlashib o'ngga",
  toifa: 'sokin',
  tartib: 15,
  hisob: (p, k) => delta({ joyX: (0.5 - p) * k * 0.5, olcham: 1 + k * (0.5 + p) }),
};

export default harakat;
