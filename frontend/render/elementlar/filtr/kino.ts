import type { FiltrElementi } from '../../elementTurlari';
import { uiText } from '../../../matnlar/index.ts';
import { gradientWash } from '../../kompozitor/qoplama';

const filtr: FiltrElementi = {
  id: 'kino',
  tur: 'filtr',
  nom: uiText('filtr.kino'),
  tartib: 8,
  ai: 'cinematic',
  sozlamalar: [],
  css: () => 'contrast(1.1) saturate(1.05)',
  qoplama: gradientWash('#1e6f8a', '#ff8a3c', 0.4),
};

export default filtr;
