import type { HarakatElementi } from '../../elementTurlari';
import { delta } from '../../kompozitor/harakatDelta';

const tau = 2 * Math.PI;

const harakat: HarakatElementi = {
  id: 'silkinish',
  tur: 'harakat',
  nom: 'Kamera silkinishi',
  toifa: 'urgu',
  tartib: 31,
  hisob: (p, k, d) => {
    // Sums of unrelated frequencies, so the shake never visibly repeats.
    const s = (p * d) / 1000;
    const i = 0.08 * k;
    return delta({
      joyX: (i * (Math.sin(7.3 * tau * s) + 0.6 * Math.sin(13.1 * tau * s + 1.3))) / 1.6,
      joyY: (i * (Math.sin(6.1 * tau * s + 0.4) + 0.6 * Math.sin(11.7 * tau * s + 2.1))) / 1.6,
      olcham: 1 + 3.2 * i,
      burilish: 30 * i * Math.sin(5.7 * tau * s + 0.7),
    });
  },
};

export default harakat;
