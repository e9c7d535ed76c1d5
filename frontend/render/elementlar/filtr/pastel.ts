import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';

const filtr: FiltrElementi = {
  id: 'pastel',
  tur: 'filtr',
  nom: uiText('filtr.pastel'),
  tartib: 7,
  ai: 'pastel',
  sozlamalar: [],
  css: () => 'saturate(0.7) brightness(1.08) contrast(0.92)',
};

export default filtr;
