// The text panel: the text, its element and the element's choices, the scene captions' mode, the
// drawing style and the look fields (sliders, colours, background, capitals, shadow, appearance, font).
import type { ReactElement } from 'react';
import { setClipText } from '../../project/tahrir/kliplar';
import { applyTextStyle } from '../../project/tahrir/uslublar';
import type { SettingsPatch } from '../../project/turlar';
import { elementCatalogue, listTextStyles, textStyleOf } from '../../render/katalog';
import type { TextSlider } from '../../render/kompozitor/matn';
import { textSliders } from '../../render/kompozitor/matn';
import { styleFonts } from '../../render/shriftlar';
import { uiText } from '../../matnlar';
import {
  appearanceChoices, captionModeOf, captionModes, clearTextLook, copyLookToKind, hasOutlineColour, missingLetters, sameKindTexts,
  setCaptionMode, setTextLook, shownTextLook, slidersOf, textKindOf,
} from '../holat/yozuvKorinish';
import { ColourField, ElementChoices, Slider } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';
import { StyleChoice } from '../UslubTanlov';

const ikki = (v: number) => v.toFixed(2);
const foiz = (v: number) => `${Math.round(v * 100)}%`;

function TextPanel({ klip, loyiha, tahrir, jonli }: PanelProps): ReactElement {
  const turlar = listTextStyles(elementCatalogue).filter((e) => e.guruh === undefined);
  const elementId = klip.element ?? '';
  const element = textStyleOf(elementCatalogue, klip);
  const notanish = elementId !== '' && !elementCatalogue.yozuv.has(elementId);
  const k = shownTextLook(klip, loyiha.nisbat === '9:16');
  const tur = textKindOf(klip);
  const shunday = sameKindTexts(loyiha, klip).length;
  const yetishmaydi = missingLetters(klip);
  const uslubShrifti = styleFonts.find((f) => f.id === k.uslubShrifti);
  const qoy = (yamoq: SettingsPatch) => tahrir((l) => setTextLook(l, klip.id, yamoq));
  const korsat = (yamoq: SettingsPatch) => jonli((l) => setTextLook(l, klip.id, yamoq));

  const slider = (kalit: TextSlider) => (
    <div className="u-qator" key={kalit}>
      <Slider
        nom={uiText(`yozuv.uslub.${kalit}`)}
        izoh={uiText(`yozuv.uslubIzoh.${kalit}`)}
        belgi={`yozuv-${kalit}`}
        qiymat={k.sliders[kalit]}
        {...textSliders[kalit]}
        korinish={ikki}
        jonli={(v) => korsat({ [kalit]: v })}
        saqla={(v) => qoy({ [kalit]: v })}
      />
      {k.ozSliders[kalit] && (
        <button type="button" className="tugma" data-standart={kalit} onClick={() => qoy({ [kalit]: null })}>
          {uiText('yozuv.uslubStandart')}
        </button>
      )}
    </div>
  );
  // A 0..1 share shown in percent: the background's opacity and the shadow's strength.
  const ulush = (kalit: 'fonShaffof' | 'soya', qiymat: number, saqlanadi: (v: number) => number | null) => (
    <Slider
      nom={uiText(`yozuv.${kalit}`)}
      izoh={uiText(`yozuv.${kalit}Izoh`)}
      belgi={`yozuv-${kalit}`}
      qiymat={qiymat}
      min={0}
      max={1}
      qadam={0.05}
      korinish={foiz}
      jonli={(v) => korsat({ [kalit]: v })}
      saqla={(v) => qoy({ [kalit]: saqlanadi(v) })}
    />
  );
  const rang = (kalit: 'rang' | 'matnRang' | 'chegaraRang' | 'fon', nom: string, qiymat: string, tiklash: string | null) => (
    <div className="maydon" key={kalit}>
      <span>{nom}</span>
      <div className="u-qator">
        <ColourField nom={nom} belgi={kalit} qiymat={qiymat} jonli={(v) => korsat({ [kalit]: v })} saqla={(v) => qoy({ [kalit]: v })} />
        {tiklash !== null && typeof klip.sozlama[kalit] === 'string' && (
          <button type="button" className="tugma" data-standart={kalit} onClick={() => qoy({ [kalit]: null })}>
            {tiklash}
          </button>
        )}
      </div>
    </div>
  );

  return (
    <>
      <label className="maydon">
        <span>{uiText('yozuv.matn')}</span>
        <textarea
          rows={3}
          data-yozuv-matn=""
          data-ketganda-yoziladi=""
          defaultValue={klip.matn}
          onBlur={(e) => tahrir((l) => setClipText(l, klip.id, e.target.value))}
        />
      </label>
      <label className="maydon" title={element?.izoh}>
        <span>{uiText('yozuv.shablon')}</span>
        <select data-yozuv-turi="" value={elementId} onChange={(e) => tahrir((l) => applyTextStyle(l, [klip.id], { element: e.target.value }))}>
          {notanish && <option value={elementId}>{uiText('yozuv.notanish')}</option>}
          {turlar.map((t) => (
            <option key={t.id} value={t.id}>
              {t.nom}
            </option>
          ))}
        </select>
        {element?.izoh && <small className="izoh">{element.izoh}</small>}
      </label>
      <ElementChoices tanlovlar={element?.tanlovlar} sozlama={klip.sozlama} qoy={(kalit, id) => qoy({ [kalit]: id })} />
      {tur === 'caption' && (
        <label className="maydon" title={uiText('sarlavha.rejimIzoh')}>
          <span>{uiText('sarlavha.rejim')}</span>
          <select data-sarlavha-rejim="" value={captionModeOf(klip)} onChange={(e) => tahrir((l) => setCaptionMode(l, e.target.value as (typeof captionModes)[number]))}>
            {captionModes.map((r) => (
              <option key={r} value={r}>
                {uiText(`sarlavha.rejim.${r}`)}
              </option>
            ))}
          </select>
        </label>
      )}
      <StyleChoice klip={klip} tahrir={tahrir} qoy={(l, yamoq) => applyTextStyle(l, [klip.id], { uslub: yamoq })} />
      {typeof klip.sozlama.uslub === 'string' && <p className="izoh">{uiText('yozuv.montajUslubiIzoh')}</p>}
      <details className="m-matn-korinish" open data-matn-korinish="">
        <summary>{uiText('yozuv.korinish')}</summary>
        <div className="u-panel">
          {slidersOf(element).map(slider)}
          {rang('rang', uiText('yozuv.rang'), k.rang, uiText('yozuv.shablonRangi'))}
          <div className="u-ikki">
            {rang('matnRang', uiText('yozuv.matnRang'), k.matnRang, uiText('yozuv.uslubStandart'))}
            {hasOutlineColour(element) && rang('chegaraRang', uiText('yozuv.chegaraRang'), k.chegaraRang, uiText('yozuv.uslubStandart'))}
          </div>
          <div className="maydon">
            <label className="belgila">
              <input type="checkbox" data-belgi="fon" checked={k.fon !== null} onChange={(e) => qoy(e.target.checked ? { fon: '#000000', fonShaffof: k.fonShaffof } : { fon: null, fonShaffof: null })} />{' '}
              {uiText('yozuv.fon')}
            </label>
          </div>
          {k.fon !== null && (
            <>
              {rang('fon', uiText('yozuv.fonRang'), k.fon, null)}
              {ulush('fonShaffof', k.fonShaffof, (v) => v)}
            </>
          )}
          <div className="maydon">
            <label className="belgila">
              <input type="checkbox" data-belgi="kattaHarf" checked={k.kattaHarf} onChange={(e) => qoy({ kattaHarf: e.target.checked ? 1 : null })} /> {uiText('yozuv.kattaHarf')}
            </label>
          </div>
          {ulush('soya', k.soya, (v) => (v > 0 ? v : null))}
          <label className="maydon">
            <span>{uiText('yozuv.paydo')}</span>
            <select data-paydo="" value={k.paydo} onChange={(e) => qoy({ paydo: e.target.value || null })}>
              {appearanceChoices.map((p) => (
                <option key={p} value={p}>
                  {uiText(`yozuv.paydo.${p || 'yoq'}`)}
                </option>
              ))}
            </select>
          </label>
          <label className="maydon" title={uiText('yozuv.shriftIzoh')}>
            <span>{uiText('yozuv.shrift')}</span>
            <select data-shrift="" value={k.matnShrift} onChange={(e) => qoy({ matnShrift: e.target.value || null })}>
              <option value="">{uslubShrifti ? `${uiText('yozuv.shrift.uslubdan')} · ${uslubShrifti.nom}` : uiText('yozuv.shrift.uslubdan')}</option>
              {styleFonts.map((f) => (
                <option key={f.id} value={f.id}>
                  {f.nom}
                </option>
              ))}
            </select>
            {yetishmaydi.length > 0 && (
              <small className="ogoh-matn" data-shrift-ogoh="">
                {uiText('yozuv.shriftYetishmaydi', { guruhlar: yetishmaydi.map((g) => uiText(`yozuvGuruh.${g}`)).join(', ') })}
              </small>
            )}
          </label>
          <div className="u-qator">
            {shunday > 1 && (
              <button type="button" className="tugma" data-hammasiga={tur} title={uiText('yozuv.hammasigaIzoh')} onClick={() => tahrir((l) => copyLookToKind(l, klip.id))}>
                {uiText(`yozuv.hammasiga.${tur}`)}
              </button>
            )}
            <button type="button" className="tugma" data-korinish-tozala="" onClick={() => tahrir((l) => clearTextLook(l, klip.id))}>
              {uiText('yozuv.korinishTozala')}
            </button>
          </div>
        </div>
      </details>
    </>
  );
}

const panel: InspectorPanel = { id: 'yozuv', nom: uiText('uskuna.yozuv'), tartib: 0, kerakmi: (k) => k.turi === 'matn', Panel: TextPanel };
export default panel;
