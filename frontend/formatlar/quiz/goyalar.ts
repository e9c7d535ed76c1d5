// AI topic ideas for a new quiz: the prompt with the channel's earlier quiz topics to avoid, and the
// reply reader that drops ideas repeating an earlier or already offered topic.
import { aiLanguageNames, cultureFor, culturePrompt } from '../../katalog';
import { isSameTopic } from '../../mavzular/mavzular';
import { replyJson } from '../../project/replyJson';
import type { QuizHistoryEntry } from './tarix';
import { folderKey } from './tarix';

/** The reply format the prompt shows; the reader knows a repeated format by it. */
const topicsFormat = '{"topics":[{"title":"...","hook":"..."}]}';

export const quizTopicIdeasSystem =
  'You are an experienced YouTube quiz-channel strategist. Suggest specific, honest quiz topics that make viewers want to test themselves; never promise anything the quiz cannot deliver.';

const typeDescriptions: Record<string, string> = {
  bilim: 'general-knowledge quiz videos (four options, one correct)',
  detektiv: 'detective riddle videos (a short mystery and four suspects)',
  topishmoq: 'riddle and logic-puzzle videos (a short answer, no options)',
  kulgili: 'funny quiz videos with surprising but true answers',
  bayroq: 'flag quiz videos (guess the country from its flag)',
};

/** Folder names of the channel's quiz projects, dashes and underscores as blanks: the last 60, distinct. */
export function earlierQuizTopics(history: readonly QuizHistoryEntry[], kanalId: string | null): string[] {
  const seen = new Set<string>();
  const out: string[] = [];
  for (const e of [...history].reverse()) {
    if (e.kanalId !== kanalId) continue;
    const key = folderKey(e.loyiha);
    if (seen.has(key)) continue;
    seen.add(key);
    const nom = (e.loyiha.replace(/[\\/]+$/, '').split(/[\\/]/).pop() ?? '').replace(/[-_]+/g, ' ').trim();
    if (nom !== '' && !out.includes(nom)) out.push(nom);
    if (out.length === 60) break;
  }
  return out.reverse();
}

export interface TopicIdeasRequest {
  tur: string;
  til: string;
  madaniyat: string;
  kanal: string | null;
  /** Earlier quiz topics of the channel. */
  oldingi: readonly string[];
}

export function quizTopicIdeasPrompt(r: TopicIdeasRequest, n = 10): string {
  const til = aiLanguageNames[r.til] ?? 'Uzbek';
  const lines = [
    `Suggest ${n} fresh topic ideas for YouTube ${typeDescriptions[r.tur] ?? typeDescriptions.bilim}.`,
    'Viewers: a general audience (teenagers and adults).',
  ];
  if (r.kanal !== null && r.kanal.trim() !== '') lines.push(`Channel: "${r.kanal.trim()}".`);
  lines.push('Every topic must give checkable facts for at least ten questions.');
  const culture = culturePrompt(cultureFor(r.madaniyat, r.til), 'quiz');
  if (culture) lines.push(culture);
  lines.push(`Write every "title" and "hook" in ${til}: titles of 2–7 words that work as video titles, hooks of one line.`);
  if (r.oldingi.length > 0) {
    lines.push('', 'The channel already made quizzes on these topics; do not repeat them:', ...r.oldingi.map((t) => `- ${t}`));
  }
  lines.push('', 'Reply with JSON only, no other text:', topicsFormat);
  return lines.join('\n');
}

export interface QuizTopicIdea {
  sarlavha: string;
  ilgak: string;
}

const unquote = (s: string) => s.replace(/["«»“”„]/g, '').trim().replace(/^'+|'+$/g, '').trim();
const cutTo = (s: string, n: number) => [...s].slice(0, n).join('').trim();

/** At most 10 ideas whose titles repeat neither an earlier nor an already taken topic; "yoq" when none is left. */
export function parseQuizTopicIdeas(reply: string, band: readonly string[]): { ok: true; goyalar: QuizTopicIdea[] } | { ok: false; sabab: 'yoq' } {
  const v = replyJson(reply, { keys: ['topics'], items: ['title', 'hook'], examples: [topicsFormat] });
  const list = Array.isArray(v) ? v : v !== null && typeof v === 'object' ? (v as { topics?: unknown }).topics : null;
  const goyalar: QuizTopicIdea[] = [];
  for (const item of Array.isArray(list) ? list : []) {
    if (goyalar.length === 10) break;
    if (item === null || typeof item !== 'object') continue;
    const o = item as Record<string, unknown>;
    const sarlavha = cutTo(unquote(typeof o.title === 'string' ? o.title : ''), 120);
    if (sarlavha === '') continue;
    if ([...band, ...goyalar.map((g) => g.sarlavha)].some((t) => isSameTopic(t, sarlavha))) continue;
    goyalar.push({ sarlavha, ilgak: cutTo(typeof o.hook === 'string' ? o.hook : '', 200) });
  }
  return goyalar.length > 0 ? { ok: true, goyalar } : { ok: false, sabab: 'yoq' };
}
