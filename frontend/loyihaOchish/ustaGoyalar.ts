// The wizard's AI topic ideas: the own-topics request with the wizard's category, language, length
// and template, and the reply read into ideas that repeat neither the channel's covered topics nor
// the ideas already shown.
import { languageInfo } from '../katalog';
import type { AiRequest } from '../kopruk/buyruqlar/turlar';
import type { TopicCategory } from '../mavzular/katalog';
import { ownTopicsPrompt, parseOwnTopics, type OwnTopic } from '../mavzular/mavzular';

export const wizardIdeasSystem = 'You are an experienced YouTube content strategist. Suggest specific, honest video topics; never invent facts or clickbait promises.';

export interface WizardIdeasAsk {
  xizmat: string;
  daqiqa: number;
  kanal: { id: string; nom: string } | null;
  toifa: TopicCategory | null;
  /** The language code of the titles. */
  til: string;
  shablon: { id: string; nom: string } | null;
  /** The channel's covered topics. */
  covered: readonly string[];
  /** The titles of the ideas already shown. */
  shown: readonly string[];
}

const taken = (a: WizardIdeasAsk) => [...a.covered, ...a.shown];

/** Sent fresh (never from the cache) and without web search. */
export function wizardIdeasRequest(a: WizardIdeasAsk): AiRequest {
  const matn = ownTopicsPrompt({
    daqiqa: a.daqiqa,
    kanal: a.kanal?.nom || null,
    toifa: a.toifa,
    yonalish: a.shablon?.nom || null,
    til: languageInfo(a.til).ai,
    bor: taken(a),
  });
  return { xizmat: a.xizmat, model: '', tizim: wizardIdeasSystem, matn, qidiruv: false, yangidan: true };
}

/** The ideas of a reply, or null when it gives none that can be used. */
export function readWizardIdeas(reply: string, a: WizardIdeasAsk, vaqt: Date): OwnTopic[] | null {
  const r = parseOwnTopics(reply, { shablon: a.shablon?.id ?? null, kanalId: a.kanal?.id ?? null, bor: taken(a), toifa: a.toifa, vaqt });
  return r.ok ? r.mavzular : null;
}
