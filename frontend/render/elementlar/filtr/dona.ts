import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { filmGrain } from '../../kompozitor/qoplama';

const filtr: FiltrElementi = {
  id: 'dona',
  tur: 'filtr',
  nom: uiText('filtr.dona'),
  tartib: 10,
  ai: 'film_grain',
  sozlamalar: [],
  css: () => 'contrast(1.05) saturate(0.92)',
  qoplama: filmGrain(0.22),
};

export default filtr;
