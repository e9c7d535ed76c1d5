import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { vignette } from '../../kompozitor/qoplama';

const filtr: FiltrElementi = {
  id: 'vinyetka',
  tur: 'filtr',
  nom: uiText('filtr.vinyetka'),
  tartib: 9,
  ai: 'vignette',
  sozlamalar: [],
  css: () => 'contrast(1.03)',
  qoplama: vignette(0.6),
};

export default filtr;
