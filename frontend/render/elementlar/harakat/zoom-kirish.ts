import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'zoom-kirish',
  tur: 'harakat',
  nom: 'Yaqinlashish',
  toifa: 'sokin',
  tartib: 1,
  hisob: (p, k) => delta({ olcham: 1 + k * p }),
};

export default harakat;
