import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';

const filtr: FiltrElementi = {
  id: 'sepiya',
  tur: 'filtr',
  nom: uiText('filtr.sepiya'),
  tartib: 1,
  ai: 'sepia',
  sozlamalar: [],
  css: () => 'sepia(0.8) contrast(1.05) brightness(0.97)',
};

export default filtr;
