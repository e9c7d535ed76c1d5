// The text panel: the text itself and its element (the kind of caption it is drawn as).
import type { ReactElement } from 'react';
import { setClipText } from '../../project/tahrir/kliplar';
import { applyTextStyle } from '../../project/tahrir/uslublar';
import { elementCatalogue, listTextStyles } from '../../render/katalog';
import { uiText } from '../../matnlar';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';
import { StyleChoice } from '../UslubTanlov';

function TextPanel({ klip, tahrir }: PanelProps): ReactElement {
  const turlar = listTextStyles(elementCatalogue).filter((e) => e.guruh === undefined);
  const element = klip.element ?? '';
  const notanish = element !== '' && !elementCatalogue.yozuv.has(element);
  return (
    <>
      <label className="maydon">
        <span>{uiText('yozuv.matn')}</span>
        <textarea
          rows={3}
          data-yozuv-matn=""
          key={klip.id}
          defaultValue={klip.matn}
          onBlur={(e) => tahrir((l) => setClipText(l, klip.id, e.target.value))}
        />
      </label>
      <label className="maydon">
        <span>{uiText('yozuv.shablon')}</span>
        <select value={element} onChange={(e) => tahrir((l) => applyTextStyle(l, [klip.id], { element: e.target.value }))}>
          {notanish && <option value={element}>{uiText('yozuv.notanish')}</option>}
          {turlar.map((t) => (
            <option key={t.id} value={t.id}>
              {t.nom}
            </option>
          ))}
        </select>
      </label>
      <StyleChoice klip={klip} tahrir={tahrir} qoy={(l, yamoq) => applyTextStyle(l, [klip.id], { uslub: yamoq })} />
      {typeof klip.sozlama.uslub === 'string' && <p className="izoh">{uiText('yozuv.montajUslubiIzoh')}</p>}
    </>
  );
}

const panel: InspectorPanel = { id: 'yozuv', nom: uiText('uskuna.yozuv'), tartib: 0, kerakmi: (k) => k.turi === 'matn', Panel: TextPanel };
export default panel;
