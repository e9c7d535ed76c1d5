// The shape panel: the shape kind, its sliders and choices, and its colour.
import type { ReactElement } from 'react';
import { setShapeSettings } from '../../project/tahrir/uslublar';
import { elementCatalogue, listShapes, readElementParam } from '../../render/katalog';
import { uiText } from '../../matnlar';
import { ElementChoices, Slider } from '../Surgich';
import { StyleChoice } from '../UslubTanlov';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

function ShapePanel({ klip, tahrir, jonli }: PanelProps): ReactElement {
  const shakllar = listShapes(elementCatalogue).filter((s) => s.guruh === undefined);
  const element = klip.element === null ? undefined : elementCatalogue.shakl.get(klip.element);
  const rang = typeof klip.sozlama.rang === 'string' ? klip.sozlama.rang : (element?.rang ?? '#ffd83d');
  return (
    <>
      <label className="maydon">
        <span>{uiText('uskuna.shakl')}</span>
        <select value={klip.element ?? ''} onChange={(e) => tahrir((l) => setShapeSettings(l, klip.id, { element: e.target.value }))}>
          {!element && <option value={klip.element ?? ''}>{uiText('shakl.notanish')}</option>}
          {shakllar.map((s) => (
            <option key={s.id} value={s.id}>
              {s.nom}
            </option>
          ))}
        </select>
      </label>
      {element?.sozlamalar.map((p) => (
        <Slider
          key={p.kalit}
          nom={p.nom}
          qiymat={readElementParam(p, klip.sozlama)}
          min={p.min}
          max={p.max}
          qadam={p.qadam}
          korinish={(v) => v.toFixed(2)}
          jonli={(v) => jonli((l) => setShapeSettings(l, klip.id, { sozlama: { [p.kalit]: v } }))}
          saqla={(v) => tahrir((l) => setShapeSettings(l, klip.id, { sozlama: { [p.kalit]: v } }))}
        />
      ))}
      <ElementChoices tanlovlar={element?.tanlovlar} sozlama={klip.sozlama} qoy={(kalit, id) => tahrir((l) => setShapeSettings(l, klip.id, { sozlama: { [kalit]: id } }))} />
      <StyleChoice klip={klip} tahrir={tahrir} qoy={(l, yamoq) => setShapeSettings(l, klip.id, { sozlama: yamoq })} />
      <label className="maydon">
        <span>{uiText('yozuv.rang')}</span>
        <input type="color" value={rang} onChange={(e) => tahrir((l) => setShapeSettings(l, klip.id, { sozlama: { rang: e.target.value } }))} />
        <button type="button" className="tugma" onClick={() => tahrir((l) => setShapeSettings(l, klip.id, { sozlama: { rang: null } }))}>
          {uiText('shakl.aslRang')}
        </button>
      </label>
    </>
  );
}

const panel: InspectorPanel = { id: 'shakl', nom: uiText('uskuna.shakl'), tartib: 0, kerakmi: (k) => k.turi === 'shakl', Panel: ShapePanel };
export default panel;
