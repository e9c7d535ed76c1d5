// The AI's look at the video archive: which videos already made cover the same subject as a new
// topic, whatever their wording or language.
import type { AiRequest } from '../kopruk/buyruqlar/turlar';
import { cleanReply } from './javoblar';
import { replyJson } from '../project/replyJson';
import { isRecord } from './qiymat';
import { archiveMatches, archiveScore, otherProjects, type ArchiveEntryLike, type ArchiveMatch } from './tekshiruv';
import { cutChars } from '../project/qiymat';

export const repeatCheckSystem =
  "You check a YouTube creator's archive for duplicate video topics. Judge by substance, not wording or language: a translation or rephrasing of the same subject is a duplicate; a merely related subject is not.";

/** Up to 20 look-alikes first (best, then newest), then the rest newest first; at most 60. */
export function repeatCandidates<T extends ArchiveEntryLike>(archive: readonly T[], topic: { mavzu: string; sarlavha: string; loyiha: string }): T[] {
  const scored = otherProjects(archive, topic.loyiha).map((e) => ({ e, foiz: archiveScore(e, topic) }));
  const alike = scored
    .filter((x) => x.foiz > 0)
    .sort((a, b) => b.foiz - a.foiz || b.e.id - a.e.id)
    .slice(0, 20)
    .map((x) => x.e);
  const rest = scored
    .map((x) => x.e)
    .filter((e) => !alike.includes(e))
    .sort((a, b) => b.id - a.id);
  return [...alike, ...rest].slice(0, 60);
}

const collapse = (s: string) => s.replace(/\s+/g, ' ').trim();

/** The reply format the prompt shows. */
const matchesFormat = '{"matches":[{"id":12,"percent":90,"reason":"..."}]}';

export function repeatCheckPrompt(topic: string, candidates: readonly ArchiveEntryLike[]): string {
  const lines = candidates.map((c) => {
    const title = c.sarlavha.trim();
    const subject = c.mavzu.trim();
    return `${c.id} | ${title || '-'} | ${subject === '' || subject === title ? '=' : subject}`;
  });
  return [
    `New video topic: "${collapse(topic)}"`,
    ['Videos already made (id | title | topic, "=" means same as title):', ...lines].join('\n'),
    'List the videos whose subject is the same or nearly the same as the new topic (80–100% overlap in substance), in any language. Skip loosely related ones.',
    'For each give "percent" (80–100) and a one-line "reason" in Uzbek (Latin script); return an empty list when there are none.',
    `Reply with JSON only, no other text:\n${matchesFormat}`,
  ].join('\n\n');
}

/** The request: the work's service, no model, no web search, the answer cache allowed. */
export function repeatCheckRequest(xizmat: string, topic: string, candidates: readonly ArchiveEntryLike[]): AiRequest {
  return { xizmat, model: '', tizim: repeatCheckSystem, matn: repeatCheckPrompt(topic, candidates), qidiruv: false, yangidan: false };
}

export interface RepeatFinding<T> {
  yozuv: T;
  foiz: number;
  sabab: string;
}

/** The duplicates the reply names (at least 80%, best then newest, at most 5), or null when it cannot be read. */
export function parseRepeatAnswer<T extends ArchiveEntryLike>(reply: string, candidates: readonly T[]): RepeatFinding<T>[] | null {
  if (cleanReply(reply) === '') return null;
  const json = replyJson(reply, { keys: ['matches'], items: ['id', 'percent', 'reason'], examples: [matchesFormat] });
  const items = Array.isArray(json) ? json : isRecord(json) && Array.isArray(json.matches) ? json.matches : null;
  if (!items) return null;
  const byId = new Map(candidates.map((c) => [c.id, c]));
  const seen = new Set<number>();
  const out: RepeatFinding<T>[] = [];
  for (const m of items) {
    if (!isRecord(m)) continue;
    const id = typeof m.id === 'number' ? m.id : typeof m.id === 'string' && m.id.trim() !== '' ? Number(m.id) : NaN;
    const p = typeof m.percent === 'number' && Number.isFinite(m.percent) ? Math.round(Math.min(100, Math.max(0, m.percent))) : 0;
    const yozuv = byId.get(id);
    if (p < 80 || !yozuv || seen.has(id)) continue;
    seen.add(id);
    out.push({ yozuv, foiz: p, sabab: cutChars(collapse(typeof m.reason === 'string' ? m.reason : ''), 200) });
  }
  return out.sort((a, b) => b.foiz - a.foiz || b.yozuv.id - a.yozuv.id).slice(0, 5);
}

/** Topics compared as the repetition guard remembers them: trimmed, lower-cased, white space collapsed. */
export function allowedTopicKey(topic: string): string {
  return collapse(topic).toLowerCase();
}

/**
 * What the repetition guard shows before a plan is written: the (at most 3) archived videos most like
 * the topic, or none when the topic is blank, already allowed in this run, or the archive cannot be used.
 */
export function repeatGuardMatches<T extends ArchiveEntryLike>(
  archive: readonly T[] | null,
  topic: { mavzu: string; sarlavha: string; kanalId: string | null; loyiha: string },
  allowed: ReadonlySet<string>,
): ArchiveMatch<T>[] {
  if (topic.mavzu.trim() === '' || allowed.has(allowedTopicKey(topic.mavzu)) || archive === null) return [];
  return archiveMatches(archive, topic, { son: 3 });
}
