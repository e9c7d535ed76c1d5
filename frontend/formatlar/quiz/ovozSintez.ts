// Narration of a quiz by speech synthesis: one request per narration piece in the channel's voice.
import type { KeyPresence, SpeechRequest } from '../../kopruk/buyruqlar/turlar';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { buildTtsRequests, chooseTtsService, defaultGeminiVoice, fallbackVoice, isValidVoiceId, otherTtsService, ttsModels, type NarrationPlan, type SpeechService, type TtsSettings } from '../../ovoz/sintez';
import type { NarrationPiece } from './diktor';

export interface QuizVoiceSettings extends TtsSettings {
  zaxira: { xizmat: SpeechService; ovoz: string } | null;
  /** Re-read with the backup without asking when the quota is spent (the channel's choice). */
  avto: boolean;
}

/** The channel's voice, backup voice and style, else the service with a key and its default voice. */
export function quizVoiceSettings(kanal: ChannelProfile | null, kalitlar: Pick<KeyPresence, 'gemini' | 'elevenlabs'>, til: string): QuizVoiceSettings {
  const keys = { gemini: kalitlar.gemini, elevenlabs: kalitlar.elevenlabs };
  const xizmat = chooseTtsService(kanal?.ovozManba, keys);
  const ovozlar: Record<SpeechService, string> = { gemini: defaultGeminiVoice, elevenlabs: '' };
  const manba = kanal?.ovozManba;
  if (kanal && (manba === 'gemini' || manba === 'elevenlabs')) {
    if (kanal.ovozNomi.trim() !== '') ovozlar[manba] = kanal.ovozNomi.trim();
    if (kanal.zaxiraOvoz.trim() !== '') ovozlar[otherTtsService(manba)] = kanal.zaxiraOvoz.trim();
  }
  return {
    xizmat,
    model: ttsModels[xizmat][0]!.id,
    ovoz: ovozlar[xizmat],
    til,
    uslub: kanal?.ovozUslubi ?? null,
    zaxira: fallbackVoice(xizmat, keys, ovozlar),
    avto: kanal?.zaxiraAvto ?? false,
  };
}

/** One speech request per piece, with the backup voice when asked; none when the voice id is not valid. */
export function quizTtsRequests(o: QuizVoiceSettings, pieces: readonly NarrationPiece[], zaxira = false): SpeechRequest[] {
  const s: TtsSettings = zaxira && o.zaxira ? { ...o, xizmat: o.zaxira.xizmat, ovoz: o.zaxira.ovoz, model: ttsModels[o.zaxira.xizmat][0]!.id } : o;
  if (!isValidVoiceId(s.ovoz)) return [];
  return buildTtsRequests(s, pieces.map((p) => p.matn));
}

/** The run of one press: the pieces in the chosen voice with the backup voice's run, or the backup alone. */
export function quizNarrationPlan(o: QuizVoiceSettings, pieces: readonly NarrationPiece[]): NarrationPlan {
  return {
    xizmat: o.xizmat,
    sorovlar: quizTtsRequests(o, pieces),
    zaxira: o.zaxira === null ? null : { xizmat: o.zaxira.xizmat, sorovlar: quizTtsRequests(o, pieces, true) },
    avto: o.avto,
  };
}
