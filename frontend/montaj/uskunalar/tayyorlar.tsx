// The ready subtitle looks for a focused text clip.
import type { ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { LookGallery } from '../subtitr/Tayyorlar';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

function LooksPanel({ klip, loyiha, tahrir }: PanelProps): ReactElement {
  return <LookGallery klip={klip} loyiha={loyiha} tahrir={tahrir} />;
}

const panel: InspectorPanel = { id: 'tayyorlar', nom: uiText('tayyor.sarlavha'), tartib: 0.5, kerakmi: (k) => k.turi === 'matn', Panel: LooksPanel };
export default panel;
