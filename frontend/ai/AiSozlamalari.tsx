// The AI-settings card: the main service, each text service's model and test, the other service's
// address, coordinates and extra parameters with the one-click OpenRouter setup, and the image model.
import { useEffect, useState, type ReactElement } from 'react';
import { errorText, invokeAiSina, invokeAiSozlamaOqi, type AiSettings, type KeyPresence } from '../kopruk/buyruqlar';
import { saveAiSettings, unsavedAiSettings } from './sozlamaYozuv';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';
import { useOnePress } from '../ui/useOnePress';
import { useTypingSettled } from '../ui/useTypingSettled';
import { MessageLine, type FormMessage } from './KalitShakllari';
import { formatUsd, imageModels, imagePrice, imageSizes } from './rasmNarxi';
import {
  aiModelChoices,
  aiTextServices,
  coordinateModes,
  defaultAiSettings,
  isAiServiceReady,
  isOpenRouterEndpoint,
  isValidEndpointUrl,
  isValidExtraParams,
  openRouterDefaults,
  otherParamPresets,
  supportsWebSearch,
  type AiTextService,
  type ParamPresetId,
} from './sozlamaModeli';
import { ConfirmButton } from '../ui/TasdiqTugmasi';
import { putFormEntry, takeFormEntry } from '../ui/qoralama';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';

/** The model select's entry that opens the field for a hand-typed model. */
export const manualModel = '*qolda*';

type ServiceTest = { tur: 'ish' } | { tur: 'ok'; javob: string } | { tur: 'xato'; matn: string };

export interface AiSettingsSectionProps {
  kalitlar: KeyPresence;
  ozgardi: () => void;
}

/** The form's name for its entry kept when a page goes. */
const aiFormName = 'ai-sozlama';

export function AiSettingsSection({ kalitlar, ozgardi }: AiSettingsSectionProps): ReactElement {
  const [saqlangan, setSaqlangan] = useState<AiSettings | null>(null);
  const [forma, setForma] = useState<AiSettings>(defaultAiSettings);
  // The form holds fields typed on a page that went, not saved.
  const [saqlanmagan, setSaqlanmagan] = useState(false);
  const [xabar, setXabar] = useState<FormMessage>(null);
  const [sinovlar, setSinovlar] = useState<Partial<Record<AiTextService, ServiceTest>>>({});
  const tirik = useTirik();

  const yuklandi = (s: AiSettings) => {
    setSaqlangan(s);
    setForma(s);
  };

  useEffect(() => {
    invokeAiSozlamaOqi().then(
      (s) => {
        if (!tirik.current) return;
        yuklandi(s);
        const qolgan = takeFormEntry<AiSettings>(aiFormName);
        const forma = qolgan === null ? null : unsavedAiSettings(qolgan.base, qolgan.mine, s);
        if (forma === null) return;
        setForma(forma);
        setSaqlanmagan(true);
      },
      (e: unknown) => {
        if (tirik.current) setXabar({ tur: 'xato', matn: errorText(e) });
      },
    );
  }, [tirik]);

  const ozgargan = saqlangan !== null && JSON.stringify(saqlangan) !== JSON.stringify(forma);
  const manzilYomon = forma.boshqaUrl.trim() !== '' && !isValidEndpointUrl(forma.boshqaUrl.trim());
  const paramYomon = !isValidExtraParams(forma.boshqaParam);
  const tanlov = (Object.keys(otherParamPresets) as ParamPresetId[]).find((id) => otherParamPresets[id] === forma.boshqaParam.trim());
  const orTayyor =
    isOpenRouterEndpoint(forma) &&
    forma.boshqa.trim() === openRouterDefaults.model &&
    forma.boshqaParam.trim() === openRouterDefaults.param;
  const tasdiqKerak = saqlangan !== null && saqlangan.boshqaUrl !== '' && !isOpenRouterEndpoint(saqlangan);

  // Typed and not saved when the page goes: kept for the form, which the user saves or not.
  const keep = () => putFormEntry(aiFormName, saqlangan !== null && ozgargan ? { base: saqlangan, mine: forma } : null);
  useCloseFlush(keep, keep);

  const maydon = <K extends keyof AiSettings>(nom: K, qiymat: AiSettings[K]) => setForma((f) => ({ ...f, [nom]: qiymat }));

  // A save, and each service's save-and-test, acts once per press: a second press while it runs does nothing.
  const { once } = useOnePress();

  /** Saves and rereads the settings; answers whether they were saved (not when a save already runs). */
  const saqla = async (sozlama: AiSettings = forma): Promise<boolean> => {
    let saqlandi = false;
    await once(async () => {
      saqlandi = await saqlaNow(sozlama);
    }, 'saqla');
    return saqlandi;
  };

  const saqlaNow = async (sozlama: AiSettings): Promise<boolean> => {
    try {
      // The fields this page changed since it read the settings, laid onto them as stored.
      const ochdi = await saveAiSettings(saqlangan, sozlama);
      const yangi = await invokeAiSozlamaOqi();
      if (!tirik.current) return true;
      yuklandi(yangi);
      setSaqlanmagan(false);
      setXabar({ tur: 'ok', matn: uiText(ochdi ? 'ai.kalitOchdi' : 'ai.saqlandi') });
      if (ochdi) ozgardi();
      return true;
    } catch (e) {
      if (tirik.current) setXabar({ tur: 'xato', matn: errorText(e) });
      return false;
    }
  };

  const orUlash = () => {
    void saqla({
      ...forma,
      boshqaUrl: openRouterDefaults.url,
      boshqa: openRouterDefaults.model,
      boshqaParam: openRouterDefaults.param,
      boshqaKoordinata: '1000',
    });
  };

  const sinovQoy = (xizmat: AiTextService, sinov: ServiceTest) => {
    if (tirik.current) setSinovlar((eski) => ({ ...eski, [xizmat]: sinov }));
  };

  // The service's test runs from the press to its answer under the service's own key.
  const sina = (xizmat: AiTextService) =>
    once(async () => {
      if (ozgargan && !(await saqla())) return;
      sinovQoy(xizmat, { tur: 'ish' });
      try {
        sinovQoy(xizmat, { tur: 'ok', javob: await invokeAiSina(xizmat) });
      } catch (e) {
        sinovQoy(xizmat, { tur: 'xato', matn: errorText(e) });
      }
    }, `sina:${xizmat}`);

  // A save or a test reads the typed model, address and parameters once their last keys are in.
  const tinch = useTypingSettled();
  const saqlaTinch = tinch.harakat('saqla', () => saqla());
  const sinaTinch = (xizmat: AiTextService) => tinch.harakat(`sina:${xizmat}`, () => sina(xizmat));

  const tayyor = (xizmat: AiTextService) => isAiServiceReady(xizmat, kalitlar[xizmat], forma);
  const nom = (xizmat: AiTextService) => uiText(`kalit.${xizmat}`);

  return (
    <section className="karta" data-ai-sozlamalar="">
      <h2>{uiText('ai.sarlavha')}</h2>
      <p className="izoh">{uiText('ai.izoh')}</p>
      {saqlanmagan && ozgargan && (
        <p className="xabar ogoh" data-saqlanmagan="">
          {uiText('qoralama.saqlanmagan')}
        </p>
      )}

      {/* Nothing is editable until the stored settings are read, so a late read never overwrites an edit. */}
      <fieldset className="ai-forma" disabled={saqlangan === null} onKeyDown={tinch.onKeyDown}>
      <div className="kalit">
        <label className="maydon">
          <span>{uiText('ai.asosiy')}</span>
          <select value={forma.asosiyXizmat} data-ai-asosiy="" onChange={(e) => maydon('asosiyXizmat', e.target.value)}>
            <option value="">{uiText('ai.asosiy.avto')}</option>
            {aiTextServices.map((xizmat) => (
              <option key={xizmat} value={xizmat}>
                {uiText(tayyor(xizmat) ? 'ai.asosiy.xizmat' : 'ai.asosiy.sozlanmagan', { nom: nom(xizmat) })}
              </option>
            ))}
          </select>
        </label>
        <p className="izoh">{uiText('ai.asosiy.izoh')}</p>
        {(forma.asosiyXizmat === '' || forma.asosiyXizmat === 'boshqa') && (
          <p className="izoh" data-ai-qidiruv-yoq="">
            {uiText('ai.asosiy.qidiruvYoq')}
          </p>
        )}
      </div>

      {aiTextServices.map((xizmat) => {
        const sinov = sinovlar[xizmat];
        return (
          <div className="kalit" key={xizmat} data-ai-xizmat={xizmat}>
            <div className="kalit-bosh">
              <strong>{nom(xizmat)}</strong>
              <span className={tayyor(xizmat) ? 'belgi yashil' : 'belgi'} data-ai-tayyor={tayyor(xizmat) ? '1' : '0'}>
                {uiText(tayyor(xizmat) ? 'ai.tayyor' : 'ai.tayyorEmas')}
              </span>
            </div>
            {!supportsWebSearch(xizmat) && <p className="izoh">{uiText('ai.qidiruvYoq')}</p>}
            {xizmat === 'boshqa' && (
              <OtherServiceAddress
                forma={forma}
                orTayyor={orTayyor}
                tasdiqKerak={tasdiqKerak}
                kalitBor={kalitlar.boshqa}
                manzilYomon={manzilYomon}
                orUlash={orUlash}
                manzil={(v) => maydon('boshqaUrl', v)}
              />
            )}
            <div className="kalit-qator">
              <ModelChoice xizmat={xizmat} model={forma[xizmat]} ozgar={(v) => maydon(xizmat, v)} />
              <button
                type="button"
                className="tugma"
                data-ai-sina=""
                disabled={!tayyor(xizmat) || manzilYomon || paramYomon || sinov?.tur === 'ish'}
                onMouseDown={tinch.onMouseDown}
                onClick={sinaTinch(xizmat)}
              >
                {uiText(sinov?.tur === 'ish' ? 'ai.sinalmoqda' : 'ai.sina')}
              </button>
            </div>
            {xizmat === 'boshqa' && (
              <OtherServiceParams forma={forma} tanlov={tanlov} paramYomon={paramYomon} maydon={maydon} />
            )}
            {sinov?.tur === 'ok' && (
              <p className="xabar" data-ai-sinov="ok">
                {uiText('ai.ishladi', { javob: sinov.javob })}
              </p>
            )}
            {sinov?.tur === 'xato' && (
              <p className="xabar xato" data-ai-sinov="xato">
                {sinov.matn}
              </p>
            )}
          </div>
        );
      })}

      <ImageSettings forma={forma} geminiBor={kalitlar.gemini} maydon={maydon} />

      <div className="amallar kalit">
        <button
          type="button"
          className="tugma asosiy-tugma"
          data-ai-saqla=""
          disabled={!ozgargan || manzilYomon || paramYomon}
          onMouseDown={tinch.onMouseDown}
          onClick={() => saqlaTinch()}
        >
          {uiText('umumiy.saqlash')}
        </button>
      </div>
      </fieldset>
      <MessageLine xabar={xabar} />
    </section>
  );
}

function ModelChoice({ xizmat, model, ozgar }: { xizmat: AiTextService; model: string; ozgar: (v: string) => void }): ReactElement {
  const tavsiyalar = aiModelChoices[xizmat];
  const qolda = !tavsiyalar.includes(model);
  const field = (
    <input
      type="text"
      spellCheck={false}
      value={model}
      placeholder={uiText('ai.modelJoy')}
      aria-label={uiText('ai.model')}
      data-ai-model-maydon=""
      onChange={(e) => ozgar(e.target.value)}
    />
  );
  if (tavsiyalar.length === 0) return field;
  return (
    <>
      <select
        value={qolda ? manualModel : model}
        aria-label={uiText('ai.model')}
        data-ai-model=""
        onChange={(e) => ozgar(e.target.value === manualModel ? '' : e.target.value)}
      >
        {tavsiyalar.map((m) => (
          <option key={m} value={m}>
            {m}
          </option>
        ))}
        <option value={manualModel}>{uiText('ai.qolda')}</option>
      </select>
      {qolda && field}
    </>
  );
}

interface OtherServiceAddressProps {
  forma: AiSettings;
  orTayyor: boolean;
  tasdiqKerak: boolean;
  kalitBor: boolean;
  manzilYomon: boolean;
  orUlash: () => void;
  manzil: (v: string) => void;
}

function OtherServiceAddress(props: OtherServiceAddressProps): ReactElement {
  const { forma } = props;
  return (
    <>
      {!props.orTayyor && (
        <div className="amallar" data-ai-or="">
          {props.tasdiqKerak ? (
            <ConfirmButton matn={uiText('ai.or.ulash')} savol={uiText('ai.or.soroq')} amal={props.orUlash} data-ai-or-ulash="" />
          ) : (
            <button type="button" className="tugma" data-ai-or-ulash="" onClick={props.orUlash}>
              {uiText('ai.or.ulash')}
            </button>
          )}
          <p className="izoh">{uiText('ai.or.izoh')}</p>
        </div>
      )}
      {isOpenRouterEndpoint(forma) && !props.kalitBor && (
        <p className="xabar ogoh" data-ai-or-kalit="">
          {uiText('ai.or.kalitKerak')}
        </p>
      )}
      <label className="maydon">
        <span>{uiText('ai.manzil')}</span>
        <input
          type="text"
          spellCheck={false}
          value={forma.boshqaUrl}
          placeholder={uiText('ai.manzilJoy')}
          data-ai-manzil=""
          onChange={(e) => props.manzil(e.target.value)}
        />
      </label>
      {props.manzilYomon && (
        <p className="xabar xato" data-ai-manzil-xato="">
          {uiText('ai.manzilXato')}
        </p>
      )}
    </>
  );
}

interface OtherServiceParamsProps {
  forma: AiSettings;
  tanlov: ParamPresetId | undefined;
  paramYomon: boolean;
  maydon: <K extends keyof AiSettings>(nom: K, qiymat: AiSettings[K]) => void;
}

function OtherServiceParams({ forma, tanlov, paramYomon, maydon }: OtherServiceParamsProps): ReactElement {
  return (
    <>
      <div className="kalit-qator">
        <label className="maydon">
          <span>{uiText('ai.koordinata')}</span>
          <select value={forma.boshqaKoordinata} data-ai-koordinata="" onChange={(e) => maydon('boshqaKoordinata', e.target.value)}>
            {coordinateModes.map((k) => (
              <option key={k} value={k}>
                {uiText(`ai.koordinata.${k}`)}
              </option>
            ))}
          </select>
        </label>
        <label className="maydon">
          <span>{uiText('ai.tanlov')}</span>
          <select
            value={tanlov ?? ''}
            data-ai-tanlov=""
            onChange={(e) => maydon('boshqaParam', e.target.value === '' ? '' : otherParamPresets[e.target.value as ParamPresetId])}
          >
            <option value="">{uiText('ai.tanlov.yoq')}</option>
            {(Object.keys(otherParamPresets) as ParamPresetId[]).map((id) => (
              <option key={id} value={id}>
                {uiText(`ai.tanlov.${id}`)}
              </option>
            ))}
          </select>
        </label>
      </div>
      <label className="maydon">
        <span>{uiText('ai.param')}</span>
        <input
          type="text"
          spellCheck={false}
          value={forma.boshqaParam}
          placeholder={uiText('ai.paramJoy')}
          data-ai-param=""
          onChange={(e) => maydon('boshqaParam', e.target.value)}
        />
      </label>
      {paramYomon ? (
        <p className="xabar xato" data-ai-param-xato="">
          {uiText('ai.paramXato')}
        </p>
      ) : (
        <p className="izoh">{uiText('ai.paramIzoh')}</p>
      )}
    </>
  );
}

interface ImageSettingsProps {
  forma: AiSettings;
  geminiBor: boolean;
  maydon: <K extends keyof AiSettings>(nom: K, qiymat: AiSettings[K]) => void;
}

function ImageSettings({ forma, geminiBor, maydon }: ImageSettingsProps): ReactElement {
  const boshqaModel = !(imageModels as readonly string[]).includes(forma.rasmModel);
  return (
    <div className="kalit" data-rasm-ai="">
      <div className="kalit-bosh">
        <strong>{uiText('rasmAi.sarlavha')}</strong>
        <span className={geminiBor ? 'belgi yashil' : 'belgi'}>{uiText(geminiBor ? 'ai.tayyor' : 'rasmAi.kalitKerak')}</span>
      </div>
      <div className="kalit-qator">
        <label className="maydon">
          <span>{uiText('rasmAi.model')}</span>
          <select value={forma.rasmModel} data-rasm-model="" onChange={(e) => maydon('rasmModel', e.target.value)}>
            {boshqaModel && <option value={forma.rasmModel}>{forma.rasmModel}</option>}
            {imageModels.map((m) => (
              <option key={m} value={m}>
                {uiText(`rasmAi.model.${m}`)}
              </option>
            ))}
          </select>
        </label>
        <label className="maydon">
          <span>{uiText('rasmAi.olcham')}</span>
          <select value={forma.rasmOlcham} data-rasm-olcham="" onChange={(e) => maydon('rasmOlcham', e.target.value)}>
            {imageSizes.map((o) => (
              <option key={o} value={o}>
                {uiText(`rasmAi.olcham.${o}`)}
              </option>
            ))}
          </select>
        </label>
      </div>
      <p className="izoh">{uiText('rasmAi.izoh', { narx: formatUsd(imagePrice(forma.rasmModel, forma.rasmOlcham)) })}</p>
    </div>
  );
}
