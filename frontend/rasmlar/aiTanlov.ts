// The AI services that match picked pictures: a text service for their names and one that looks at
// the pictures; each null when no such service is ready.
import { pickAiServicePreferOther, pickSearchCapableService } from '../ai/sozlamaModeli';
import { invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../kopruk/buyruqlar';
import type { AiPicture, PictureMatchIo } from '../project/sahnaMoslash';

export interface MatchServices {
  matn: string | null;
  rasm: string | null;
  /** The picture service's model from the AI settings (pictures are sized for it). */
  rasmModel: string;
}

export async function readMatchServices(): Promise<MatchServices> {
  try {
    const [kalitlar, sozlama] = await Promise.all([invokeKalitHolati(), invokeAiSozlamaOqi()]);
    const rasm = pickSearchCapableService(kalitlar, sozlama);
    return { matn: pickAiServicePreferOther(kalitlar, sozlama), rasm, rasmModel: rasm === null ? '' : sozlama[rasm] };
  } catch {
    return { matn: null, rasm: null, rasmModel: '' };
  }
}

/** One text request (no web search), answering the reply text. */
export function textAsker(papka: string, xizmat: string): (tizim: string, matn: string) => Promise<string> {
  return async (tizim, matn) => (await invokeAiYoz(papka, { xizmat, model: '', tizim, matn, qidiruv: false }, () => undefined)).matn;
}

/** Requests that show pictures to the service with the matching system text. */
export function pictureAsker(papka: string, xizmat: string, tizim: string, rasm: PictureMatchIo['rasm']): PictureMatchIo {
  return {
    rasm,
    aiYoz: async (matn: string, rasmlar: AiPicture[]) => (await invokeAiYoz(papka, { xizmat, model: '', tizim, matn, qidiruv: false, rasmlar }, () => undefined)).matn,
  };
}

