// The topic ideas of the script screen: AI ideas of one category, takes on a picked catalogue topic,
// the channel's own AI topics kept in the topics document, and a topic picked from the gallery.
import { languageInfo } from '../katalog';
import { categoryEnglish, topicCatalogue, type CatalogueTopic, type TopicCategory } from '../mavzular/katalog';
import { ownTopicsPrompt, parseOwnTopics, type OwnTopic, type TopicsFile } from '../mavzular/mavzular';
import type { ScriptWork } from './ish';
import { catalogueTakesPrompt, topicIdeasPrompt } from './promptlar';
import { cutUnits } from './qiymat';

/** The channel's own topics (topics of no channel when the project has none). */
export function channelOwnTopics(oz: readonly OwnTopic[], kanalId: string | null): OwnTopic[] {
  return oz.filter((t) => t.kanalId === kanalId);
}

/** Topic ideas of one category for the work's direction. */
export function categoryIdeasPrompt(work: ScriptWork, toifa: TopicCategory, covered: readonly string[]): string {
  return topicIdeasPrompt({ topic: work.mavzu, minutes: work.sozlama.davomiylik, category: categoryEnglish[toifa], covered });
}

/** Distinct takes on the catalogue topic the work started from. */
export function catalogueTakes(work: ScriptWork, kanal: string | null, covered: readonly string[]): string {
  return catalogueTakesPrompt({ topic: work.mavzu, ...(kanal ? { channel: kanal } : {}), minutes: work.sozlama.davomiylik, covered });
}

export interface OwnTopicsAsk {
  kanalId: string | null;
  kanal: string | null;
  toifa: TopicCategory | null;
  /** The channel's covered topics. */
  covered: readonly string[];
  /** The channel's own topics. */
  oz: readonly OwnTopic[];
}

/** The own-topics request: the channel's covered topics and own titles are named as taken. */
export function ownTopicsStagePrompt(work: ScriptWork, a: OwnTopicsAsk): string {
  return ownTopicsPrompt({
    daqiqa: work.sozlama.davomiylik,
    kanal: a.kanal,
    toifa: a.toifa,
    til: languageInfo(work.sozlama.til).ai,
    bor: [...a.covered, ...a.oz.map((t) => t.sarlavha)],
  });
}

/** What a new own topic must not repeat: the channel's own titles, the catalogue and the covered topics. */
export function knownTopics(a: Pick<OwnTopicsAsk, 'oz' | 'covered'>, katalog: readonly CatalogueTopic[] = topicCatalogue): string[] {
  return [...a.oz.map((t) => t.sarlavha), ...katalog.map((t) => t.sarlavha), ...a.covered].slice(0, 2000);
}

export type OwnTopicsApplied = { ok: true; ish: ScriptWork; fayl: TopicsFile; son: number } | { ok: false; ish: ScriptWork };

/**
 * An own-topics reply: usable ideas are appended to the topics document and clear a stored unusable
 * reply of this stage; an unusable one is kept in the work to be repaired or asked for again.
 */
export function applyOwnTopics(work: ScriptWork, fayl: TopicsFile, reply: string, a: OwnTopicsAsk, vaqt: Date): OwnTopicsApplied {
  const r = parseOwnTopics(reply, { shablon: work.sozlama.shablon || null, kanalId: a.kanalId, bor: knownTopics(a), toifa: a.toifa, vaqt });
  if (!r.ok) return { ok: false, ish: { ...work, buzuq: { qadam: 'ozMavzu', bob: 0, javob: cutUnits(reply, 200000), muammo: { kod: r.sabab } } } };
  const ish = work.buzuq?.qadam === 'ozMavzu' ? { ...work, buzuq: null } : work;
  return { ok: true, ish, fayl: { ...fayl, oz: [...fayl.oz, ...r.mavzular] }, son: r.mavzular.length };
}

/** The work on a picked topic: a catalogue topic is remembered by its id, any other topic clears it. */
export function pickTopic(work: ScriptWork, sarlavha: string, katalogId: string | null): ScriptWork {
  return { ...work, mavzu: cutUnits(sarlavha.trim(), 500), katalogId: cutUnits(katalogId ?? '', 60) };
}
