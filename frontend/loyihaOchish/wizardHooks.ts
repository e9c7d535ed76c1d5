// The wizard's state: what it reads (keys, settings, the library, the default location) with the
// readiness actions (store a Gemini key, create a channel), the answers with what follows from them,
// and the one AI request that may run at a time.
import { useEffect, useMemo, useRef, useState } from 'react';
import {
  allTemplates,
  builtinCharacters,
  charactersForGenre,
  checkChannelName,
  defaultCharacterByGenre,
  findTemplate,
  genreTemplates,
  newChannel,
  rememberedChannelId,
  channelsDocument,
  charactersDocument,
  templatesDocument,
  userStylesDocument,
  type ChannelProfile,
  type RecurringCharacter,
  type VideoTemplate,
  type VisualStyle,
} from '../kutubxona';
import {
  errorText,
  invokeAiBekor,
  invokeAiSozlamaOqi,
  invokeKalitHolati,
  invokeKalitQosh,
  invokeStandartJoy,
  type AiSettings,
  type KeyPresence,
} from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { changeStoredList } from '../kutubxona-ekran/hujjat';
import type { RunControl } from '../ssenariy/ekranTurlari';
import { typedLength, wizardDefaultLength, wizardLanguage, wizardNotReady, wizardReadiness, wizardTemplateId, wizardVoiceSource, type LanguageSource, type WizardReadiness } from './usta';
import { answersFromLibrary, familyOf, initialAnswers, type Family, type WizardAnswers, type WizardFormat } from './wizardAnswers';
import { cutChars } from '../project/qiymat';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';

export interface WizardLibrary {
  kalitlar: KeyPresence;
  sozlama: AiSettings;
  kanallar: ChannelProfile[];
  ozShablonlar: VideoTemplate[];
  uslublar: VisualStyle[];
  personajlar: RecurringCharacter[];
  joy: string | null;
}

export type WizardPhase = 'yuklanmoqda' | 'tayyorlik' | 'savollar';

const orNull = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);

/** What the wizard reads besides the library: the keys, the AI settings and the default location. */
type WizardBasics = Pick<WizardLibrary, 'kalitlar' | 'sozlama' | 'joy'>;

async function loadBasics(): Promise<WizardBasics> {
  const [kalitlar, sozlama, joy] = await Promise.all([invokeKalitHolati(), invokeAiSozlamaOqi(), orNull(invokeStandartJoy())]);
  return { kalitlar, sozlama, joy };
}

export interface WizardLibraryState {
  d: WizardLibrary | null;
  faza: WizardPhase;
  setFaza: (f: WizardPhase) => void;
  tayyorlik: WizardReadiness | null;
  xato: string | null;
  setXato: (x: string | null) => void;
  band: boolean;
  setBand: (b: boolean) => void;
  /** Stores a Gemini key and reads the readiness again. */
  kalitSaqla: (kalit: string) => Promise<boolean>;
  /** Creates a channel with the readiness form's values; gives it back once stored. */
  kanalYarat: (o: { nom: string; til: string; format: WizardFormat }) => Promise<ChannelProfile | null>;
}

/**
 * Reads what the wizard needs and follows the library lists while it is open: a channel, template,
 * style or character made in another section or page is offered at once. `birinchi` receives the
 * first reading, once every list has been read (or found unreadable).
 */
export function useWizardLibrary(tirik: { current: boolean }, birinchi: (d: WizardLibrary) => void): WizardLibraryState {
  const [asos, setAsos] = useState<WizardBasics | null>(null);
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const uslublar = useFollowedDocument(userStylesDocument);
  const personajlar = useFollowedDocument(charactersDocument);
  const [faza, setFaza] = useState<WizardPhase>('yuklanmoqda');
  const [xato, setXato] = useState<string | null>(null);
  const [band, setBand] = useState(false);

  const d = useMemo<WizardLibrary | null>(
    () =>
      asos === null || ![kanallar, shablonlar, uslublar, personajlar].every(settled)
        ? null
        : { ...asos, kanallar: entriesOf(kanallar), ozShablonlar: entriesOf(shablonlar), uslublar: entriesOf(uslublar), personajlar: entriesOf(personajlar) },
    [asos, kanallar, shablonlar, uslublar, personajlar],
  );

  const oqi = async () => {
    try {
      const yangi = await loadBasics();
      if (tirik.current) setAsos(yangi);
    } catch (x) {
      if (tirik.current) setXato(errorText(x));
    }
  };
  useEffect(() => void oqi(), []);

  const boshlandi = useRef(false);
  useEffect(() => {
    if (d === null || boshlandi.current) return;
    boshlandi.current = true;
    birinchi(d);
    setFaza(wizardNotReady(wizardReadiness(d.kalitlar, d.sozlama, d.kanallar)) ? 'tayyorlik' : 'savollar');
  }, [d]);

  const kalitSaqla = async (kalit: string): Promise<boolean> => {
    if (kalit.trim() === '') return false;
    setBand(true);
    setXato(null);
    try {
      await invokeKalitQosh('gemini', kalit.trim());
      await oqi();
      return true;
    } catch (x) {
      setXato(errorText(x));
      return false;
    } finally {
      setBand(false);
    }
  };

  const kanalYarat = async (o: { nom: string; til: string; format: WizardFormat }): Promise<ChannelProfile | null> => {
    if (d === null) return null;
    const tayyor = wizardReadiness(d.kalitlar, d.sozlama, d.kanallar);
    const yangi: ChannelProfile = { ...newChannel(), nom: cutChars(o.nom.trim(), 60), til: o.til, format: o.format, ovozManba: wizardVoiceSource(tayyor) };
    const muammo = checkChannelName(yangi, d.kanallar);
    if (muammo !== null) {
      setXato(uiText(muammo));
      return null;
    }
    setBand(true);
    setXato(null);
    const r = await changeStoredList(channelsDocument, (royxat) => {
      const band = checkChannelName(yangi, royxat);
      return band === null ? [...royxat, yangi] : uiText(band);
    });
    if (!tirik.current) return null;
    // A stored channel reaches the list as a write of its document.
    if (!r.ok) setXato(r.xato);
    setBand(false);
    return r.ok ? yangi : null;
  };

  const tayyorlik = d === null ? null : wizardReadiness(d.kalitlar, d.sozlama, d.kanallar);
  return { d, faza, setFaza, tayyorlik, xato, setXato, band, setBand, kalitSaqla, kanalYarat };
}

/** The channel, template, length, language and characters the answers come to. */
export interface WizardDerived {
  hamma: readonly VideoTemplate[];
  kanal: ChannelProfile | null;
  /** The template the project gets: the chosen one while it exists. */
  shablon: string | null;
  shablonT: VideoTemplate | null;
  joriyUzunlik: number;
  tilTanlov: { til: string; manba: LanguageSource };
  oila: Family;
  /** The channel's template genre when it is a built-in genre (marked as recommended). */
  tavsiyaJanr: string | null;
  qahramonlar: RecurringCharacter[];
  standartQahramon: string | null;
}

/** What the answers come to against the library (none read yet: the built-in templates only). */
export function deriveWizard(j: WizardAnswers, d: WizardLibrary | null, oddiy: boolean): WizardDerived {
  const hamma = d === null ? genreTemplates : allTemplates(d.ozShablonlar);
  const kanal = d?.kanallar.find((k) => k.id === j.kanalId) ?? null;
  // A chosen template removed in another page gives way to the channel's or the default one, shown and used.
  const shablon = j.shablon === null || d === null || findTemplate(j.shablon, hamma) !== null ? j.shablon : wizardTemplateId(kanal, hamma);
  const shablonT = shablon === null ? null : findTemplate(shablon, hamma);
  const kanalJanri = kanal === null || kanal.shablon === '' ? null : kanal.shablon.split('--')[0]!;
  return {
    hamma,
    kanal,
    shablon,
    shablonT,
    joriyUzunlik: typedLength(j.qolda) ?? j.uzunlik ?? wizardDefaultLength(shablonT, j.nisbat, oddiy),
    tilTanlov: wizardLanguage({ tanlangan: j.til, mavzu: j.mavzu, katalogSarlavha: j.katalog?.sarlavha ?? null, kanal }),
    oila: shablon === null ? '2d' : familyOf(shablon, d?.ozShablonlar ?? []),
    tavsiyaJanr: kanalJanri !== null && genreTemplates.some((t) => t.id === kanalJanri) ? kanalJanri : null,
    qahramonlar: d === null || j.shablon === null ? [] : charactersForGenre([...builtinCharacters, ...d.personajlar], j.shablon),
    standartQahramon: j.shablon === null ? null : defaultCharacterByGenre(j.shablon),
  };
}

/** The answers, changed only through the pure steps of `wizardAnswers`; `boshla` takes the first library reading. */
export function useWizardAnswers(oddiy: boolean, boshlang?: { mavzu: string; nisbat: WizardFormat }) {
  const [j, setJ] = useState<WizardAnswers>(() => initialAnswers(boshlang));
  const ozgar = (f: (j: WizardAnswers) => WizardAnswers) => setJ(f);
  const boshla = (d: WizardLibrary) =>
    setJ((old) => answersFromLibrary(old, { kanallar: d.kanallar, eslangan: rememberedChannelId(), joy: d.joy, hammaShablon: allTemplates(d.ozShablonlar), oddiy }));
  return { j, ozgar, boshla };
}

/** One AI request of the wizard at a time (topic ideas or the repetition check), with its stop. */
export function useAiRun(tirik: { current: boolean }): RunControl {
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
