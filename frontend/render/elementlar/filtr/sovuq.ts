import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { colourWash } from '../../kompozitor/qoplama';

const filtr: FiltrElementi = {
  id: 'sovuq',
  tur: 'filtr',
  nom: uiText('filtr.sovuq'),
  tartib: 4,
  ai: 'cool',
  sozlamalar: [],
  css: () => 'saturate(0.95) brightness(1.01)',
  qoplama: colourWash('#3c8dff', 0.35),
};

export default filtr;
