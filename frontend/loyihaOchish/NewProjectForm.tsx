// The new-project form: name, channel (which also sets the format), template (the channel's by
// default), format and the location, with the folder the project will get shown while typing; in
// automatic mode also the topic and the length. "Yaratish" makes the folder, the project and its
// script work document. The channel and template lists follow their documents: one made in another
// section or page is offered without reopening the form.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import { joinPath, toSafeFolderName } from '../project';
import { allTemplates, channelsDocument, defaultTemplateId, findTemplate, templatesDocument } from '../kutubxona';
import { errorText, invokePapkaTanla, invokeStandartJoy } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { newScriptWork, createScriptWork } from '../ssenariy';
import { LimitedInput, LimitedTextarea } from '../ui/LimitedText';
import { ModalDialog } from '../ui/ModalDialog';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useFollowedList } from '../ui/useFollowedDocument';
import { desktopProjectsBackend } from './buyruqlar';
import { createProject, type OpenedProject } from './ochish';
import { ChannelField } from '../ui/KanalMaydoni';
import { cutChars } from '../project/qiymat';
import { useTypingSettled } from '../ui/useTypingSettled';

export const projectNameMax = 100;
export const formTopicMax = 1000;

/** The length field's minutes: empty means the template's; otherwise rounded into 1..20. */
export function formLength(text: string): number | null {
  const n = Number(text.trim().replace(',', '.'));
  if (text.trim() === '' || !Number.isFinite(n)) return null;
  return Math.min(20, Math.max(1, Math.round(n)));
}

export interface NewProjectStart {
  nom?: string;
  nisbat?: '16:9' | '9:16';
  shablon?: string | null;
  /** The automatic mode's form: topic and length too. */
  avto?: boolean;
}

export interface NewProjectFormProps {
  boshlang: NewProjectStart;
  yaratildi: (loyiha: OpenedProject) => void;
  yop: () => void;
}

export function NewProjectForm({ boshlang, yaratildi, yop }: NewProjectFormProps): ReactElement {
  const [nom, setNom] = useState(cutChars(boshlang.nom ?? '', projectNameMax));
  const kanallar = useFollowedList(channelsDocument);
  const ozShablonlar = useFollowedList(templatesDocument);
  const shablonlar = useMemo(() => allTemplates(ozShablonlar), [ozShablonlar]);
  // The choices are held by id: one removed elsewhere leaves no channel and the default template,
  // shown as they will be used.
  const [tanlanganKanal, setKanalId] = useState('');
  const [tanlanganShablon, setShablon] = useState(boshlang.shablon ?? defaultTemplateId);
  const kanal = kanallar.find((k) => k.id === tanlanganKanal) ?? null;
  const kanalId = kanal?.id ?? '';
  const shablon = findTemplate(tanlanganShablon, shablonlar) === null ? defaultTemplateId : tanlanganShablon;
  const [nisbat, setNisbat] = useState<'16:9' | '9:16'>(boshlang.nisbat ?? '16:9');
  const [joy, setJoy] = useState<string | null>(null);
  const [mavzu, setMavzu] = useState('');
  const [uzunlik, setUzunlik] = useState('');
  const avto = boshlang.avto === true;
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  useEscapeKey(() => !band && yop());

  useEffect(() => {
    let tirik = true;
    void invokeStandartJoy().then((j) => tirik && setJoy(j), (x) => tirik && setXato(errorText(x)));
    return () => {
      tirik = false;
    };
  }, []);

  const kanalTanla = (id: string) => {
    setKanalId(id);
    const tanlangan = kanallar.find((k) => k.id === id);
    if (!tanlangan) return;
    setNisbat(tanlangan.format);
    if (tanlangan.shablon !== '') setShablon(tanlangan.shablon);
  };

  const boshqaJoy = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan !== null) setJoy(tanlangan);
  };

  // The topic fills an empty name, or one still equal to the topic's start.
  const mavzuYoz = (yangi: string) => {
    const t = cutChars(yangi, formTopicMax);
    if (nom === '' || nom === cutChars(mavzu, projectNameMax)) setNom(cutChars(t, projectNameMax));
    setMavzu(t);
  };

  const papkaNomi = toSafeFolderName(nom);
  const yol = joy !== null && papkaNomi !== '' ? joinPath(joy, papkaNomi) : null;

  // The form is read once its fields' last keys are in; a press while it works creates nothing more.
  const tinch = useTypingSettled();
  const yubor = tinch.harakat('yubor', async () => {
    if (joy === null || band) return;
    if (nom.trim() === '') {
      setXato(uiText('loyiha.nomKerak'));
      return;
    }
    if (avto && mavzu.trim() === '') {
      setXato(uiText('ssenariy.mavzuKerak'));
      return;
    }
    setBand(true);
    setXato(null);
    try {
      const ochildi = await createProject(desktopProjectsBackend(), { nom: nom.trim(), ota: joy, kanalId: kanal?.id ?? null, nisbat, uslub: null });
      const t = findTemplate(shablon, shablonlar);
      const ish = newScriptWork({ shablon: t === null ? null : { id: t.id, davomiylik: t.davomiylik }, til: kanal?.til, xizmat: null, madaniyat: kanal?.madaniyat });
      const daqiqa = avto ? formLength(uzunlik) : null;
      await createScriptWork(ochildi.papka, {
        ...ish,
        mavzu: avto ? mavzu.trim() : ish.mavzu,
        sozlama: daqiqa === null ? ish.sozlama : { ...ish.sozlama, davomiylik: daqiqa },
      });
      yaratildi(ochildi);
    } catch (x) {
      setXato(errorText(x));
      setBand(false);
    }
  });

  return (
    <ModalDialog sarlavha={uiText(avto ? 'av.bosh' : 'loyihalar.yangi')} yop={yop} yopiq={band}>
      <form
        className="ustun"
        data-yangi-forma=""
        onKeyDown={tinch.onKeyDown}
        onSubmit={(e) => {
          e.preventDefault();
          yubor();
        }}
      >
        <p className="izoh">{uiText(avto ? 'av.boshIzoh' : 'loyihalar.yangiIzoh')}</p>
        {avto && (
          <label className="maydon">
            <span>{uiText('ssenariy.mavzu')}</span>
            <LimitedTextarea name="mavzu" rows={3} value={mavzu} limit={formTopicMax} autoFocus onText={mavzuYoz} />
          </label>
        )}
        <label className="maydon">
          <span>{uiText('loyiha.nom')}</span>
          <LimitedInput type="text" name="nom" value={nom} limit={projectNameMax} autoFocus={!avto} onText={setNom} />
        </label>
        <ChannelField kanallar={kanallar} qiymat={kanalId} tanla={kanalTanla} attrs={{ name: 'kanal' }} />
        <label className="maydon">
          <span>{uiText('loyihalar.shablon')}</span>
          <select name="shablon" value={shablon} onChange={(e) => setShablon(e.target.value)}>
            {shablonlar.map((t) => (
              <option key={t.id} value={t.id}>
                {t.nom}
              </option>
            ))}
          </select>
        </label>
        {avto && (
          <label className="maydon">
            <span>{uiText('ssenariy.davomiylik')}</span>
            <input
              type="number"
              name="uzunlik"
              min={1}
              max={20}
              step={1}
              value={uzunlik}
              placeholder={String(findTemplate(shablon, shablonlar)?.davomiylik ?? '')}
              onChange={(e) => setUzunlik(e.target.value)}
            />
          </label>
        )}
        <div className="segment" role="radiogroup" aria-label={uiText('hero.format')}>
          {(['16:9', '9:16'] as const).map((n) => (
            <button key={n} type="button" role="radio" aria-checked={n === nisbat} className={n === nisbat ? 'faol' : undefined} data-nisbat={n} onClick={() => setNisbat(n)}>
              {uiText(`format.${n}`)}
            </button>
          ))}
        </div>
        <div className="maydon">
          <span>{uiText('loyiha.joy')}</span>
          <div className="usullar-qator">
            <code className="yol" data-yangi-yol="">
              {yol ?? joy ?? '…'}
            </code>
            <button type="button" className="tugma" onClick={() => void boshqaJoy()}>
              {uiText('loyiha.joyOzgartirish')}
            </button>
          </div>
          <small className="izoh">{uiText('loyiha.joyIzoh')}</small>
        </div>
        {xato !== null && (
          <p className="xato" role="alert" data-yangi-xato="">
            {xato}
          </p>
        )}
        <div className="ek-amallar">
          <button type="button" className="tugma" disabled={band} onClick={yop}>
            {uiText('diktor.bekor')}
          </button>
          <button type="submit" className="tugma asosiy-tugma" data-yarat="" disabled={joy === null || band} onMouseDown={tinch.onMouseDown}>
            {uiText('hero.yaratish')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
