// The thumbnail editor's AI requests: short text suggestions and grades of the rendered variants.
import { isRecord, replyJson } from '../project';
import { cleanReply } from '../ssenariy';
import type { TextSuggestion } from './muqova';
import { cleanText, readScore } from './seoHujjat';

/** The reply formats the prompts show; the readers know a repeated format by them. */
const textsFormat = '{"texts":[{"text":"…","why":"…"}]}';
const gradesFormat = '{"thumbnails":[{"variant":1,"score":0,"why":"…","fix":"…"}]}';

export interface ThumbTextInput {
  sarlavha: string;
  hook: string;
  boblar: readonly string[];
  tried: readonly string[];
}

export function thumbTextPrompt(p: ThumbTextInput): string {
  const lines = ['Suggest 5 short texts for this YouTube video\'s thumbnail.', '', `Title: ${p.sarlavha.trim() || '(no title yet)'}`];
  if (p.hook.trim()) lines.push(`Hook: ${p.hook.trim()}`);
  if (p.boblar.length > 0) lines.push(`Chapters: ${p.boblar.join('; ')}`);
  const tried = p.tried.filter((t) => t.trim() !== '');
  if (tried.length > 0) lines.push(`Texts already tried (do not repeat them): ${tried.join(' | ')}`);
  lines.push(
    '',
    'Rules:',
    '- 1 to 3 words each, at most 4. They must be readable on a phone at list size.',
    '- The text complements the title instead of repeating it: it adds emotion, a twist or the stakes (title "Why You Procrastinate Even When You Care" → text "NOT LAZY").',
    '- Honest: the video must deliver it. No ALL-CAPS clickbait words like "SHOCKING", no fake numbers, no emoji, no hashtags.',
    '- The 5 texts carry clearly different ideas.',
    '- "why": one short sentence on what the text makes the viewer feel or want to know.',
    '',
    'Reply with JSON only:',
    textsFormat,
  );
  return lines.join('\n');
}

export type Parsed<T> = { ok: true; value: T } | { ok: false; muammo: 'bosh' | 'json' | 'yoq' };

const unquote = (t: string) => t.replace(/^["'«»“”„‘’]+|["'«»“”„‘’]+$/gu, '').trim();

export function parseThumbTexts(reply: string): Parsed<TextSuggestion[]> {
  if (cleanReply(reply) === '') return { ok: false, muammo: 'bosh' };
  const json = replyJson(reply, { keys: ['texts'], items: ['text', 'why'], textItems: true, examples: [textsFormat] });
  const list = Array.isArray(json) ? json : isRecord(json) && Array.isArray(json.texts) ? json.texts : null;
  if (list === null) return { ok: false, muammo: 'json' };
  const seen = new Set<string>();
  const out: TextSuggestion[] = [];
  for (const e of list) {
    const raw = typeof e === 'string' ? e : isRecord(e) && typeof e.text === 'string' ? e.text : '';
    const matn = unquote(Array.from(raw.replace(/\s+/gu, ' ').trim()).slice(0, 40).join(''));
    if (matn === '' || seen.has(matn.toLocaleLowerCase())) continue;
    seen.add(matn.toLocaleLowerCase());
    out.push({ matn, sabab: isRecord(e) ? cleanText(e.why, 300) : '' });
    if (out.length === 5) break;
  }
  return out.length > 0 ? { ok: true, value: out } : { ok: false, muammo: 'yoq' };
}

export function thumbGradePrompt(n: number, sarlavha: string): string {
  return [
    `These ${n} images are thumbnail variants for one YouTube video, in order: image 1 is variant 1${n > 1 ? `, image ${n} is variant ${n}` : ''}.`,
    '',
    `Title shown next to the thumbnail: ${sarlavha.trim() || '(no title yet)'}`,
    '',
    'Grade every variant from 0 to 100 for how likely the right viewer is to click it in a phone feed next to this title. Judge: readable text at small size, one clear idea, contrast and colour, emotion or curiosity, the text adds to the title instead of repeating it, and nothing important hidden behind the duration badge in the bottom-right corner. Grade strictly and spread the scores.',
    '- "why": one short sentence on the biggest strength or weakness.',
    '- "fix": one concrete change that would raise the score most (for example: bigger text, move the text left, a brighter background, fewer words).',
    'Write "why" and "fix" in the output language.',
    '',
    'Reply with JSON only, one item per variant in the same order:',
    gradesFormat,
  ].join('\n');
}

export interface VariantGrade {
  ball: number;
  sabab: string;
  tuzatish: string;
}

/** Grades by 0-based variant index; the first grade of a variant counts. */
export function parseThumbGrades(reply: string, n: number): Parsed<Map<number, VariantGrade>> {
  if (cleanReply(reply) === '') return { ok: false, muammo: 'bosh' };
  const json = replyJson(reply, { keys: ['thumbnails'], items: ['variant', 'score', 'why', 'fix'], examples: [gradesFormat] });
  const list = Array.isArray(json) ? json : isRecord(json) && Array.isArray(json.thumbnails) ? json.thumbnails : null;
  if (list === null) return { ok: false, muammo: 'json' };
  const out = new Map<number, VariantGrade>();
  list.forEach((e, position) => {
    if (!isRecord(e)) return;
    const ball = readScore(e.score);
    if (ball === null) return;
    const i = typeof e.variant === 'number' && Number.isInteger(e.variant) ? e.variant - 1 : position;
    if (i < 0 || i >= n || out.has(i)) return;
    out.set(i, { ball, sabab: cleanText(e.why, 300), tuzatish: cleanText(e.fix, 300) });
  });
  return out.size > 0 ? { ok: true, value: out } : { ok: false, muammo: 'yoq' };
}
