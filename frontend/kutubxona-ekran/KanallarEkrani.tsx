// The channels screen: the user's channel profiles, each edited in a form with its template, voice,
// subtitles, montage style and watermark.
import { Pencil, Trash2 } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { cultureChoices, cultureCountries, defaultCulture, findVoiceStyle, narrationLanguages, voiceStyleByGenre, voiceStyles } from '../katalog';
import {
  type ChannelProfile,
  type VideoTemplate,
  type VisualStyle,
  allTemplates,
  builtinStyles,
  cameraStrengths,
  checkChannelName,
  defaultTemplateId,
  findTemplate,
  genreTemplates,
  isBottomCornerInVertical,
  newChannel,
  normalizeChannel,
  subtitleKinds,
  templateById,
  videoFormats,
  voiceSources,
  watermarkCorners,
  watermarkKinds,
  channelsDocument,
  templatesDocument,
  userStylesDocument,
} from '../kutubxona';
import { invokeKalitHolati, type KeyPresence } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useFollowedList } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';
import { useTypingSettled } from '../ui/useTypingSettled';
import { canWrite, useLibraryList } from './hujjat';
import { ChannelLogoField } from './KanalLogo';
import { useLibraryFormDraft, useUnsavedLibraryEntry } from './qoralama';
import { CancelSave, ChoiceField, FormHead, ListHead, NumberField, type Option, TextField, optionsOf } from './maydonlar';

/** The user's templates and styles, which the channel form offers after the built-in ones, as stored now. */
function useUserLibrary() {
  return { shablonlar: useFollowedList(templatesDocument), uslublar: useFollowedList(userStylesDocument) };
}

const templateName = (id: string, user: readonly VideoTemplate[]) => findTemplate(id, allTemplates(user))?.nom ?? null;

export function ChannelsScreen(): ReactElement {
  const { state, xabar, store, remove: ochir } = useLibraryList(channelsDocument, { saqlandi: 'kanal.saqlandi', ochirildi: 'kanal.ochirildi' });
  const { shablonlar, uslublar } = useUserLibrary();
  const [tahrir, setTahrir] = useState<ChannelProfile | null>(null);
  useUnsavedLibraryEntry<ChannelProfile>('kanallar', state.holat === 'tayyor', setTahrir);
  const yozsa = canWrite(state);

  const saqla = async (kanal: ChannelProfile): Promise<string | null> => {
    const tekshir = (royxat: readonly ChannelProfile[]) => {
      const k = checkChannelName(kanal, royxat);
      return k === null ? null : uiText(k);
    };
    return tekshir(state.royxat) ?? store(normalizeChannel(kanal), () => setTahrir(null), tekshir);
  };

  if (tahrir) {
    return (
      <ChannelForm
        kanal={tahrir}
        yangi={!state.royxat.some((k) => k.id === tahrir.id)}
        shablonlar={shablonlar}
        uslublar={uslublar}
        saqla={saqla}
        bekor={() => setTahrir(null)}
      />
    );
  }

  return (
    <div data-bolim="kanallar" data-kanallar-ekrani="">
      <ListHead sarlavha="kanallar.sarlavha" yangi="kanallar.yangi" belgi="kanal" yarat={yozsa ? () => setTahrir(newChannel()) : null} doc="kanallar" state={state} xabar={xabar} />
      {state.holat === 'tayyor' && state.royxat.length === 0 && (
        <div className="bosh-holat">
          <h2>{uiText('kanallar.bosh')}</h2>
          <p>{uiText('kanallar.boshIzoh')}</p>
        </div>
      )}
      <div className="royxat">
        {state.royxat.map((k) => (
          <div key={k.id} className="karta kanal" data-kanal={k.nom}>
            <div>
              <h2>{k.nom}</h2>
              <p className="izoh">
                {templateName(k.shablon, shablonlar) ?? uiText('kanal.shablonTopilmadi')} · {uiText(`til.${k.til}`)} · {uiText(`ovoz.${k.ovozManba}`)} ·{' '}
                {k.format}
              </p>
            </div>
            <div className="amallar">
              <button type="button" className="tugma" onClick={() => setTahrir(k)} data-kanal-tahrir="">
                <Pencil /> {uiText('umumiy.tahrirlash')}
              </button>
              <button type="button" className="tugma xavfli" onClick={() => void ochir(k)} data-kanal-ochir="">
                <Trash2 /> {uiText('umumiy.ochirish')}
              </button>
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}

interface FormProps {
  kanal: ChannelProfile;
  yangi: boolean;
  shablonlar: VideoTemplate[];
  uslublar: VisualStyle[];
  saqla: (k: ChannelProfile) => Promise<string | null>;
  bekor: () => void;
}

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

export function ChannelForm({ kanal, yangi, shablonlar, uslublar, saqla, bekor }: FormProps): ReactElement {
  const [k, setK] = useState(kanal);
  const saqlanmagan = useLibraryFormDraft('kanallar', kanal, k, yangi);
  const [xato, setXato] = useState<string | null>(null);
  const [kalitlar, setKalitlar] = useState<KeyPresence>(noKeys);
  const tirik = useTirik();
  const tinch = useTypingSettled();
  useEffect(() => {
    invokeKalitHolati().then((v) => tirik.current && setKalitlar(v), () => {});
  }, [tirik]);
  const set = <F extends keyof ChannelProfile>(f: F, v: ChannelProfile[F]) => setK((old) => ({ ...old, [f]: v }));

  const topilmadi = findTemplate(k.shablon, allTemplates(shablonlar)) === null;
  const shablonGuruhlari = [
    { sarlavha: uiText('kanal.shablonTayyor'), variantlar: genreTemplates.map((t) => ({ qiymat: t.id, matn: t.nom })) },
    ...(shablonlar.length > 0 ? [{ sarlavha: uiText('kanal.shablonOz'), variantlar: shablonlar.map((t) => ({ qiymat: t.id, matn: t.nom })) }] : []),
    ...(topilmadi ? [{ sarlavha: '—', variantlar: [{ qiymat: k.shablon, matn: uiText('kanal.shablonTopilmadiId', { id: k.shablon }) }] }] : []),
    ...(!topilmadi && !genreTemplates.some((t) => t.id === k.shablon) && !shablonlar.some((t) => t.id === k.shablon)
      ? [{ sarlavha: '—', variantlar: [{ qiymat: k.shablon, matn: templateById(k.shablon, allTemplates(shablonlar)).nom }] }]
      : []),
  ];

  const madaniyatlar: Option[] = cultureChoices(k.til, k.madaniyat).map((c) => ({
    qiymat: c,
    matn:
      c === defaultCulture
        ? uiText('madaniyat.avto', { nom: uiText(`mamlakat.${cultureCountries(k.til)[0]}`) })
        : c === ''
          ? uiText('madaniyat.ochiq')
          : uiText(`mamlakat.${c}`),
  }));

  const xizmat = k.ovozManba === 'fayl' ? null : k.ovozManba;
  const shablonUslubi = findVoiceStyle(voiceStyleByGenre(k.shablon));
  const ovozUslubi: Option[] = [
    { qiymat: '__shablon', matn: uiText('kanal.uslubShablon', { nom: shablonUslubi?.nom ?? uiText('tts.uslubsiz') }) },
    { qiymat: '', matn: uiText('tts.uslubsiz') },
    ...voiceStyles.map((s) => ({ qiymat: s.id, matn: s.nom })),
  ];
  const tanlanganUslub = findVoiceStyle(k.ovozUslubi ?? voiceStyleByGenre(k.shablon));

  const montajTopilmadi = k.montaj !== '' && !builtinStyles.some((s) => s.id === k.montaj) && !uslublar.some((s) => s.id === k.montaj);
  const montaj: Option[] = [
    { qiymat: '', matn: uiText('filtr.yoq') },
    ...builtinStyles.map((s) => ({ qiymat: s.id, matn: s.nom })),
    ...uslublar.map((s) => ({ qiymat: s.id, matn: s.nom })),
    ...(montajTopilmadi ? [{ qiymat: k.montaj, matn: uiText('kanal.uslubTopilmadi') }] : []),
  ];

  const yubor = async () => {
    setXato(await saqla(k));
  };

  return (
    <div data-bolim="kanallar" data-kanal-formasi="" onKeyDown={tinch.onKeyDown}>
      <FormHead sarlavha={uiText(yangi ? 'kanal.yangi' : 'kanal.tahrir')} xato={xato} saqlanmagan={saqlanmagan}>
        <CancelSave belgi="kanal" bekor={bekor} tinch={tinch} saqla={yubor} />
      </FormHead>
      <section className="karta">
        <h2>{uiText('kanal.asosiy')}</h2>
        <div className="panjara">
          <TextField yorliq="kanal.nom" nom="nom" qiymat={k.nom} max={60} ozgar={(v) => set('nom', v)} />
          <ChoiceField
            yorliq="kanal.shablon"
            nom="shablon"
            qiymat={k.shablon}
            guruhlar={shablonGuruhlari}
            ozgar={(v) => set('shablon', v)}
            izoh={topilmadi ? <span className="ogoh-matn">{uiText('kanal.shablonTopilmadiIzoh', { nom: templateById(defaultTemplateId).nom })}</span> : undefined}
          />
          <ChoiceField yorliq="kanal.til" nom="til" qiymat={k.til} variantlar={optionsOf(narrationLanguages, (v) => `til.${v}`)} ozgar={(v) => set('til', v)} />
          <ChoiceField yorliq="madaniyat.nom" nom="madaniyat" qiymat={k.madaniyat} variantlar={madaniyatlar} ozgar={(v) => set('madaniyat', v)} izoh={uiText('madaniyat.izoh')} />
          <ChoiceField yorliq="kanal.format" nom="format" qiymat={k.format} variantlar={optionsOf(videoFormats, (v) => `format.${v}`)} ozgar={(v) => set('format', v as ChannelProfile['format'])} />
        </div>
      </section>
      <section className="karta">
        <h2>{uiText('kanal.ovoz')}</h2>
        <div className="panjara">
          <ChoiceField yorliq="kanal.ovozManba" nom="ovozManba" qiymat={k.ovozManba} variantlar={optionsOf(voiceSources, (v) => `ovoz.${v}`)} ozgar={(v) => set('ovozManba', v as ChannelProfile['ovozManba'])} />
          {xizmat && (
            <>
              <TextField yorliq="kanal.ovozNomi" nom="ovozNomi" qiymat={k.ovozNomi} max={100} ozgar={(v) => set('ovozNomi', v)} />
              <ChoiceField
                yorliq="kanal.ovozUslubi"
                nom="ovozUslubi"
                qiymat={k.ovozUslubi ?? '__shablon'}
                variantlar={ovozUslubi}
                ozgar={(v) => set('ovozUslubi', v === '__shablon' ? null : v)}
                izoh={tanlanganUslub?.izoh}
              />
              <TextField
                yorliq="kanal.zaxiraOvoz"
                nom="zaxiraOvoz"
                qiymat={k.zaxiraOvoz}
                max={100}
                joy={xizmat === 'elevenlabs' ? 'Kore' : uiText('kanal.zaxiraElevenJoy')}
                ozgar={(v) => set('zaxiraOvoz', v.trim())}
                izoh={uiText('kanal.zaxiraIzoh')}
              />
              <label className="amallar kx-belgi">
                <input type="checkbox" name="zaxiraAvto" checked={k.zaxiraAvto} onChange={(e) => set('zaxiraAvto', e.target.checked)} />
                <span>{uiText('tts.zaxiraAvto')}</span>
              </label>
            </>
          )}
        </div>
        {xizmat && !kalitlar[xizmat] && <p className="ogoh-matn">{uiText('kanal.kalitYoq', { xizmat: uiText(`kalit.${xizmat}`) })}</p>}
      </section>
      <section className="karta">
        <h2>{uiText('kanal.korinish')}</h2>
        <div className="panjara">
          <ChoiceField yorliq="kanal.subtitr" nom="subtitr" qiymat={k.subtitr} variantlar={optionsOf(subtitleKinds, (v) => `subtitr.${v}`)} ozgar={(v) => set('subtitr', v as ChannelProfile['subtitr'])} />
          <ChoiceField
            yorliq="kanal.montaj"
            nom="montaj"
            qiymat={k.montaj}
            variantlar={montaj}
            ozgar={(v) => set('montaj', v)}
            izoh={montajTopilmadi ? <span className="ogoh-matn">{uiText('kanal.uslubTopilmadiIzoh')}</span> : uiText('kanal.montajIzoh')}
          />
          <ChoiceField yorliq="kanal.kamera" nom="kamera" qiymat={k.kamera} variantlar={optionsOf(cameraStrengths, (v) => `kamera.${v}`)} ozgar={(v) => set('kamera', v as ChannelProfile['kamera'])} />
          <NumberField yorliq="kanal.musiqa" nom="musiqaBalandlik" qiymat={k.musiqaBalandlik} min={0} max={100} ozgar={(v) => set('musiqaBalandlik', v)} izoh={uiText('kanal.musiqaIzoh')} />
        </div>
      </section>
      <section className="karta">
        <h2>{uiText('kanal.suv')}</h2>
        <div className="panjara">
          <ChoiceField yorliq="kanal.suvTur" nom="suvTur" qiymat={k.suvTur} variantlar={optionsOf(watermarkKinds, (v) => `suvTur.${v}`)} ozgar={(v) => set('suvTur', v as ChannelProfile['suvTur'])} />
          {k.suvTur === 'matn' && <TextField yorliq="kanal.suvMatn" nom="suvMatn" qiymat={k.suvMatn} max={60} ozgar={(v) => set('suvMatn', v)} />}
          {k.suvTur === 'logo' && <ChannelLogoField kanalId={k.id} yol={k.suvLogo} ozgar={(v) => set('suvLogo', v)} ochiq />}
          {k.suvTur !== 'yoq' && (
            <>
              <ChoiceField yorliq="kanal.suvJoy" nom="suvJoy" qiymat={k.suvJoy} variantlar={optionsOf(watermarkCorners, (v) => `suvJoy.${v}`)} ozgar={(v) => set('suvJoy', v as ChannelProfile['suvJoy'])} />
              <NumberField yorliq="kanal.suvOlcham" nom="suvOlcham" qiymat={k.suvOlcham} min={2} max={50} ozgar={(v) => set('suvOlcham', v)} />
              <NumberField yorliq="kanal.suvShaffoflik" nom="suvShaffoflik" qiymat={k.suvShaffoflik} min={0} max={100} ozgar={(v) => set('suvShaffoflik', v)} />
            </>
          )}
        </div>
        {k.suvTur !== 'yoq' && isBottomCornerInVertical(k.suvJoy, k.format) && <p className="ogoh-matn">{uiText('kanal.suvShorts')}</p>}
        <p className="izoh">{uiText('kanal.suvIzoh')}</p>
      </section>
    </div>
  );
}
