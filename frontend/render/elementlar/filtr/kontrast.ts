import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';

const filtr: FiltrElementi = {
  id: 'kontrast',
  tur: 'filtr',
  nom: uiText('filtr.kontrast'),
  tartib: 5,
  ai: 'high_contrast',
  sozlamalar: [],
  css: () => 'contrast(1.25) saturate(1.1)',
};

export default filtr;
