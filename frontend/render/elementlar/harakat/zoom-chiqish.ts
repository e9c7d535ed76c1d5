import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const harakat: HarakatElementi = {
  id: 'zoom-chiqish',
  tur: 'harakat',
  nom: 'Uzoqlashish',
  toifa: 'sokin',
  tartib: 2,
  hisob: (p, k) => delta({ olcham: 1 + k * (1 - p) }),
};

export default harakat;
