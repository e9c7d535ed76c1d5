// The first-project wizard's rules: readiness, lengths, the template and language it starts from,
// the project name, the catalogue idea chips, and the creation of the project with its first
// script work document.
import { detectLanguage, isNarrationLanguage } from '../katalog';
import {
  fallbackTemplateId,
  findStyle,
  findTemplate,
  type ChannelProfile,
  type StoryCastEntry,
  type VideoTemplate,
  type VisualStyle,
} from '../kutubxona';
import { errorText, type AiSettings, type KeyPresence } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { pickAiService, type AiTextService } from '../ai/sozlamaModeli';
import { newScriptWork, type ScriptWork } from '../ssenariy';
import { createProject, type OpenedProject, type ProjectsBackend } from './ochish';
import { cutChars } from '../project/qiymat';

export interface WizardReadiness {
  ai: AiTextService | null;
  kanal: boolean;
  elevenlabs: boolean;
}

const wizardServiceOrder: readonly AiTextService[] = ['gemini', 'claude', 'chatgpt', 'boshqa'];

export function wizardReadiness(kalitlar: KeyPresence, sozlama: AiSettings, kanallar: readonly ChannelProfile[]): WizardReadiness {
  return { ai: pickAiService(kalitlar, sozlama, wizardServiceOrder), kanal: kanallar.length > 0, elevenlabs: kalitlar.elevenlabs };
}

export function wizardNotReady(r: WizardReadiness): boolean {
  return r.ai === null || !r.kanal;
}

/** The narration source of a channel made in the wizard: the speech service the readiness step found. */
export function wizardVoiceSource(r: WizardReadiness): ChannelProfile['ovozManba'] {
  if (r.ai === 'gemini') return 'gemini';
  return r.elevenlabs ? 'elevenlabs' : 'fayl';
}

export function initialChannelId(kanallar: readonly ChannelProfile[], eslangan: string | null): string {
  if (eslangan !== null && kanallar.some((k) => k.id === eslangan)) return eslangan;
  return kanallar[0]?.id ?? '';
}

export const clampLength = (n: number): number => Math.min(20, Math.max(1, Math.round(n)));

/** The length typed in the custom box, or null when the box is empty or holds no number. */
export function typedLength(matn: string): number | null {
  const n = Number(matn);
  return matn.trim() === '' || !Number.isFinite(n) ? null : clampLength(n);
}

export function wizardLengthChoices(shablonUzunligi: number | null, joriy: number): number[] {
  const all = [3, 5, 8, 12, ...(shablonUzunligi === null ? [] : [shablonUzunligi]), joriy].map(clampLength);
  return [...new Set(all)].sort((a, b) => a - b);
}

export function wizardDefaultLength(shablon: VideoTemplate | null, nisbat: '16:9' | '9:16', oddiy: boolean): number {
  if (oddiy && nisbat === '9:16') return 1;
  return shablon === null ? 8 : clampLength(shablon.davomiylik);
}

export function wizardTemplateId(kanal: ChannelProfile | null, shablonlar: readonly VideoTemplate[]): string {
  if (kanal !== null && kanal.shablon !== '' && findTemplate(kanal.shablon, shablonlar) !== null) return kanal.shablon;
  if (shablonlar.some((t) => t.id === fallbackTemplateId)) return fallbackTemplateId;
  return shablonlar[0]?.id ?? fallbackTemplateId;
}

export type LanguageSource = 'tanlov' | 'mavzu' | 'kanal' | 'standart';

/** The project's language and where it came from. */
export function wizardLanguage(o: { tanlangan: string | null; mavzu: string; katalogSarlavha: string | null; kanal: ChannelProfile | null }): { til: string; manba: LanguageSource } {
  if (o.tanlangan !== null) return { til: o.tanlangan, manba: 'tanlov' };
  if (o.katalogSarlavha === null || o.mavzu.trim() !== o.katalogSarlavha) {
    const topilgan = detectLanguage(o.mavzu);
    if (topilgan !== null && isNarrationLanguage(topilgan)) return { til: topilgan, manba: 'mavzu' };
  }
  if (o.kanal !== null && o.kanal.til !== '') return { til: o.kanal.til, manba: 'kanal' };
  return { til: 'en', manba: 'standart' };
}

export const wizardNameMax = 100;

/** The first non-empty line with white space collapsed, cut to the name's length. */
export function firstLineTitle(matn: string): string {
  const qator = matn.split(/\r?\n/).map((q) => q.replace(/\s+/g, ' ').trim()).find((q) => q !== '') ?? '';
  return cutChars(qator, wizardNameMax).trim();
}

export function wizardProjectName(nom: string, mavzu: string): string {
  const yozilgan = cutChars(nom.trim(), wizardNameMax).trim();
  return yozilgan || firstLineTitle(mavzu) || uiText('usta.nomStandart');
}

export interface TopicSample {
  id: string;
  sarlavha: string;
  shablonlar: readonly string[];
}

/** Three consecutive catalogue topics for the template's genre (all topics when none lists it). */
export function pickTopicSamples<T extends TopicSample>(katalog: readonly T[], shablonId: string, soni: number, hisob: number): T[] {
  const janr = shablonId.split('--')[0] ?? shablonId;
  const mos = katalog.filter((t) => t.shablonlar.includes(janr));
  const royxat = mos.length > 0 ? mos : [...katalog];
  if (royxat.length <= soni) return royxat;
  const boshi = (hisob * soni) % royxat.length;
  return Array.from({ length: soni }, (_, i) => royxat[(boshi + i) % royxat.length]!);
}

/** Whether the topic asks for the zombie look while another family is chosen. */
export function suggestsZombie(mavzu: string, oila: string): boolean {
  return oila !== 'zombi' && oila !== 'oz' && /zomb|зомб/i.test(mavzu);
}

export interface CreateProjectInput {
  nom: string;
  ota: string;
  kanal: ChannelProfile | null;
  nisbat: '16:9' | '9:16';
  shablon: string | null;
  hammaShablon: readonly VideoTemplate[];
  katalogMavzu: { id: string; sarlavha: string } | null;
  mavzu: string;
  davomiylik: number | null;
  ssenariyKerak: boolean;
  ozUslublar: readonly VisualStyle[];
  qahramonlar: StoryCastEntry[] | null;
  til: string | null;
  /** Reports the topic as set even when it is not a catalogue topic. */
  mavzuXabar?: boolean;
}

export interface CreateProjectDeps {
  loyihalar: ProjectsBackend;
  sozlamalar: () => Promise<{ kalitlar: KeyPresence; sozlama: AiSettings }>;
  ishYoz: (papka: string, ish: ScriptWork) => Promise<void>;
}

/** Makes the project and, when asked for, its first script work document; a failed write is a message. */
export async function createProjectAndScript(k: CreateProjectInput, d: CreateProjectDeps): Promise<OpenedProject> {
  const uslub = k.kanal !== null && k.kanal.montaj !== '' ? findStyle(k.kanal.montaj, k.ozUslublar) : null;
  const ochildi = await createProject(d.loyihalar, { nom: k.nom, ota: k.ota, kanalId: k.kanal?.id ?? null, nisbat: k.nisbat, uslub });
  if (k.shablon === null && k.katalogMavzu === null && !k.ssenariyKerak) return ochildi;
  const xabarlar = [...ochildi.xabarlar];
  try {
    const { kalitlar, sozlama } = await d.sozlamalar();
    const shablonId = k.shablon ?? wizardTemplateId(k.kanal, k.hammaShablon);
    const shablon = findTemplate(shablonId, k.hammaShablon);
    const til = k.til ?? k.kanal?.til ?? 'en';
    const kanalTili = k.kanal !== null && k.kanal.til === til;
    const ish = newScriptWork({
      shablon: shablon === null ? null : { id: shablon.id, davomiylik: shablon.davomiylik },
      til,
      xizmat: pickAiService(kalitlar, sozlama),
      ...(kanalTili ? { madaniyat: k.kanal!.madaniyat } : {}),
    });
    ish.mavzu = k.katalogMavzu?.sarlavha ?? k.mavzu.trim();
    if (k.katalogMavzu !== null) ish.katalogId = k.katalogMavzu.id;
    if (k.davomiylik !== null) ish.sozlama.davomiylik = k.davomiylik;
    if (k.qahramonlar !== null) ish.qahramonlar = k.qahramonlar;
    await d.ishYoz(ochildi.papka, ish);
    if (k.shablon !== null) xabarlar.push(uiText('loyihalar.shablonQoyildi', { nom: shablon?.nom ?? k.shablon }));
    if (k.katalogMavzu !== null || k.mavzuXabar === true) xabarlar.push(uiText('mavzu.qoyildi', { mavzu: ish.mavzu }));
  } catch (x) {
    xabarlar.push(uiText('loyihalar.shablonYozilmadi', { xato: errorText(x) }));
  }
  return { ...ochildi, xabarlar };
}

/** A topic chosen on the topics screen: a catalogue topic carries its id, the user's own topic none. */
export interface TopicChoice {
  sarlavha: string;
  katalogId: string | null;
  shablon: string | null;
  kanalId: string | null;
}

export interface TopicProjectDeps extends CreateProjectDeps {
  kutubxona: () => Promise<{ kanallar: readonly ChannelProfile[]; hammaShablon: readonly VideoTemplate[]; uslublar: readonly VisualStyle[] }>;
  /** The default location for new projects. */
  joy: () => Promise<string>;
}

/** Makes a project whose first script work document starts from the chosen topic. */
export async function createProjectFromTopic(t: TopicChoice, d: TopicProjectDeps): Promise<OpenedProject> {
  const { kanallar, hammaShablon, uslublar } = await d.kutubxona();
  const kanal = kanallar.find((k) => k.id === t.kanalId) ?? null;
  const shablon = t.shablon !== null && findTemplate(t.shablon, hammaShablon) !== null ? t.shablon : null;
  const katalogMavzu = t.katalogId !== null ? { id: t.katalogId, sarlavha: t.sarlavha } : null;
  const til = wizardLanguage({ tanlangan: null, mavzu: t.sarlavha, katalogSarlavha: katalogMavzu?.sarlavha ?? null, kanal }).til;
  return createProjectAndScript(
    {
      nom: wizardProjectName('', t.sarlavha),
      ota: await d.joy(),
      kanal,
      nisbat: kanal?.format ?? '16:9',
      shablon,
      hammaShablon,
      katalogMavzu,
      mavzu: t.sarlavha,
      davomiylik: null,
      ssenariyKerak: true,
      ozUslublar: uslublar,
      qahramonlar: null,
      til,
      mavzuXabar: true,
    },
    d,
  );
}
