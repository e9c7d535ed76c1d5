import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';

const filtr: FiltrElementi = {
  id: 'oqqora',
  tur: 'filtr',
  nom: uiText('filtr.oqqora'),
  tartib: 2,
  ai: 'black_white',
  sozlamalar: [],
  css: () => 'grayscale(1) contrast(1.12)',
};

export default filtr;
