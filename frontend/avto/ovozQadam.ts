// The automatic mode's voice step: narration from the outside speech studio's block files, from the
// user's own files, or synthesised through a speech service with a backup service for a spent quota.
import { voiceStyleByGenre } from '../katalog/ovozUslublari';
import type { KeyPresence, SpeechRequest } from '../kopruk/buyruqlar/turlar';
import type { ChannelProfile } from '../kutubxona';
import { uiText } from '../matnlar';
import { compareNames, getBaseName, type ProjectDoc } from '../project';
import {
  buildTtsRequests,
  chooseTtsService,
  defaultGeminiVoice,
  expectedSpeechMs,
  isValidVoiceId,
  otherTtsService,
  planNarration,
  runNarration,
  serviceNames,
  splitTextForTts,
  ttsModels,
  type NarrationIo,
  type NarrationPlan,
  type SpeechService,
} from '../ovoz/sintez';
import type { UserChoice } from './qadamlar';
import type { StepOutcome, StepRoutine } from './yurgizuvchi';

export type VoiceMode = 'studio' | 'fayl' | 'api';
export const voiceModes: readonly VoiceMode[] = ['studio', 'fayl', 'api'];
export const voiceModeKey = 'avto.ovozRejim';

const isMode = (v: unknown): v is VoiceMode => typeof v === 'string' && (voiceModes as readonly string[]).includes(v);

/** The stored mode, else the API when the channel reads with a service that has a key, else the studio. */
export function defaultVoiceMode(stored: string | null, kanal: ChannelProfile | null, kalitlar: KeyPresence | null): VoiceMode {
  if (isMode(stored)) return stored;
  const manba = kanal?.ovozManba;
  if ((manba === 'gemini' || manba === 'elevenlabs') && kalitlar?.[manba] === true) return 'api';
  return 'studio';
}

export interface AvtoVoiceSettings {
  xizmat: SpeechService;
  model: string;
  ovoz: string;
  til: string;
  uslub: string | null;
  zaxira: { xizmat: SpeechService; ovoz: string } | null;
  zaxiraAvto: boolean;
}

/** The speech settings the automatic mode reads with: the channel's voice and style, else the defaults. */
export function avtoVoiceSettings(kanal: ChannelProfile | null, kalitlar: KeyPresence | null, ishTili: string): AvtoVoiceSettings {
  const keys = { gemini: kalitlar?.gemini === true, elevenlabs: kalitlar?.elevenlabs === true };
  const xizmat = chooseTtsService(kanal?.ovozManba, keys);
  const ovozlar: Record<SpeechService, string> = { gemini: defaultGeminiVoice, elevenlabs: '' };
  const manba = kanal?.ovozManba;
  if (kanal !== null && (manba === 'gemini' || manba === 'elevenlabs')) {
    if (kanal.ovozNomi.trim() !== '') ovozlar[manba] = kanal.ovozNomi.trim();
    if (kanal.zaxiraOvoz.trim() !== '') ovozlar[otherTtsService(manba)] = kanal.zaxiraOvoz.trim();
  }
  const boshqa = otherTtsService(xizmat);
  const zaxiraOvoz = boshqa === 'gemini' ? ovozlar.gemini || defaultGeminiVoice : ovozlar.elevenlabs;
  const uslub = kanal === null ? null : (kanal.ovozUslubi ?? (voiceStyleByGenre(kanal.shablon) || null));
  return {
    xizmat,
    model: ttsModels[xizmat][0].id,
    ovoz: ovozlar[xizmat],
    til: kanal?.til || ishTili,
    uslub,
    zaxira: keys[boshqa] && isValidVoiceId(zaxiraOvoz) ? { xizmat: boshqa, ovoz: zaxiraOvoz } : null,
    zaxiraAvto: kanal?.zaxiraAvto === true,
  };
}

export interface ApiPlan {
  sorovlar: SpeechRequest[];
  belgi: number;
  daqiqa: string;
  /** The voice id is not valid: no requests. */
  ovozYoq: boolean;
  reja: NarrationPlan;
}

/** The requests for the script and what the card says of them before the start. */
export function planApiNarration(skript: string, s: AvtoVoiceSettings): ApiPlan {
  const bolaklar = splitTextForTts(skript);
  const ovozYoq = !isValidVoiceId(s.ovoz);
  const sorovlar = ovozYoq ? [] : buildTtsRequests({ xizmat: s.xizmat, model: s.model, ovoz: s.ovoz, til: s.til, uslub: s.uslub }, bolaklar);
  const belgi = bolaklar.reduce((n, b) => n + b.length, 0);
  const zaxira =
    s.zaxira === null
      ? null
      : { xizmat: s.zaxira.xizmat, sorovlar: buildTtsRequests({ xizmat: s.zaxira.xizmat, model: ttsModels[s.zaxira.xizmat][0].id, ovoz: s.zaxira.ovoz, til: s.til, uslub: s.uslub }, bolaklar) };
  return {
    sorovlar,
    belgi,
    daqiqa: (expectedSpeechMs(belgi) / 60000).toFixed(1),
    ovozYoq,
    reja: { xizmat: s.xizmat, sorovlar, zaxira, avto: s.zaxiraAvto },
  };
}

/** What the user does on the voice step's card. */
export type VoiceAction =
  | { tur: 'fayl'; yollar: string[] }
  | { tur: 'studio'; yollar: string[] }
  | { tur: 'api'; zaxira: boolean };

export interface VoiceStepDeps {
  loyiha(): ProjectDoc;
  amal: UserChoice<VoiceAction>;
  /** The settings and requests as the card shows them when the user starts. */
  api(): { sozlama: AvtoVoiceSettings; reja: ApiPlan };
  /** Synthesis, access, measuring; `qosh` is the step's own. */
  io: Omit<NarrationIo, 'qosh' | 'holat'>;
  /** The backup offer after a spent quota; null clears it. */
  taklif(xizmat: SpeechService | null): void;
  /** Cancels the synthesis running in the back end. */
  toxtat(): void;
}

function hasVoiceClip(loyiha: ProjectDoc): boolean {
  const ovoz = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  return loyiha.kliplar.some((k) => ovoz.has(k.yolakId));
}

const stopped = (): StepOutcome => ({ holat: 'kutmoqda', izoh: uiText('av.toxtatildi') });

/** Passes at once when the timeline already has narration; otherwise waits for the user's way and does it. */
export function voiceStep(d: VoiceStepDeps): StepRoutine {
  return async ({ signal, jarayon }) => {
    const loyiha = d.loyiha();
    if (hasVoiceClip(loyiha)) return { holat: 'tayyor', izoh: uiText('av.o.diktorBor'), ovozlar: [] };
    if (loyiha.skript.trim() === '') return { holat: 'xato', izoh: uiText('av.o.skriptYoq') };
    const amal = await d.amal.wait(signal);
    if (amal === null) return stopped();
    if (amal.tur === 'fayl') {
      const tartib = [...amal.yollar].sort((a, b) => compareNames(getBaseName(a), getBaseName(b)));
      return { holat: 'tayyor', izoh: uiText('av.o.faylIzoh', { n: tartib.length }), ovozlar: tartib };
    }
    if (amal.tur === 'studio') return { holat: 'tayyor', izoh: uiText('av.o.studioIzoh', { jami: amal.yollar.length }), ovozlar: amal.yollar };

    const { sozlama, reja } = d.api();
    if (reja.sorovlar.length === 0) return { holat: 'xato', izoh: uiText('av.o.ovozYoq', { xizmat: serviceNames[sozlama.xizmat] }) };
    const plan = planNarration(reja.reja, amal.zaxira);
    d.taklif(null);
    let yollar: string[] = [];
    const bekor = () => d.toxtat();
    signal.addEventListener('abort', bekor);
    try {
      const r = await runNarration(
        plan,
        {
          ...d.io,
          qosh: (fayllar) => {
            yollar = fayllar.map((f) => f.yol);
            return null;
          },
          holat: (h) =>
            jarayon('kutish' in h ? uiText('tts.kutilmoqda', { s: h.kutish }) : uiText('av.o.yaratilmoqda', { n: h.n, jami: h.jami })),
        },
        signal,
        amal.zaxira,
      );
      if (r.tur === 'tayyor') {
        const ovoz = r.zaxiraIshladi && sozlama.zaxira !== null ? sozlama.zaxira.ovoz : sozlama.ovoz;
        return {
          holat: 'tayyor',
          izoh: uiText('av.o.izoh', { jami: r.jami, daqiqa: reja.daqiqa, xizmat: serviceNames[r.xizmat], ovoz }),
          ovozlar: yollar,
        };
      }
      if (r.tur === 'toxtadi') return r.n > 0 ? { holat: 'kutmoqda', izoh: uiText('av.o.toxtadi', { n: r.n, jami: r.jami }) } : stopped();
      if (r.tur === 'oqilmadi') return { holat: 'xato', izoh: uiText('tts.oqilmadi', { raqamlar: r.raqamlar.join(', ') }) };
      if (r.xato === 'bekor' || signal.aborted) return stopped();
      if (r.taklif !== null) d.taklif(r.taklif.xizmat);
      return { holat: 'xato', izoh: r.xato };
    } finally {
      signal.removeEventListener('abort', bekor);
    }
  };
}

/** A whole number with its thousands set apart by spaces, as Uzbek writes it. */
export const groupDigits = (n: number): string => String(Math.round(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
