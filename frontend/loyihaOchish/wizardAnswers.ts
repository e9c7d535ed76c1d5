// The wizard's answers as one value and every change to them as a pure function, so the rules
// (a channel brings its format and template, a new format resets the length, editing the topic
// drops the catalogue idea, a family switch keeps the genre) are tested without a page.
import { findTemplate, templateWithStyle, variantOfTemplate, type ChannelProfile, type TemplateVariant, type VideoTemplate } from '../kutubxona';
import type { CatalogueTopic } from '../mavzular/katalog';
import { initialChannelId, wizardTemplateId } from './usta';
import { cutChars } from '../project/qiymat';

export type WizardFormat = '16:9' | '9:16';
export type Family = TemplateVariant | 'oz';
export const families: readonly TemplateVariant[] = ['2d', 'uch3d', 'blok', 'stiker', 'zombi'];
export const topicMax = 1000;

export interface WizardAnswers {
  mavzu: string;
  /** The catalogue idea the topic was taken from, while the topic is still its title. */
  katalog: CatalogueTopic | null;
  /** The idea chips' counter; null until ideas were first asked for. */
  goyaHisob: number | null;
  nisbat: WizardFormat;
  /** The language the user chose, or null to take it from the topic or the channel. */
  til: string | null;
  kanalId: string;
  shablon: string | null;
  /** Whether the user picked the template (a channel change then keeps it). */
  shablonTanlandi: boolean;
  uzunlik: number | null;
  /** The custom length box as typed. */
  qolda: string;
  nom: string;
  joy: string | null;
  qahramon: string;
  aiOchiq: boolean;
  boshqaFormat: 'quiz' | 'olcham' | null;
}

export function initialAnswers(boshlang?: { mavzu: string; nisbat: WizardFormat }): WizardAnswers {
  return {
    mavzu: cutChars(boshlang?.mavzu ?? '', topicMax),
    katalog: null,
    goyaHisob: null,
    nisbat: boshlang?.nisbat ?? '16:9',
    til: null,
    kanalId: '',
    shablon: null,
    shablonTanlandi: false,
    uzunlik: null,
    qolda: '',
    nom: '',
    joy: null,
    qahramon: '',
    aiOchiq: false,
    boshqaFormat: null,
  };
}

/** The starting channel, location, format and template once the library is read. */
export function answersFromLibrary(
  j: WizardAnswers,
  o: { kanallar: readonly ChannelProfile[]; eslangan: string | null; joy: string | null; hammaShablon: readonly VideoTemplate[]; oddiy: boolean },
): WizardAnswers {
  const kanalId = initialChannelId(o.kanallar, o.eslangan);
  const kanal = o.kanallar.find((k) => k.id === kanalId) ?? null;
  return {
    ...j,
    kanalId,
    joy: o.joy,
    nisbat: kanal !== null && !o.oddiy ? kanal.format : j.nisbat,
    shablon: wizardTemplateId(kanal, o.hammaShablon),
  };
}

/** A channel brings its format, drops a chosen language and, unless the user picked one, its template. */
export function chooseChannel(j: WizardAnswers, id: string, kanal: ChannelProfile | null, hammaShablon: readonly VideoTemplate[]): WizardAnswers {
  if (kanal === null) return { ...j, kanalId: id };
  const shablon = !j.shablonTanlandi && kanal.shablon !== '' && findTemplate(kanal.shablon, hammaShablon) !== null ? kanal.shablon : j.shablon;
  return { ...j, kanalId: id, nisbat: kanal.format, uzunlik: null, qolda: '', til: null, shablon };
}

export function chooseTemplate(j: WizardAnswers, id: string): WizardAnswers {
  return { ...j, shablon: id, shablonTanlandi: true, qahramon: '' };
}

export function familyOf(id: string, oz: readonly VideoTemplate[]): Family {
  return oz.some((t) => t.id === id) ? 'oz' : variantOfTemplate(id);
}

/** The family switch keeps the genre; the user's own family starts at its first template. */
export function chooseFamily(j: WizardAnswers, yangi: Family, oz: readonly VideoTemplate[], tavsiyaJanr: string | null): WizardAnswers {
  const j2 = { ...j, boshqaFormat: null };
  if (yangi === 'oz') {
    const birinchi = oz[0];
    return birinchi ? chooseTemplate(j2, birinchi.id) : j2;
  }
  const oldingi = j.shablon === null ? '2d' : familyOf(j.shablon, oz);
  const janr = oldingi === 'oz' || j.shablon === null ? (tavsiyaJanr ?? 'psixologiya') : j.shablon.split('--')[0]!;
  return chooseTemplate(j2, templateWithStyle(janr, yangi));
}

export function chooseFormat(j: WizardAnswers, nisbat: WizardFormat): WizardAnswers {
  return { ...j, nisbat, uzunlik: null, qolda: '' };
}

export function chooseLength(j: WizardAnswers, n: number): WizardAnswers {
  return { ...j, uzunlik: n, qolda: '' };
}

/** Typing the topic keeps the catalogue idea only while the text is still its title. */
export function writeTopic(j: WizardAnswers, matn: string): WizardAnswers {
  const mavzu = cutChars(matn, topicMax);
  const katalog = j.katalog !== null && mavzu.trim() !== j.katalog.sarlavha ? null : j.katalog;
  return { ...j, mavzu, katalog };
}

export function pickIdea(j: WizardAnswers, g: CatalogueTopic): WizardAnswers {
  return { ...j, mavzu: g.sarlavha, katalog: g };
}

/** The idea counter starts at a random 0..999 and then grows by one. */
export function nextIdeas(j: WizardAnswers, tasodif: () => number = Math.random): WizardAnswers {
  return { ...j, goyaHisob: j.goyaHisob === null ? Math.floor(tasodif() * 1000) : j.goyaHisob + 1 };
}
