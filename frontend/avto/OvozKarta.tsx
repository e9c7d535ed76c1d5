// The voice step's card: the mode chips and the panel of the chosen mode (the outside studio's
// blocks and files, the user's own files, or synthesis through a speech service).
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import { findVoiceStyle } from '../katalog/ovozUslublari';
import { errorText, invokeMediaRuxsat, invokeOvozTanla, invokeTtsHolat } from '../kopruk/buyruqlar';
import type { KeyPresence } from '../kopruk/buyruqlar/turlar';
import type { ChannelProfile } from '../kutubxona';
import { uiText } from '../matnlar';
import { serviceNames } from '../ovoz/sintez';
import { studioBlocks } from '../ovoz/studio';
import { StudioFileRows, StudioReadingInstruction, useStudioFiles, useStudioSettings } from '../ovoz/StudioVoicePanel';
import { useFilesDropped } from '../ui/useFilesDropped';
import { avtoVoiceSettings, defaultVoiceMode, groupDigits, planApiNarration, voiceModeKey, voiceModes, type VoiceAction, type VoiceMode } from './ovozQadam';
import type { UserChoice } from './qadamlar';
import { readStored, writeStored } from '../ui/xotira';

export interface OvozKartaProps {
  papka: string;
  skript: string;
  kanal: ChannelProfile | null;
  kalitlar: KeyPresence | null;
  ishTili: string;
  amal: UserChoice<VoiceAction>;
  xato: (matn: string) => void;
}

export function OvozKarta(p: OvozKartaProps): ReactElement {
  const [rejim, setRejim] = useState<VoiceMode>(() => defaultVoiceMode(readStored(voiceModeKey), p.kanal, p.kalitlar));
  const tanla = (r: VoiceMode) => {
    setRejim(r);
    writeStored(voiceModeKey, r);
  };
  const sozlama = useMemo(() => avtoVoiceSettings(p.kanal, p.kalitlar, p.ishTili), [p.kanal, p.kalitlar, p.ishTili]);
  return (
    <div className="avto-ovoz" data-avto-ovoz="">
      <span className="izoh">{uiText('av.o.rejim')}</span>
      <div className="avto-usullar" role="radiogroup" aria-label={uiText('av.o.rejim')}>
        {voiceModes.map((r) => (
          <button key={r} type="button" role="radio" aria-checked={rejim === r} className={rejim === r ? 'tugma tanlangan' : 'tugma'} data-ovoz-rejim={r} onClick={() => tanla(r)}>
            {uiText(`av.o.rejim.${r}`)}
          </button>
        ))}
      </div>
      {rejim === 'studio' && <StudioPanel {...p} ovoz={sozlama.xizmat === 'gemini' && sozlama.ovoz !== '' ? sozlama.ovoz : 'Kore'} uslub={sozlama.uslub} />}
      {rejim === 'fayl' && <FaylPanel {...p} />}
      {rejim === 'api' && <ApiPanel {...p} />}
    </div>
  );
}

function StudioPanel(p: OvozKartaProps & { ovoz: string; uslub: string | null }): ReactElement {
  const bloklar = useMemo(() => studioBlocks(p.skript), [p.skript]);
  const { fayllar, tanla: tanlandi, tayyor } = useStudioFiles(bloklar);
  const studio = useStudioSettings(p.kanal?.id ?? null, p.papka);
  const [ovoz, setOvoz] = useState(p.ovoz);
  const uslub = findVoiceStyle(p.uslub);
  // Files dragged onto the window while the panel is shown land in their blocks.
  useFilesDropped(tanlandi);
  const qosh = async (yollar: string[]) => {
    try {
      await invokeMediaRuxsat(yollar);
      p.amal.give({ tur: 'studio', yollar });
    } catch (e) {
      p.xato(errorText(e));
    }
  };
  return (
    <div className="avto-panel" data-avto-studio="">
      <p>
        {uiText('av.o.studioMaslahat', { ovoz, bolak: bloklar.length })}
        {uslub !== null && <> {uiText('av.o.studioUslub', { uslub: uslub.nom })}</>}
      </p>
      <StudioReadingInstruction sozlama={studio} ovoz={ovoz} setOvoz={setOvoz} />
      <h4>{uiText('av.o.studioFaylSarlavha')}</h4>
      <StudioFileRows bloklar={bloklar} fayllar={fayllar} />
      <div className="avto-tashla" data-avto-studio-tashla="">
        {uiText('av.o.studioTashlaIzoh')}
      </div>
      <p className="izoh">{uiText('av.o.studioQoldaIzoh')}</p>
      <div className="usullar-qator">
        <button type="button" className="tugma" data-studio-tanla="" onClick={() => void invokeOvozTanla(uiText('av.o.studioFaylSarlavha')).then(tanlandi, (e: unknown) => p.xato(errorText(e)))}>
          {uiText('diktor.tanla')}
        </button>
        <button type="button" className="tugma asosiy-tugma" data-avto-studio-qosh="" disabled={tayyor === null} onClick={() => tayyor !== null && void qosh(tayyor)}>
          {uiText('av.o.studioQosh')}
        </button>
      </div>
    </div>
  );
}

function FaylPanel(p: OvozKartaProps): ReactElement {
  const tanla = async () => {
    try {
      const yollar = await invokeOvozTanla(uiText('av.o.faylSarlavha'));
      if (yollar.length === 0) return;
      await invokeMediaRuxsat(yollar);
      p.amal.give({ tur: 'fayl', yollar });
    } catch (e) {
      p.xato(errorText(e));
    }
  };
  return (
    <div className="avto-panel">
      <p className="izoh">{uiText('av.o.faylMaslahat')}</p>
      <button type="button" className="tugma asosiy-tugma" data-avto-ovoz-fayl="" onClick={() => void tanla()}>
        {uiText('av.o.faylTanla')}
      </button>
    </div>
  );
}

function ApiPanel(p: OvozKartaProps): ReactElement {
  const sozlama = useMemo(() => avtoVoiceSettings(p.kanal, p.kalitlar, p.ishTili), [p.kanal, p.kalitlar, p.ishTili]);
  const reja = useMemo(() => planApiNarration(p.skript, sozlama), [p.skript, sozlama]);
  const [keshda, setKeshda] = useState(0);
  useEffect(() => {
    let tirik = true;
    if (reja.sorovlar.length === 0) return;
    void invokeTtsHolat(p.papka, reja.sorovlar).then(
      (bor) => tirik && setKeshda(bor.filter(Boolean).length),
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, [reja]);
  const xizmat = serviceNames[sozlama.xizmat];
  const kalit = p.kalitlar?.[sozlama.xizmat] === true;
  return (
    <div className="avto-panel" data-avto-api="">
      {reja.ovozYoq ? (
        <p className="ogoh">{uiText('av.o.ovozYoq', { xizmat })}</p>
      ) : (
        <p data-avto-tasdiq="">
          {uiText('av.o.tasdiq', { belgi: groupDigits(reja.belgi), bolak: reja.sorovlar.length, daqiqa: reja.daqiqa, xizmat, ovoz: sozlama.ovoz })}
        </p>
      )}
      {keshda > 0 && <p className="izoh">{uiText('av.o.keshda', { n: keshda, jami: reja.sorovlar.length })}</p>}
      <p className="izoh">
        {sozlama.zaxira === null
          ? uiText('av.o.zaxiraYoq')
          : sozlama.zaxiraAvto
            ? uiText('av.o.zaxiraAvto')
            : uiText('av.o.zaxiraBor', { xizmat: serviceNames[sozlama.zaxira.xizmat] })}
      </p>
      {!kalit && <p className="ogoh">{uiText('av.o.kalitYoq', { xizmat })}</p>}
      <button
        type="button"
        className="tugma asosiy-tugma"
        data-avto-ovoz-boshla=""
        disabled={reja.sorovlar.length === 0 || !kalit}
        onClick={() => p.amal.give({ tur: 'api', zaxira: false })}
      >
        {uiText('av.o.boshla')}
      </button>
    </div>
  );
}
