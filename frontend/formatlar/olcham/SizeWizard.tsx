// The size-comparison creation wizard: object type, language and topic, object count and shape,
// and the project name; it creates the project, writes the size document and opens the studio.
import { useState, type ReactElement } from 'react';
import { errorText } from '../../kopruk/buyruqlar';
import { invokeStandartJoy } from '../../kopruk/buyruqlar/loyiha';
import { uiText } from '../../matnlar';
import { useRepeatGuard } from '../../ssenariy/TakrorNazorati';
import { ModalDialog } from '../../ui/ModalDialog';
import { useWizardPlace } from '../kanalTanlov';
import { newSizeDoc } from './hujjat';
import { SizeTypeCard } from './SizeTypeCard';
import { createSizeDoc } from './studioIsh';
import { findSizePreset, pickLanguage, sizePresetRange, sizePresets, sizePresetWork } from './tayyorlar';
import { sizeLimits, sizeTypes, type SizeTypeId } from './turlar';
import { ChannelField } from '../../ui/KanalMaydoni';
import { LimitedInput, LimitedTextarea } from '../../ui/LimitedText';
import { useTypingSettled } from '../../ui/useTypingSettled';
import { NarrationLanguageSelect } from '../Tanlovlar';

export interface SizeWizardProps {
  /** Creates the project (no script) in the chosen folder for the chosen channel and answers its folder. */
  yarat: (o: { nom: string; nisbat: '16:9' | '9:16'; kanalId: string | null; ota: string }) => Promise<string>;
  ochildi: (papka: string) => void;
  yop: () => void;
  /** The topic handed over from the first-project wizard. */
  mavzu?: string;
  /** The object type chosen in the first-project wizard. */
  tur?: SizeTypeId;
  /** Opens another project (the repetition guard's archived one). */
  boshqaLoyihaOch?: (papka: string) => void;
}

const countChips = [10, 15, 20, 25] as const;

export function SizeWizard(p: SizeWizardProps): ReactElement {
  const guard = useRepeatGuard(p.boshqaLoyihaOch);
  const [tur, setTur] = useState<SizeTypeId>(p.tur ?? 'hayvon');
  const [til, setTil] = useState('uz');
  const [tilQolda, setTilQolda] = useState(false);
  const [mavzu, setMavzu] = useState(p.mavzu ?? '');
  const [soni, setSoni] = useState<number>(sizeLimits.soni);
  const [nisbat, setNisbat] = useState<'16:9' | '9:16'>('16:9');
  const [nom, setNom] = useState('');
  const [band, setBand] = useState(false);
  const tinch = useTypingSettled();
  const [xato, setXato] = useState<string | null>(null);
  const [tayyor, setTayyor] = useState<string | null>(null);
  const preset = tayyor === null ? undefined : findSizePreset(tayyor);
  const { kanallar, kanalId, kanal, ota, chooseChannelId, chooseFolder } = useWizardPlace({ setNisbat, setLanguage: (k) => setLanguage(k), tilQolda });

  const choosePreset = (id: string) => {
    if (id === tayyor) {
      setTayyor(null);
      setMavzu('');
      return;
    }
    const x = findSizePreset(id)!;
    setTayyor(id);
    setTur(x.tur);
    setMavzu(pickLanguage(x.mavzular, til));
  };
  const setLanguage = (k: string) => {
    setTil(k);
    if (preset) setMavzu(pickLanguage(preset.mavzular, k));
  };

  const start = async () => {
    setBand(true);
    setXato(null);
    try {
      if (!(await guard.tekshir({ mavzu, kanalId: kanal?.id ?? null, loyiha: '' }))) {
        setBand(false);
        return;
      }
      const loyihaNomi = nom.trim() || [...(mavzu.trim().split('\n')[0] ?? '')].slice(0, 80).join('') || uiText(`ol.tur.${tur}`);
      const papka = await p.yarat({ nom: loyihaNomi, nisbat, kanalId: kanal?.id ?? null, ota: ota || (await invokeStandartJoy()) });
      const doc = preset ? { ...sizePresetWork(preset, { til }), mavzu: [...mavzu].slice(0, sizeLimits.mavzu).join('') } : newSizeDoc({ mavzu, tur, til, soni });
      await createSizeDoc(papka, doc);
      p.ochildi(papka);
    } catch (e) {
      setXato(errorText(e));
      setBand(false);
    }
  };

  return (
    <>
    <ModalDialog sarlavha={uiText('ol.u.sarlavha')} klass="qz-usta" yop={band ? undefined : p.yop}>
      <p className="izoh">{uiText('ol.u.sarlavhaIzoh')}</p>
      <h3>{uiText('ol.u.tayyorBosh')}</h3>
      <div className="qz-turlar" data-tayyorlar="">
        {sizePresets.map((x) => (
          <button key={x.id} type="button" className={x.id === tayyor ? 'qz-tur faol' : 'qz-tur'} aria-pressed={x.id === tayyor} onClick={() => choosePreset(x.id)} data-tayyor={x.id}>
            <b>{pickLanguage(x.nomlar, til)}</b>
            <small>{uiText('ol.u.tayyorRoyxat', { son: x.obyektlar.length, oraliq: sizePresetRange(x, til) })}</small>
          </button>
        ))}
      </div>
      {preset && <p className="izoh">{uiText('ol.u.tayyorIzoh')}</p>}
      <h3>{uiText('ol.u.turSavol')}</h3>
      <div className="qz-turlar">
        {sizeTypes.map((t) => (
          <SizeTypeCard key={t} tur={t} til={til} faol={t === tur} tanla={() => setTur(t)} />
        ))}
      </div>
      {tur === 'maxluq' && <p className="xabar">{uiText('ol.u.maxluqIzoh')}</p>}
      <h3>{uiText('ol.u.mavzuSavol')}</h3>
      <NarrationLanguageSelect value={til} onChange={(k) => { setTilQolda(true); setLanguage(k); }} />
      <label>
        {uiText('ol.mavzu')}
        <LimitedTextarea rows={2} value={mavzu} limit={sizeLimits.mavzu} placeholder={uiText(`ol.mavzuMisol.${tur}`)} onKeyDown={tinch.onKeyDown} onText={setMavzu} data-mavzu="" />
      </label>
      <p className="izoh">{uiText('ol.u.mavzuIzoh')}</p>
      <h3>{uiText('ol.u.soniSavol')}</h3>
      <div className="qz-amallar">
        {preset ? (
          <span className="izoh" data-tayyor-soni="">{uiText('ol.u.tayyorSoni', { son: preset.obyektlar.length })}</span>
        ) : (
          <>
            {countChips.map((n) => (
              <button key={n} type="button" className={n === soni ? 'faol' : ''} onClick={() => setSoni(n)} data-soni={String(n)}>{n}</button>
            ))}
            <input
              type="number"
              aria-label={uiText('ol.soni')}
              min={sizeLimits.soniMin}
              max={sizeLimits.soniMax}
              value={soni}
              onChange={(e) => setSoni(Math.min(sizeLimits.soniMax, Math.max(sizeLimits.soniMin, Math.round(Number(e.target.value) || 0))))}
              data-soni-son=""
            />
          </>
        )}
        {(['16:9', '9:16'] as const).map((n) => (
          <button key={n} type="button" className={n === nisbat ? 'faol' : ''} onClick={() => setNisbat(n)} data-nisbat={n}>{uiText(`format.${n}`)}</button>
        ))}
      </div>
      {!preset && soni > sizeLimits.koP && <p className="xabar" data-kop="">{uiText('ol.u.kop', { son: soni })}</p>}
      <ChannelField kanallar={kanallar} qiymat={kanalId} tanla={chooseChannelId} attrs={{ 'data-kanal': '' }} />
      <label>
        {uiText('loyiha.nom')}
        <LimitedInput value={nom} limit={100} onKeyDown={tinch.onKeyDown} onText={setNom} data-loyiha-nomi="" />
      </label>
      <div className="qz-joy">
        <span>{uiText('loyiha.joy')}</span>
        <code data-joy="">{ota}</code>
        <button type="button" onClick={() => void chooseFolder()} data-joy-tanla="">{uiText('loyiha.joyOzgartirish')}</button>
      </div>
      {xato !== null && <p className="xato" role="alert" data-usta-xato="">{xato}</p>}
      <div className="ek-amallar qz-usta-pastki">
        <button type="button" className="tugma asosiy-tugma" disabled={band} onMouseDown={tinch.onMouseDown} onClick={tinch.harakat('boshla', () => void start())} data-olcham-boshla="">
          {uiText(preset ? 'ol.u.boshlaTayyor' : 'ol.u.boshla')}
        </button>
      </div>
    </ModalDialog>
      {guard.dialog}
    </>
  );
}
