// The first-project wizard: makes sure an AI key (and, optionally, a channel) exists, then asks for
// the topic, format, language, template, length, name, channel and location, and creates the
// project with its first script work document. The simple variant starts from the home page's topic.
import { Plus } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type FormEvent, type ReactElement } from 'react';
import { languageInfo } from '../katalog';
import {
  allTemplates,
  builtinCharacters,
  charactersForGenre,
  checkChannelName,
  defaultCharacterByGenre,
  findTemplate,
  genreTemplates,
  genreVariantTemplates,
  mainCastFor,
  newChannel,
  newCharacter,
  normalizeChannelsDoc,
  normalizeCharactersDoc,
  normalizeStylesDoc,
  normalizeTemplatesDoc,
  styleCatalogue,
  readChannels,
  templateCharacterKind,
  templateWithStyle,
  variantOfTemplate,
  writeChannels,
  rememberChannel,
  rememberedChannelId,
  type ChannelProfile,
  type RecurringCharacter,
  type TemplateVariant,
  type VideoTemplate,
  type VisualStyle,
} from '../kutubxona';
import {
  errorText,
  invokeAiBekor,
  invokeAiSozlamaOqi,
  invokeKalitHolati,
  invokeKalitQosh,
  invokeKanallarOqi,
  invokePapkaTanla,
  invokePersonajlarOqi,
  invokeShablonlarOqi,
  invokeStandartJoy,
  invokeUslublarOqi,
  type AiSettings,
  type KeyPresence,
} from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { topicCatalogue, type CatalogueTopic } from '../mavzular/katalog';
import { saveScriptWork } from '../ssenariy';
import { changeStoredList } from '../kutubxona-ekran/hujjat';
import { CharacterForm } from '../kutubxona-ekran/QahramonlarEkrani';
import { storeCharacter } from '../kutubxona-ekran/qahramon';
import type { RunControl } from '../ssenariy/ekranTurlari';
import { RepeatAiCheck, useRepeatGuard } from '../ssenariy/TakrorNazorati';
import { ModalDialog } from '../ui/ModalDialog';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useTirik } from '../ui/useTirik';
import { desktopProjectsBackend } from './buyruqlar';
import type { OpenedProject } from './ochish';
import {
  typedLength,
  createProjectAndScript,
  initialChannelId,
  pickTopicSamples,
  suggestsZombie,
  wizardDefaultLength,
  wizardLanguage,
  wizardLengthChoices,
  wizardNotReady,
  wizardProjectName,
  wizardReadiness,
  wizardTemplateId,
  type WizardReadiness,
} from './usta';
import { ChannelField } from '../ui/KanalMaydoni';
import { LanguageOptions } from './TilVariantlari';
import { WizardTopicIdeas } from './WizardTopicIdeas';
import { SizeTypeCard } from '../formatlar/olcham/SizeTypeCard';
import { sizeTypes, type SizeTypeId } from '../formatlar/olcham/turlar';
import { quizTypes, type QuizTypeId } from '../formatlar/quiz/turlar';

type Family = TemplateVariant | 'oz';
const families: readonly TemplateVariant[] = ['2d', 'uch3d', 'blok', 'stiker', 'zombi'];
const topicMax = 1000;

export interface UstaWizardProps {
  /** The topic and format the home page started with (the simple variant). */
  boshlang?: { mavzu: string; nisbat: '16:9' | '9:16' };
  yaratildi: (loyiha: OpenedProject) => void;
  /** Hands the topic and quiz type over to the quiz wizard; without it the quiz family is not offered. */
  quizga?: (mavzu: string, tur: QuizTypeId) => void;
  /** Hands the topic and object type over to the size-comparison wizard; without it that family is not offered. */
  olchamga?: (mavzu: string, tur: SizeTypeId) => void;
  yop: () => void;
}

interface Loaded {
  kalitlar: KeyPresence;
  sozlama: AiSettings;
  kanallar: ChannelProfile[];
  ozShablonlar: VideoTemplate[];
  uslublar: VisualStyle[];
  personajlar: RecurringCharacter[];
  joy: string | null;
}

const orNull = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);

async function loadAll(): Promise<Loaded> {
  const [kalitlar, sozlama, kanallar, shablonlar, uslublar, personajlar, joy] = await Promise.all([
    invokeKalitHolati(),
    invokeAiSozlamaOqi(),
    orNull(invokeKanallarOqi()),
    orNull(invokeShablonlarOqi()),
    orNull(invokeUslublarOqi()),
    orNull(invokePersonajlarOqi()),
    orNull(invokeStandartJoy()),
  ]);
  return {
    kalitlar,
    sozlama,
    kanallar: normalizeChannelsDoc(kanallar).kanallar,
    ozShablonlar: normalizeTemplatesDoc(shablonlar).shablonlar,
    uslublar: normalizeStylesDoc(uslublar, styleCatalogue).uslublar,
    personajlar: normalizeCharactersDoc(personajlar).personajlar,
    joy,
  };
}

function familyTemplates(oila: Family, oz: readonly VideoTemplate[]): readonly VideoTemplate[] {
  if (oila === 'oz') return oz;
  if (oila === '2d') return genreTemplates;
  return genreVariantTemplates.filter((t) => variantOfTemplate(t.id) === oila);
}

function familyOf(id: string, oz: readonly VideoTemplate[]): Family {
  return oz.some((t) => t.id === id) ? 'oz' : variantOfTemplate(id);
}

/** One AI request of the wizard at a time (topic ideas or the repetition check), with its stop. */
function useAiRun(tirik: { current: boolean }): RunControl {
  const [band, setBand] = useState(false);
  const toxtadi = useRef(false);
  return {
    band,
    jarayon: null,
    stop: () => {
      toxtadi.current = true;
      void invokeAiBekor().catch(() => {});
    },
    start: async (body) => {
      if (band) return;
      toxtadi.current = false;
      setBand(true);
      try {
        await body(
          () => {},
          () => toxtadi.current,
        );
      } finally {
        if (tirik.current) setBand(false);
      }
    },
  };
}

export function UstaWizard({ boshlang, yaratildi, quizga, olchamga, yop }: UstaWizardProps): ReactElement {
  const oddiy = boshlang !== undefined;
  const tirik = useTirik();
  const guard = useRepeatGuard();
  const aiRun = useAiRun(tirik);
  const [d, setD] = useState<Loaded | null>(null);
  const [faza, setFaza] = useState<'yuklanmoqda' | 'tayyorlik' | 'savollar'>('yuklanmoqda');
  const [xato, setXato] = useState<string | null>(null);
  const [band, setBand] = useState(false);

  const [kalit, setKalit] = useState('');
  const [kNom, setKNom] = useState('');
  const [kTil, setKTil] = useState('uz');
  const [kFormat, setKFormat] = useState<'16:9' | '9:16'>('16:9');

  const [mavzu, setMavzu] = useState((boshlang?.mavzu ?? '').slice(0, topicMax));
  const [katalog, setKatalog] = useState<CatalogueTopic | null>(null);
  const [goyaHisob, setGoyaHisob] = useState<number | null>(null);
  const [nisbat, setNisbat] = useState<'16:9' | '9:16'>(boshlang?.nisbat ?? '16:9');
  const [til, setTil] = useState<string | null>(null);
  const [kanalId, setKanalId] = useState('');
  const [shablon, setShablon] = useState<string | null>(null);
  const [shablonTanlandi, setShablonTanlandi] = useState(false);
  const [uzunlik, setUzunlik] = useState<number | null>(null);
  const [qolda, setQolda] = useState('');
  const [nom, setNom] = useState('');
  const [joy, setJoy] = useState<string | null>(null);
  const [qahramon, setQahramon] = useState('');
  const [aiOchiq, setAiOchiq] = useState(false);
  const [boshqaFormat, setBoshqaFormat] = useState<'quiz' | 'olcham' | null>(null);
  const [yangiQahramon, setYangiQahramon] = useState<RecurringCharacter | null>(null);

  useEscapeKey(() => {
    if (yangiQahramon !== null) setYangiQahramon(null);
    else if (!band) yop();
  });

  const oqi = async (birinchi: boolean) => {
    try {
      const yangi = await loadAll();
      if (!tirik.current) return;
      setD(yangi);
      if (birinchi) {
        const id = initialChannelId(yangi.kanallar, rememberedChannelId());
        const kanal = yangi.kanallar.find((k) => k.id === id) ?? null;
        setKanalId(id);
        setJoy(yangi.joy);
        if (kanal !== null && !oddiy) setNisbat(kanal.format);
        setShablon(wizardTemplateId(kanal, allTemplates(yangi.ozShablonlar)));
        setFaza(wizardNotReady(wizardReadiness(yangi.kalitlar, yangi.sozlama, yangi.kanallar)) ? 'tayyorlik' : 'savollar');
      }
    } catch (x) {
      if (tirik.current) setXato(errorText(x));
    }
  };
  useEffect(() => void oqi(true), []);

  const hamma = useMemo(() => (d === null ? genreTemplates : allTemplates(d.ozShablonlar)), [d]);
  const tayyorlik: WizardReadiness | null = d === null ? null : wizardReadiness(d.kalitlar, d.sozlama, d.kanallar);
  const kanal = d?.kanallar.find((k) => k.id === kanalId) ?? null;
  const shablonT = shablon === null ? null : findTemplate(shablon, hamma);
  const joriyUzunlik = typedLength(qolda) ?? uzunlik ?? wizardDefaultLength(shablonT, nisbat, oddiy);
  const tilTanlov = wizardLanguage({ tanlangan: til, mavzu, katalogSarlavha: katalog?.sarlavha ?? null, kanal });
  const oila: Family = shablon === null ? '2d' : familyOf(shablon, d?.ozShablonlar ?? []);
  const kanalJanri = kanal === null || kanal.shablon === '' ? null : kanal.shablon.split('--')[0]!;
  const tavsiyaJanr = kanalJanri !== null && genreTemplates.some((t) => t.id === kanalJanri) ? kanalJanri : null;
  const qahramonlar = d === null || shablon === null ? [] : charactersForGenre([...builtinCharacters, ...d.personajlar], shablon);
  const standartQahramon = shablon === null ? null : defaultCharacterByGenre(shablon);
  const ozimmi = (id: string) => d?.personajlar.some((q) => q.id === id) === true;

  const kalitSaqla = () =>
    void (async () => {
      if (kalit.trim() === '') return;
      setBand(true);
      setXato(null);
      try {
        await invokeKalitQosh('gemini', kalit.trim());
        setKalit('');
        await oqi(false);
      } catch (x) {
        setXato(errorText(x));
      } finally {
        setBand(false);
      }
    })();

  const kanalYarat = () =>
    void (async () => {
      if (d === null) return;
      const yangi: ChannelProfile = { ...newChannel(), nom: kNom.trim().slice(0, 60), til: kTil, format: kFormat };
      const muammo = checkChannelName(yangi, d.kanallar);
      if (muammo !== null) {
        setXato(uiText(muammo));
        return;
      }
      setBand(true);
      setXato(null);
      const r = await changeStoredList(
        'kanallar',
        async () => {
          const o = await readChannels();
          return { list: o.kanallar, yangiroq: o.yangiroq };
        },
        writeChannels,
        (royxat) => {
          const band = checkChannelName(yangi, royxat);
          return band === null ? [...royxat, yangi] : uiText(band);
        },
      );
      if (!tirik.current) return;
      if (r.ok) {
        await oqi(false);
        kanalTanla(yangi.id, yangi);
        setKNom('');
      } else setXato(r.xato);
      setBand(false);
    })();

  const kanalTanla = (id: string, topilgan?: ChannelProfile) => {
    setKanalId(id);
    const k = topilgan ?? d?.kanallar.find((c) => c.id === id) ?? null;
    if (k === null) return;
    setNisbat(k.format);
    setUzunlik(null);
    setQolda('');
    setTil(null);
    if (!shablonTanlandi && k.shablon !== '' && findTemplate(k.shablon, hamma) !== null) setShablon(k.shablon);
  };

  const shablonTanla = (id: string) => {
    setShablon(id);
    setShablonTanlandi(true);
    setQahramon('');
  };

  const oilaTanla = (yangi: Family) => {
    if (d === null) return;
    setBoshqaFormat(null);
    if (yangi === 'oz') {
      const birinchi = d.ozShablonlar[0];
      if (birinchi) shablonTanla(birinchi.id);
      return;
    }
    const janr = oila === 'oz' || shablon === null ? (tavsiyaJanr ?? 'psixologiya') : shablon.split('--')[0]!;
    shablonTanla(templateWithStyle(janr, yangi));
  };

  const goya = () => {
    const keyingi = goyaHisob === null ? Math.floor(Math.random() * 1000) : goyaHisob + 1;
    setGoyaHisob(keyingi);
  };
  const goyalar = goyaHisob === null || shablon === null ? [] : pickTopicSamples(topicCatalogue, shablon, 3, goyaHisob);

  const mavzuYoz = (matn: string) => {
    const m = matn.slice(0, topicMax);
    setMavzu(m);
    if (katalog !== null && m.trim() !== katalog.sarlavha) setKatalog(null);
  };

  const joyTanla = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan !== null) setJoy(tanlangan);
  };

  const boshla = async (e: FormEvent) => {
    e.preventDefault();
    if (d === null || band || joy === null) return;
    if (mavzu.trim() === '') {
      setXato(uiText('usta.mavzuKerak'));
      return;
    }
    if (tayyorlik?.ai === null) {
      setFaza('tayyorlik');
      return;
    }
    setBand(true);
    setXato(null);
    try {
      if (!(await guard.tekshir({ mavzu, kanalId: kanal?.id ?? null, loyiha: '' }))) {
        setBand(false);
        return;
      }
      const tanlanganQahramon = qahramon === '' || qahramon === standartQahramon || shablon === null ? null : mainCastFor(qahramon, shablon, qahramonlar);
      const loyiha = await createProjectAndScript(
        {
          nom: wizardProjectName(nom, mavzu),
          ota: joy,
          kanal,
          nisbat,
          shablon,
          hammaShablon: hamma,
          katalogMavzu: katalog !== null && katalog.sarlavha === mavzu.trim() ? { id: katalog.id, sarlavha: katalog.sarlavha } : null,
          mavzu,
          davomiylik: joriyUzunlik,
          ssenariyKerak: true,
          ozUslublar: d.uslublar,
          qahramonlar: tanlanganQahramon,
          til: tilTanlov.til,
        },
        {
          loyihalar: desktopProjectsBackend(),
          sozlamalar: async () => ({ kalitlar: await invokeKalitHolati(), sozlama: await invokeAiSozlamaOqi() }),
          ishYoz: saveScriptWork,
        },
      );
      rememberChannel(kanal?.id ?? '');
      yaratildi(loyiha);
    } catch (x) {
      if (!tirik.current) return;
      setXato(errorText(x));
      setBand(false);
    }
  };

  /** Saves the character made from the new-character card and chooses it. */
  const qahramonSaqla = async (c: RecurringCharacter): Promise<string | null> => {
    const r = await storeCharacter(c);
    if (!r.ok) return r.xato;
    if (tirik.current) {
      setD((old) => (old === null ? old : { ...old, personajlar: r.royxat }));
      setQahramon(r.personaj.id);
      setYangiQahramon(null);
    }
    return null;
  };

  const orqaga = () => {
    if (faza === 'savollar' && tayyorlik !== null && wizardNotReady(tayyorlik)) setFaza('tayyorlik');
    else yop();
  };

  const xatoQatori = xato !== null && (
    <p className="xato" role="alert" data-usta-xato="">
      {xato}
    </p>
  );

  let ichi: ReactElement;
  if (faza === 'yuklanmoqda' || d === null || tayyorlik === null) {
    ichi = <p className="izoh">{uiText('usta.yuklanmoqda')}</p>;
  } else if (faza === 'tayyorlik') {
    const ovozBor = tayyorlik.elevenlabs || tayyorlik.ai === 'gemini';
    ichi = (
      <div className="usta-tayyorlik" data-usta-tayyorlik="">
        <p className="izoh">{uiText('usta.tayyorlikIzoh')}</p>
        <section className="usta-shart" data-shart="ai">
          <div className="usta-shart-bosh">
            <span className={tayyorlik.ai !== null ? 'usta-belgi-holat tayyor' : 'usta-belgi-holat'}>{tayyorlik.ai !== null ? '✓' : '1'}</span>
            <h3>{uiText('usta.aiSarlavha')}</h3>
            {tayyorlik.ai !== null && <span className="usta-belgi">{uiText('usta.aiBor', { xizmat: tayyorlik.ai })}</span>}
          </div>
          {tayyorlik.ai === null && (
            <>
              <p className="usta-shart-yordam">{uiText('usta.aiIzoh')}</p>
              <div className="usta-shart-forma">
                <input type="password" autoComplete="off" placeholder={uiText('usta.aiKalit')} value={kalit} data-usta-kalit="" onChange={(e) => setKalit(e.target.value)} />
                <button type="button" className="tugma" disabled={band || kalit.trim() === ''} onClick={kalitSaqla}>
                  {uiText('diktor.saqlash')}
                </button>
              </div>
            </>
          )}
        </section>
        <section className="usta-shart" data-shart="kanal">
          <div className="usta-shart-bosh">
            <span className={tayyorlik.kanal ? 'usta-belgi-holat tayyor' : 'usta-belgi-holat'}>{tayyorlik.kanal ? '✓' : '2'}</span>
            <h3>{uiText('usta.kanalSarlavha')}</h3>
            {kanal !== null && <span className="usta-belgi">{uiText('usta.kanalBor', { nom: kanal.nom })}</span>}
          </div>
          <p className="usta-shart-yordam">{uiText('usta.kanalIzoh')}</p>
          {!tayyorlik.kanal && (
            <>
              <div className="usta-shart-forma">
                <label className="maydon">
                  <span>{uiText('usta.kanalNom')}</span>
                  <input type="text" maxLength={60} placeholder={uiText('usta.kanalNomJoy')} value={kNom} data-usta-kanal-nom="" onChange={(e) => setKNom(e.target.value)} />
                </label>
                <label className="maydon">
                  <span>{uiText('usta.kanalTil')}</span>
                  <select value={kTil} onChange={(e) => setKTil(e.target.value)}>
                    <LanguageOptions />
                  </select>
                </label>
                <div className="segment" role="radiogroup" aria-label={uiText('usta.format')}>
                  {(['16:9', '9:16'] as const).map((n) => (
                    <button key={n} type="button" role="radio" aria-checked={n === kFormat} className={n === kFormat ? 'faol' : undefined} data-usta-kanal-format={n} onClick={() => setKFormat(n)}>
                      {n}
                    </button>
                  ))}
                </div>
                <button type="button" className="tugma" disabled={band || kNom.trim() === ''} data-usta-kanal-yarat="" onClick={kanalYarat}>
                  {uiText('usta.kanalYarat')}
                </button>
              </div>
              <p className="usta-shart-yordam">{uiText('usta.kanalsizMumkin')}</p>
            </>
          )}
        </section>
        <section className="usta-shart" data-shart="ovoz">
          <div className="usta-shart-bosh">
            <span className={ovozBor ? 'usta-belgi-holat tayyor' : 'usta-belgi-holat'}>{ovozBor ? '✓' : '3'}</span>
            <h3>{uiText('usta.ovozSarlavha')}</h3>
          </div>
          <p className="usta-shart-yordam">{uiText(tayyorlik.elevenlabs ? 'usta.ovozEleven' : 'usta.ovozGemini')}</p>
        </section>
        {xatoQatori}
        <div className="usta-pastki">
          {tayyorlik.ai === null && <p className="izoh">{uiText('usta.aiShart')}</p>}
          <button type="button" className="tugma asosiy-tugma" data-usta-davom="" disabled={tayyorlik.ai === null} onClick={() => setFaza('savollar')}>
            {uiText('usta.davom')}
          </button>
        </div>
      </div>
    );
  } else {
    const uzunliklar = wizardLengthChoices(shablonT?.davomiylik ?? null, joriyUzunlik);
    const royxat = [shablonT?.nom ?? '', uiText('usta.daqiqa', { n: joriyUzunlik }), languageInfo(tilTanlov.til).nom, kanal?.nom ?? uiText('loyiha.kanalYoq')];
    const oilalar: Family[] = [...families, ...(d.ozShablonlar.length > 0 ? (['oz'] as const) : [])];
    ichi = (
      <form className="usta-savollar" data-usta-savollar="" onSubmit={(e) => void boshla(e)}>
        <section className="usta-mavzu">
          <h3>{uiText('usta.mavzuSavol')}</h3>
          <textarea rows={3} maxLength={topicMax} placeholder={uiText('usta.mavzuJoy')} value={mavzu} data-usta-mavzu="" autoFocus onChange={(e) => mavzuYoz(e.target.value)} />
          <RepeatAiCheck topic={{ mavzu, kanalId: kanal?.id ?? null, loyiha: '' }} xizmat={tayyorlik.ai} control={aiRun} />
          <div className="usta-chiplar">
            <button type="button" className="usta-chip" data-usta-goya="" onClick={goya}>
              {uiText(goyaHisob === null ? 'usta.goyaKerak' : 'usta.goyaBoshqa')}
            </button>
            {goyalar.map((g) => (
              <button
                key={g.id}
                type="button"
                className={katalog?.id === g.id ? 'usta-chip faol' : 'usta-chip'}
                title={g.ilgak}
                onClick={() => {
                  setMavzu(g.sarlavha);
                  setKatalog(g);
                }}
              >
                {g.sarlavha}
              </button>
            ))}
            {tayyorlik.ai !== null && (
              <button type="button" className={aiOchiq ? 'usta-chip faol' : 'usta-chip'} aria-expanded={aiOchiq} data-usta-ai-och="" onClick={() => setAiOchiq((o) => !o)}>
                {uiText('usta.ai.tugma')}
              </button>
            )}
          </div>
          {aiOchiq && tayyorlik.ai !== null && (
            <WizardTopicIdeas
              xizmat={tayyorlik.ai}
              daqiqa={joriyUzunlik}
              kanal={kanal}
              shablon={shablonT}
              til={tilTanlov.til}
              tilTanla={setTil}
              mavzu={mavzu}
              tanla={(sarlavha) => mavzuYoz(sarlavha)}
              control={aiRun}
            />
          )}
        </section>
        <section className="usta-format-til">
          <div className="segment" role="radiogroup" aria-label={uiText('usta.formatSavol')}>
            {(['16:9', '9:16'] as const).map((n) => (
              <button
                key={n}
                type="button"
                role="radio"
                aria-checked={n === nisbat}
                className={n === nisbat ? 'faol' : undefined}
                data-usta-format={n}
                onClick={() => {
                  setNisbat(n);
                  setUzunlik(null);
                  setQolda('');
                }}
              >
                {uiText(`usta.format.${n}`)}
              </button>
            ))}
          </div>
          <label className="usta-til">
            <span>{uiText('usta.til')}</span>
            <select value={tilTanlov.til} data-usta-til="" onChange={(e) => setTil(e.target.value)}>
              <LanguageOptions />
            </select>
            {tilTanlov.manba !== 'standart' && <small className="izoh" data-til-manba={tilTanlov.manba}>{uiText(`usta.tilManba.${tilTanlov.manba}`)}</small>}
          </label>
        </section>
        <section>
          <h3>{uiText('usta.shablonSavol')}</h3>
          <div className="usta-chiplar usta-oilalar">
            {oilalar.map((o) => (
              <button key={o} type="button" className={o === oila && boshqaFormat === null ? 'usta-chip faol' : 'usta-chip'} data-usta-oila={o} onClick={() => oilaTanla(o)}>
                {uiText(`usta.oila.${o}`)}
              </button>
            ))}
            {quizga && (
              <button type="button" className={boshqaFormat === 'quiz' ? 'usta-chip faol' : 'usta-chip'} data-usta-oila="quiz" title={uiText('usta.boshqaQuizIzoh')} onClick={() => setBoshqaFormat('quiz')}>
                {uiText('usta.oila.quiz')}
              </button>
            )}
            {olchamga && (
              <button type="button" className={boshqaFormat === 'olcham' ? 'usta-chip faol' : 'usta-chip'} data-usta-oila="olcham" title={uiText('usta.boshqaOlchamIzoh')} onClick={() => setBoshqaFormat('olcham')}>
                {uiText('ol.tugma')}
              </button>
            )}
          </div>
          {suggestsZombie(mavzu, oila) && (
            <p className="xabar" data-usta-zombi="">
              {uiText('usta.zombiTaklif')}{' '}
              <button type="button" className="tugma" onClick={() => oilaTanla('zombi')}>
                {uiText('usta.zombiQil')}
              </button>
            </p>
          )}
          {boshqaFormat === 'quiz' && quizga && (
            <>
              <p className="izoh">{uiText('usta.boshqaQuizIzoh')}</p>
              <div className="qz-turlar" role="group" aria-label={uiText('qz.u.turSavol')} data-usta-quiz-turlari="">
                {quizTypes.map((t) => (
                  <button key={t.id} type="button" className="qz-tur" data-usta-quiz-tur={t.id} onClick={() => quizga(mavzu, t.id)}>
                    <b>{uiText(t.nom)}</b>
                    <small>{uiText(`${t.nom}.izoh`)}</small>
                  </button>
                ))}
              </div>
            </>
          )}
          {boshqaFormat === 'olcham' && olchamga && (
            <>
              <p className="izoh">{uiText('usta.boshqaOlchamIzoh')}</p>
              <div className="qz-turlar" role="group" aria-label={uiText('ol.u.turSavol')} data-usta-olcham-turlari="">
                {sizeTypes.map((t) => (
                  <SizeTypeCard key={t} tur={t} til={tilTanlov.til} faol={false} tanla={() => olchamga(mavzu, t)} />
                ))}
              </div>
            </>
          )}
          {boshqaFormat === null && <div className="usta-shablonlar">
            {familyTemplates(oila, d.ozShablonlar).map((t) => (
              <button key={t.id} type="button" className={t.id === shablon ? 'usta-shablon faol' : 'usta-shablon'} data-usta-shablon={t.id} onClick={() => shablonTanla(t.id)}>
                <span className="usta-shablon-nom">
                  {t.nom}
                  {tavsiyaJanr !== null && t.id.split('--')[0] === tavsiyaJanr && <span className="usta-belgi">{uiText('usta.tavsiya')}</span>}
                </span>
                <span className="usta-shablon-tavsif">{t.tavsif}</span>
              </button>
            ))}
          </div>}
        </section>
        <section className="usta-sozlamalar">
          <h3>{uiText('usta.uzunlikSavol')}</h3>
          <div className="usta-chiplar">
            {uzunliklar.map((n) => (
              <button key={n} type="button" className={n === joriyUzunlik ? 'usta-chip faol' : 'usta-chip'} data-usta-uzunlik={n} onClick={() => { setUzunlik(n); setQolda(''); }}>
                {uiText('usta.daqiqa', { n })}
              </button>
            ))}
            <input
              type="number"
              className="usta-qolda-uzunlik"
              min={1}
              max={20}
              placeholder={uiText('usta.uzunlikQolda')}
              aria-label={uiText('usta.uzunlikQolda')}
              value={qolda}
              data-usta-qolda=""
              onChange={(e) => setQolda(e.target.value)}
            />
            <span className="izoh">{uiText('usta.daqiqaBirlik')}</span>
          </div>
          <p className="usta-standart izoh" data-usta-standart="">
            {uiText('usta.standart', { royxat: royxat.join(' · ') })}
          </p>
          <details className="usta-qoshimcha">
            <summary>{uiText('usta.qoshimcha')}</summary>
            <p className="izoh">{uiText('usta.qoshimchaIzoh')}</p>
            <label className="maydon">
              <span>{uiText('loyiha.nom')}</span>
              <input type="text" maxLength={100} placeholder={wizardProjectName('', mavzu)} value={nom} data-usta-nom="" onChange={(e) => setNom(e.target.value)} />
            </label>
            <ChannelField kanallar={d.kanallar} qiymat={kanalId} tanla={kanalTanla} attrs={{ 'data-usta-kanal': '' }} />
            <div className="maydon">
              <span>{uiText('loyiha.joy')}</span>
              <div className="usullar-qator">
                <code className="yol" data-usta-joy="">
                  {joy ?? '…'}
                </code>
                <button type="button" className="tugma" onClick={() => void joyTanla()}>
                  {uiText('loyiha.joyOzgartirish')}
                </button>
              </div>
            </div>
          </details>
        </section>
        {shablon !== null && (
          <section data-usta-qahramonlar="">
            <h3>{uiText('usta.qahramon')}</h3>
            <p className="izoh">{uiText('usta.qahramonIzoh')}</p>
            <div className="usta-shablonlar usta-qahramon-kartalar">
              {standartQahramon === null && (
                <button type="button" className={qahramon === '' ? 'usta-shablon faol' : 'usta-shablon'} onClick={() => setQahramon('')}>
                  <span className="usta-shablon-nom">{uiText('usta.qahramonShablon')}</span>
                  <span className="usta-shablon-tavsif">{uiText('usta.qahramonShablonIzoh')}</span>
                </button>
              )}
              {qahramonlar.map((q) => {
                const faol = q.id === qahramon || (qahramon === '' && q.id === standartQahramon);
                return (
                  <button key={q.id} type="button" className={faol ? 'usta-shablon faol' : 'usta-shablon'} data-usta-qahramon={q.id} onClick={() => setQahramon(q.id)}>
                    <span className="usta-shablon-nom">
                      {q.nom}
                      {q.id === standartQahramon && <span className="usta-belgi">{uiText('usta.qahramonStandart')}</span>}
                      {ozimmi(q.id) && <span className="usta-belgi">{uiText('usta.qahramonOzim')}</span>}
                    </span>
                  </button>
                );
              })}
              <button type="button" className="usta-shablon usta-yangi-qahramon" data-usta-yangi-qahramon="" onClick={() => setYangiQahramon(newCharacter(templateCharacterKind(shablon)))}>
                <span className="usta-shablon-nom">
                  <Plus aria-hidden="true" className="usta-yangi-belgi" /> {uiText('personaj.yangi')}
                </span>
                <span className="usta-shablon-tavsif">{uiText('usta.yangiQahramonIzoh')}</span>
              </button>
            </div>
          </section>
        )}
        {xatoQatori}
        <div className="usta-pastki">
          <button type="submit" className="tugma asosiy-tugma usta-boshla" data-usta-boshla="" disabled={band || joy === null || mavzu.trim() === ''}>
            {uiText(band ? 'usta.yaratilmoqda' : 'usta.boshla')}
          </button>
        </div>
      </form>
    );
  }

  return (
    <>
      <ModalDialog sarlavha={uiText('usta.sarlavha')} klass="usta" yop={orqaga} yopiq={band}>
        <p className="izoh">{uiText('usta.sarlavhaIzoh')}</p>
        {ichi}
      </ModalDialog>
      {yangiQahramon !== null && (
        <ModalDialog sarlavha={uiText('personaj.yangi')} klass="usta-qahramon-oyna" yop={() => setYangiQahramon(null)}>
          <CharacterForm personaj={yangiQahramon} yangi saqla={qahramonSaqla} bekor={() => setYangiQahramon(null)} />
        </ModalDialog>
      )}
      {guard.dialog}
    </>
  );
}
