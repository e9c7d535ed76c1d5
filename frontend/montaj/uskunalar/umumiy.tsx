// The general panel of every clip: heading, kind and start, length, scene-file variant, the
// grouped caption's text and what the scene plans.
import { useEffect, useState, type ReactElement } from 'react';
import { invokeAiSozlamaOqi } from '../../kopruk/buyruqlar/ai';
import { formatDuration, groupSceneFiles } from '../../project/nomlar';
import { setClipText } from '../../project/tahrir/kliplar';
import { setSceneVariant } from '../../project/manbalar';
import { formatUsd, imagePrice } from '../../rasmlar/rasmNavbati';
import { useTirik } from '../../ui/useTirik';
import { uiText } from '../../matnlar';
import { setClipLength } from '../holat/kadrTahrir';
import { named } from '../holat/nomliAmallar';
import { NumberField } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

/** The scene picture drawn anew by the AI image service, with the price of one picture. */
function SceneDraw({ sahna, chiz }: { sahna: string; chiz: (sahna: string) => Promise<void> }): ReactElement {
  const [narx, setNarx] = useState<string | null>(null);
  const [band, setBand] = useState(false);
  const tirik = useTirik();
  useEffect(() => {
    invokeAiSozlamaOqi().then(
      (s) => tirik.current && setNarx(formatUsd(imagePrice(s.rasmModel, s.rasmOlcham))),
      () => tirik.current && setNarx(formatUsd(null)),
    );
  }, []);
  return (
    <div className="maydon">
      <button
        type="button"
        className="tugma"
        data-sahna-chiz={sahna}
        title={uiText('rasmAi.chizIzoh')}
        disabled={band}
        onClick={() => {
          setBand(true);
          void chiz(sahna).finally(() => tirik.current && setBand(false));
        }}
      >
        {uiText(band ? 'rasmAi.chizilmoqda' : 'rasmAi.chiz')}
      </button>
      {narx !== null && <small className="izoh" data-sahna-narx="">{uiText('rasmAi.izoh', { narx })}</small>}
    </div>
  );
}

/** One labelled line of what the scene plans: its narration, camera hint or sounds. */
function ScenePlanLine({ nom, matn }: { nom: string; matn: string }): ReactElement {
  return (
    <div>
      <dt>{uiText(nom)}</dt>
      <dd>{matn}</dd>
    </div>
  );
}

function GeneralPanel({ klip, loyiha, tahrir, klipNomi, royxat, sahnaChiz }: PanelProps): ReactElement {
  const nom = klipNomi(klip) || uiText(`klipTur.${klip.turi}`);
  const sahnaId = klip.manba?.tur === 'sahna' ? klip.manba.sahnaId : null;
  const sahna = sahnaId === null ? undefined : loyiha.sahnalar.find((s) => s.id === sahnaId);
  const fayllar = sahnaId !== null && royxat ? groupSceneFiles([...royxat.rasm, ...royxat.video]).sahnalar[sahnaId] : undefined;
  const variantlar = fayllar ? [...fayllar.rasm, ...fayllar.video] : [];
  const sherik = klip.guruh === null ? undefined : loyiha.kliplar.find((k) => k.id !== klip.id && k.guruh === klip.guruh && k.turi === 'matn');
  return (
    <>
      <div>
        <h2 data-xus-sarlavha="">{nom}</h2>
        <p className="izoh">
          {uiText(`klipTur.${klip.turi}`)} · {formatDuration(klip.boshlanish)}
        </p>
      </div>
      <NumberField
        nom={uiText('montaj.davomiylik')}
        qiymat={Number((klip.davomiylik / 1000).toFixed(2))}
        qadam={0.01}
        min={0.01}
        belgi="davomiylik"
        saqla={(s) => s > 0 && tahrir((l) => setClipLength(l, klip.id, Math.round(s * 1000)), named('uzunlik', klip.id, Math.round(s * 1000)))}
      />
      {variantlar.length > 1 && klip.manba?.tur === 'sahna' && (
        <label className="maydon">
          <span>{uiText('montaj.variant')}</span>
          <select value={klip.manba.variant ?? ''} onChange={(e) => tahrir((l) => setSceneVariant(l, klip.id, e.target.value))}>
            {variantlar.map((v, i) => (
              <option key={v} value={i === 0 ? '' : v}>
                {v}
              </option>
            ))}
          </select>
        </label>
      )}
      {sahnaId !== null && klip.turi === 'rasm' && sahnaChiz && <SceneDraw sahna={sahnaId} chiz={sahnaChiz} />}
      {sherik && (
        <label className="maydon">
          <span>{uiText('montaj.yozuv')}</span>
          <textarea rows={2} data-ketganda-yoziladi="" defaultValue={sherik.matn} key={sherik.id + sherik.matn} onBlur={(e) => tahrir((l) => setClipText(l, sherik.id, e.target.value))} />
        </label>
      )}
      {sahna && (sahna.matn || sahna.harakat || sahna.sfx.length > 0) && (
        <dl className="maydon m-sahna-reja" data-sahna-reja="">
          {sahna.matn && <ScenePlanLine nom="montaj.diktor" matn={sahna.matn} />}
          {sahna.harakat && <ScenePlanLine nom="montaj.harakat" matn={sahna.harakat} />}
          {sahna.sfx.length > 0 && <ScenePlanLine nom="montaj.sfx" matn={sahna.sfx.join(', ')} />}
        </dl>
      )}
    </>
  );
}

const panel: InspectorPanel = { id: 'umumiy', nom: uiText('uskuna.umumiy'), tartib: 1, kerakmi: () => true, Panel: GeneralPanel };
export default panel;
