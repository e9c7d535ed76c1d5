// The AI pick of a Short's sentences: the prompt that lists the narration, and the reading of the
// reply into a selection that fits the length limit.
import { replyJson } from '../../project/replyJson';
import { sentenceLength, shortMaxMs, type Sentence } from './gaplar';
import { cutChars } from '../../project/qiymat';

export const shortsPickSystem =
  'You are an experienced YouTube Shorts editor. You pick moments from long videos that hold attention in a short vertical video. You never invent text: you only choose sentence ids from the list.';

const replyExample = '{"parts":[{"from":12,"to":14,"role":"hook"},{"from":40,"to":47,"role":"body"},{"from":88,"to":89,"role":"ending"}],"why":"one short sentence"}';

export interface ShortsPickInput {
  sarlavha: string;
  gaplar: readonly Sentence[];
  max: number;
  boblar: readonly string[];
}

function clock(ms: number): string {
  const s = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

export function buildShortsPickPrompt(k: ShortsPickInput): string {
  const t = Math.round(k.max / 1000);
  const n = Math.min(t, Math.max(15, Math.round(0.6 * t)));
  const sarlavha = k.sarlavha.trim() === '' ? '(untitled)' : k.sarlavha.trim();
  const qatorlar = [
    `Pick the parts of this long video's narration that make the best YouTube Short (vertical, at most ${t} seconds).`,
    `Video title: ${sarlavha}`,
  ];
  if (k.boblar.length > 0) qatorlar.push(`Chapters: ${k.boblar.join('; ')}`);
  qatorlar.push('', 'Sentences (id, start time, length, text):');
  k.gaplar.forEach((g, i) => qatorlar.push(`[${i}] ${clock(g.bosh)} ${(sentenceLength(g) / 1000).toFixed(1)}s ${g.matn}`));
  qatorlar.push(
    '',
    'Rules:',
    `- The total length is between ${n} and ${t} seconds, never more than ${t}.`,
    '- Part 1 is the hook: the most scroll-stopping sentences of the whole video (a surprising claim, a sharp question or clear stakes), from anywhere.',
    '- Then 1 to 3 parts that deliver on the hook, in video order.',
    '- Every part is a run of consecutive sentences that makes sense on its own: no back-references to cut material, no unfinished list.',
    '- End on a clear payoff.',
    '- Prefer fewer, longer parts.',
    '- Never the channel intro, outro or calls to subscribe.',
    '',
    'Reply with JSON only, ids from the list:',
    replyExample,
  );
  return qatorlar.join('\n');
}

export type ShortsPickProblem = 'bosh' | 'json' | 'yoq';

export type ShortsPickResult =
  | { tayyor: { belgi: number[]; hook: number; sabab: string } }
  | { muammo: { kod: ShortsPickProblem } };

function wholeNumber(v: unknown): number | null {
  if (typeof v === 'number' && Number.isInteger(v)) return v;
  if (typeof v === 'string' && /^\d{1,9}$/u.test(v.trim())) return Number(v.trim());
  return null;
}

const problem = (kod: ShortsPickProblem): ShortsPickResult => ({ muammo: { kod } });

export function parseShortsPickReply(reply: string, gaplar: readonly Sentence[], max = shortMaxMs): ShortsPickResult {
  if (reply.trim() === '') return problem('bosh');
  const json = replyJson(reply, { keys: ['parts', 'why'], items: ['from', 'to', 'role'], examples: [replyExample] });
  if (json === undefined) return problem('json');
  const obj = typeof json === 'object' && json !== null && !Array.isArray(json) ? (json as Record<string, unknown>) : null;
  const royxat = Array.isArray(json) ? json : Array.isArray(obj?.parts) ? (obj.parts as unknown[]) : [];
  const oxirgi = gaplar.length - 1;
  const qismlar: { dan: number; gacha: number }[] = [];
  for (const q of royxat) {
    if (typeof q !== 'object' || q === null) continue;
    const r = q as Record<string, unknown>;
    const from = wholeNumber(r.from);
    if (from === null || oxirgi < 0) continue;
    const to = r.to === undefined ? from : wholeNumber(r.to);
    if (to === null) continue;
    const dan = Math.min(oxirgi, Math.max(0, Math.min(from, to)));
    const gacha = Math.min(oxirgi, Math.max(0, Math.max(from, to)));
    if (qismlar.some((p) => dan <= p.gacha && p.dan <= gacha)) continue;
    qismlar.push({ dan, gacha });
  }
  const uzunlik = () => qismlar.reduce((s, p) => s + gaplar[p.gacha].kesOxir - gaplar[p.dan].kesBosh, 0);
  while (qismlar.length > 0 && uzunlik() > max) {
    const p = qismlar[qismlar.length - 1];
    if (p.gacha > p.dan) p.gacha--;
    else qismlar.pop();
  }
  if (qismlar.length === 0) return problem('yoq');
  const belgi = [...new Set(qismlar.flatMap((p) => Array.from({ length: p.gacha - p.dan + 1 }, (_, i) => p.dan + i)))].sort((a, b) => a - b);
  const why = typeof obj?.why === 'string' ? cutChars(obj.why.replace(/\s+/gu, ' ').trim(), 300) : '';
  return { tayyor: { belgi, hook: qismlar[0].dan, sabab: why } };
}
