// The new-project form: name, channel (which also sets the format), template (the channel's by
// default), format and the location, with the folder the project will get shown while typing.
// "Yaratish" makes the folder, the project and its script work document.
import { useEffect, useState, type FormEvent, type ReactElement } from 'react';
import { joinPath, toSafeFolderName } from '../project';
import { allTemplates, defaultTemplateId, findTemplate, normalizeChannelsDoc, normalizeTemplatesDoc, type ChannelProfile, type VideoTemplate } from '../kutubxona';
import { errorText, invokeKanallarOqi, invokePapkaTanla, invokeShablonlarOqi, invokeStandartJoy } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { newScriptWork, saveScriptWork } from '../ssenariy';
import { ModalDialog } from '../ui/ModalDialog';
import { useEscapeKey } from '../ui/useEscapeKey';
import { desktopProjectsBackend } from './buyruqlar';
import { createProject, type OpenedProject } from './ochish';
import { ChannelField } from '../ui/KanalMaydoni';

export const projectNameMax = 100;

export interface NewProjectStart {
  nom?: string;
  nisbat?: '16:9' | '9:16';
  shablon?: string | null;
}

export interface NewProjectFormProps {
  boshlang: NewProjectStart;
  yaratildi: (loyiha: OpenedProject) => void;
  yop: () => void;
}

export function NewProjectForm({ boshlang, yaratildi, yop }: NewProjectFormProps): ReactElement {
  const [nom, setNom] = useState((boshlang.nom ?? '').slice(0, projectNameMax));
  const [kanallar, setKanallar] = useState<ChannelProfile[]>([]);
  const [shablonlar, setShablonlar] = useState<VideoTemplate[]>(() => allTemplates([]));
  const [kanalId, setKanalId] = useState('');
  const [shablon, setShablon] = useState(boshlang.shablon ?? defaultTemplateId);
  const [nisbat, setNisbat] = useState<'16:9' | '9:16'>(boshlang.nisbat ?? '16:9');
  const [joy, setJoy] = useState<string | null>(null);
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  useEscapeKey(() => !band && yop());

  useEffect(() => {
    void invokeStandartJoy().then(setJoy, (x) => setXato(errorText(x)));
    void invokeKanallarOqi().then((q) => setKanallar(normalizeChannelsDoc(q).kanallar), () => undefined);
    void invokeShablonlarOqi().then((q) => setShablonlar(allTemplates(normalizeTemplatesDoc(q).shablonlar)), () => undefined);
  }, []);

  const kanalTanla = (id: string) => {
    setKanalId(id);
    const kanal = kanallar.find((k) => k.id === id);
    if (!kanal) return;
    setNisbat(kanal.format);
    if (kanal.shablon !== '') setShablon(kanal.shablon);
  };

  const boshqaJoy = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan !== null) setJoy(tanlangan);
  };

  const papkaNomi = toSafeFolderName(nom);
  const yol = joy !== null && papkaNomi !== '' ? joinPath(joy, papkaNomi) : null;

  const yubor = async (e: FormEvent) => {
    e.preventDefault();
    if (joy === null || band) return;
    if (nom.trim() === '') {
      setXato(uiText('loyiha.nomKerak'));
      return;
    }
    setBand(true);
    setXato(null);
    try {
      const kanal = kanallar.find((k) => k.id === kanalId) ?? null;
      const ochildi = await createProject(desktopProjectsBackend(), { nom: nom.trim(), ota: joy, kanalId: kanal?.id ?? null, nisbat, uslub: null });
      const t = findTemplate(shablon, shablonlar);
      await saveScriptWork(
        ochildi.papka,
        newScriptWork({ shablon: t === null ? null : { id: t.id, davomiylik: t.davomiylik }, til: kanal?.til, xizmat: null, madaniyat: kanal?.madaniyat }),
      );
      yaratildi(ochildi);
    } catch (x) {
      setXato(errorText(x));
      setBand(false);
    }
  };

  return (
    <ModalDialog sarlavha={uiText('loyihalar.yangi')} yop={yop} yopiq={band}>
      <form className="ustun" data-yangi-forma="" onSubmit={(e) => void yubor(e)}>
        <p className="izoh">{uiText('loyihalar.yangiIzoh')}</p>
        <label className="maydon">
          <span>{uiText('loyiha.nom')}</span>
          <input type="text" name="nom" value={nom} maxLength={projectNameMax} autoFocus onChange={(e) => setNom(e.target.value.slice(0, projectNameMax))} />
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
          <button type="submit" className="tugma asosiy-tugma" data-yarat="" disabled={joy === null || band}>
            {uiText('hero.yaratish')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
