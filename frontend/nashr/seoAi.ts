// The AI request for the SEO texts: system text, prompt, the script text it reads, and the answer reader.
import { aiLanguageNames } from '../katalog';
import type { VideoTemplate } from '../kutubxona';
import { cutChars, isRecord, replyJson, type ProjectDoc } from '../project';
import { chosenTitle, cleanReply, type ScriptWork } from '../ssenariy';
import { cleanHashtags, cleanTags, cleanText, readScore, type SeoDoc, type TitleOption } from './seoHujjat';

export function buildSeoSystemPrompt(template: Pick<VideoTemplate, 'nom' | 'tavsif' | 'ohang'> | null, til: string): string {
  const blocks = [
    'You are a YouTube packaging and SEO expert. You write honest titles, descriptions and tags that make the right viewers click and stay, and you grade titles strictly.',
  ];
  if (template) {
    blocks.push(`Channel niche: ${template.nom}${template.tavsif.trim() ? ` — ${template.tavsif.trim()}` : ''}`);
    if (template.ohang.trim()) blocks.push(`Tone: ${template.ohang.trim()}`);
  }
  blocks.push(
    `Output language: ${aiLanguageNames[til] ?? 'English'}. Every text you write for the viewer is in this language, whatever language the script is in. JSON keys stay exactly as given.`,
  );
  return blocks.join('\n\n');
}

/** The script without its "##" headings; else the project's script; else the scenes' narration. */
export function getSeoScriptText(work: ScriptWork | null, project: Pick<ProjectDoc, 'skript' | 'sahnalar'>): string {
  const fromWork = (work?.skript ?? '')
    .split('\n')
    .filter((l) => !l.startsWith('##'))
    .join('\n')
    .trim();
  if (fromWork !== '') return fromWork;
  if (project.skript.trim() !== '') return project.skript.trim();
  return project.sahnalar.map((s) => s.matn).join('\n');
}

const scriptLimit = 40000;

const rules = [
  '- Titles: exactly 5 different options. At most 60 characters each, never more than 100. Curiosity plus a clear benefit, honest: the video must deliver what the title says. No ALL CAPS titles, no "SHOCKING", no fake numbers, no < or > characters. Useful patterns: "Why you …", "The real reason you …", "What … does to your brain", "Stop … (do this instead)", "X signs you\'re …" — only where they fit.',
  '- Score every title from 0 to 100 for click appeal to the right audience, clarity, honesty and length. Grade strictly and spread the scores: not every title is good. "why" says in one short sentence what makes it strong or weak.',
  '- "hook": 2–3 short lines that restate the hook and the promise in plain words; they are shown in search. No clickbait.',
  '- "about": one short paragraph on what the video covers.',
  '- "cta": one gentle line: subscribe or a related video. If the topic is sensitive (mental health, grief, addiction, abuse), add one more line suggesting professional help.',
  '- "hashtags": exactly 3, relevant, each starting with #, no spaces inside.',
  '- "tags": 10 to 15 search phrases a viewer would type, without #. Together under 450 characters.',
  '- Do not write chapter timestamps or sources: the app adds the chapters itself. Never invent facts that are not in the script.',
];

const replyShape = '{"titles":[{"title":"…","score":0,"why":"…"}],"hook":"…","about":"…","cta":"…","hashtags":["#…"],"tags":["…"]}';

export interface SeoPromptInput {
  nom: string;
  uzunlikMs: number;
  mavzu: string;
  work: ScriptWork | null;
  boblar: readonly string[];
  skript: string;
}

export function buildSeoPrompt(p: SeoPromptInput): string {
  const minutes = Math.max(1, Math.round(p.uzunlikMs / 60000));
  const lines = [
    'Write the YouTube title options, description parts and tags for this video.',
    '',
    `Video: ${p.nom.trim() || '(untitled)'}, about ${minutes} min long.`,
  ];
  if (p.mavzu.trim()) lines.push(`Topic: ${p.mavzu.trim()}`);
  const plan = p.work?.reja ?? null;
  if (plan?.hook.trim()) lines.push(`Hook: ${plan.hook.trim()}`);
  if (plan?.vada.trim()) lines.push(`Promise: ${plan.vada.trim()}`);
  if (p.boblar.length > 0) lines.push(`Chapters: ${p.boblar.join('; ')}`);
  if (plan && plan.sarlavhalar.length > 0) {
    lines.push(`Title ideas from the plan (keep, improve or replace them): ${plan.sarlavhalar.join(' | ')} (chosen: ${chosenTitle(plan)})`);
  }
  const cut = p.skript.length > scriptLimit;
  lines.push(
    '',
    `Script${cut ? ' (cut, the start only)' : ''}:`,
    '"""',
    p.skript.trim() === '' ? '(no script)' : cutChars(p.skript, scriptLimit),
    '"""',
    '',
    'Rules:',
    ...rules,
    '',
    'Reply with JSON only:',
    replyShape,
  );
  return lines.join('\n');
}

export type SeoAnswer =
  | { ok: true; sarlavhalar: TitleOption[]; tanlangan: number; bosh: string; mazmun: string; cta: string; xeshteglar: string[]; teglar: string[] }
  | { ok: false; muammo: 'bosh' | 'json' | 'sarlavhaYoq' };

const noBrackets = (v: unknown, max: number) => cleanText(typeof v === 'string' ? v.replace(/[<>]/gu, '') : v, max);

export function parseSeoAnswer(reply: string): SeoAnswer {
  if (cleanReply(reply) === '') return { ok: false, muammo: 'bosh' };
  const json = replyJson(reply, { keys: ['titles', 'hook', 'about', 'cta', 'hashtags', 'tags'], examples: [replyShape] });
  if (!isRecord(json)) return { ok: false, muammo: 'json' };
  const sarlavhalar = (Array.isArray(json.titles) ? json.titles : [])
    .filter(isRecord)
    .map((t) => ({ matn: noBrackets(t.title, 150), ball: readScore(t.score), sabab: cleanText(t.why, 300) }))
    .filter((t) => t.matn !== '')
    .slice(0, 5);
  if (sarlavhalar.length === 0) return { ok: false, muammo: 'sarlavhaYoq' };
  let tanlangan = 0;
  sarlavhalar.forEach((s, i) => {
    if ((s.ball ?? -1) > (sarlavhalar[tanlangan].ball ?? -1)) tanlangan = i;
  });
  const strings = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : typeof v === 'string' ? [v] : []);
  return {
    ok: true,
    sarlavhalar,
    tanlangan,
    bosh: noBrackets(json.hook, 1500),
    mazmun: noBrackets(json.about, 3000),
    cta: noBrackets(json.cta, 600),
    xeshteglar: cleanHashtags(strings(json.hashtags)).slice(0, 3),
    teglar: cleanTags(strings(json.tags)),
  };
}

/** The answer laid on the document; the screen's chapter switch and language stay. */
export function applySeoAnswer(doc: SeoDoc, a: Extract<SeoAnswer, { ok: true }>): SeoDoc {
  const { ok: _ok, ...texts } = a;
  return { ...texts, boblarQosh: doc.boblarQosh, til: doc.til };
}
