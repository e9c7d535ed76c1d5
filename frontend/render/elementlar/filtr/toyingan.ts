import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';

const filtr: FiltrElementi = {
  id: 'toyingan',
  tur: 'filtr',
  nom: uiText('filtr.toyingan'),
  tartib: 6,
  ai: 'vivid',
  sozlamalar: [],
  css: () => 'saturate(1.45) contrast(1.04)',
};

export default filtr;
