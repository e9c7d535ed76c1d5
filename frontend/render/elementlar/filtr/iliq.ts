import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { colourWash } from '../../kompozitor/qoplama';

const filtr: FiltrElementi = {
  id: 'iliq',
  tur: 'filtr',
  nom: uiText('filtr.iliq'),
  tartib: 3,
  ai: 'warm',
  sozlamalar: [],
  css: () => 'saturate(1.08) brightness(1.02)',
  qoplama: colourWash('#ff9a3c', 0.35),
};

export default filtr;
