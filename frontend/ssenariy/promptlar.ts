// The English prompt of every script stage. Fixed lines carry the pipeline's decisions (counts,
// lengths, order, the reply's JSON shape); a part that is absent leaves no line behind.
import { countsWords, languageInfo } from '../katalog';
import type { VideoTemplate } from '../kutubxona';
import { headingKey } from '../project';
import {
  chapterRange,
  headedMeasure,
  lengthTarget,
  plannedHeadings,
  sectionTarget,
  sizeForSeconds,
  spokenSections,
} from './bolimlar';
import { cameraMoves, chosenTitle, type ScriptIssue, type ScriptPlan, type ScriptWork, type StageName } from './ish';
import { issueKey, localIssueInstruction, localScriptChecks, myths, type LocalIssue } from './tekshiruv';

export type AspectFormat = '16:9' | '9:16';

export interface Stage {
  qadam: StageName;
  bob: number;
}

export interface PromptContext {
  nisbat: AspectFormat;
  /** The resolved template; the scene split cannot be asked without one. */
  shablon: VideoTemplate | null;
  /** Topics the channel has already covered. */
  tarix: readonly string[];
  /** The topic-idea prompt of a gallery category or a catalogue topic, in place of the plain one. */
  goyaSorovi?: (work: ScriptWork) => string;
  /** The own-topics prompt. */
  ozMavzuSorovi?: () => string;
}

const jsonOnly = 'Reply with JSON only, no other text:';
const scriptHeader = 'Here is the full narration script of a YouTube video, for context:';
const sectionOnly = 'Reply with only the new narration of that section: no heading, no JSON, no code block.';
const scriptIntro = 'The script (## lines are section headings, everything else is spoken):';

const aspectText = (nisbat: AspectFormat) => (nisbat === '9:16' ? '9:16 vertical' : '16:9 horizontal');
const genderWord = { erkak: 'male', ayol: 'female' } as const;
const ageWord = { bola: 'child', yosh: 'young', katta: 'adult', keksa: 'old' } as const;

/** "Topics this channel has already covered …" and one line per topic; nothing for none. */
export function coveredBlock(covered: readonly string[]): string[] {
  if (covered.length === 0) return [];
  return ['Topics this channel has already covered — do not repeat or closely rephrase any of them:', ...covered.map((t) => `- ${t}`)];
}

/** The reply formats the stage prompts show; their readers know a repeated format by them. */
export const stageFormats = {
  ideas: '{"ideas":[{"title":"...","why":"...","angle":"..."}]}',
  plan: '{"titles":["...","...","..."],"hook":"...","promise":"...","characters":[{"name":"...","gender":"male","age":"adult","description":"..."}],"places":["..."],"twist":"...","chapters":[{"name":"...","idea":"...","place":"..."}],"conclusion":"...","cta":"..."}',
  check: '{"score":0,"summary":"...","issues":[{"section":"heading without ##","type":"logic|place|character|fact|promise|hook|transition|topic|ear|language|length|repetition|other","severity":"major|minor","quote":"...","problem":"...","fix":"..."}]}',
  fact: '{"summary":"...","claims":[{"section":"heading without ##","verdict":"doubtful|false","severity":"major|minor","quote":"...","problem":"...","fix":"..."}]}',
  thumbnails: '{"thumbnails":[{"scene":"...","framing":"...","avoid":"","text":"...","main":true}]}',
} as const;

/** The scene split's reply format, which names the first role of the story cast when there is one. */
export function sceneFormat(cast: ScriptWork['qahramonlar']): string {
  const roleField = cast.length > 0 ? `"characters":["${cast[0].rol}"]` : '"main":true';
  return `{"scenes":[{"narration":"...","type":"hero",${roleField},"scene":"...","framing":"...","avoid":"","motion":"...","sound":"...","edit_move":"","caption":"","sfx":""}]}`;
}

export function topicIdeasPrompt(o: { topic: string; minutes: number; category?: string; covered: readonly string[] }): string {
  const topic = o.topic.trim();
  return [
    `Suggest 5 topic ideas for a ${o.minutes}-minute YouTube video on this channel.`,
    ...(topic !== '' ? [`The creator's direction (it may be in any language): ${topic}`] : []),
    ...(o.category ? [`Category: ${o.category}. Every idea must belong to this category.`] : []),
    ...coveredBlock(o.covered),
    'Each idea needs a clickable title, why viewers would want to watch it, and the specific angle that makes it different.',
    '',
    jsonOnly,
    stageFormats.ideas,
  ].join('\n');
}

export function catalogueTakesPrompt(o: { topic: string; channel?: string; minutes: number; covered: readonly string[] }): string {
  return [
    `A creator picked this starting topic from a catalog that many other YouTube channels also use (it may be in any language): ${o.topic.trim()}`,
    ...(o.channel ? [`The channel: ${o.channel}.`] : []),
    `Suggest 5 distinct takes on it for a ${o.minutes}-minute video on this channel, so that the video does not look like the many other videos on the same topic. Each take needs its own specific angle: an unusual point of view, a narrower focus, one particular person, place or case, a contrarian question, or a practical twist. Avoid the most common, obvious treatment and the generic title. The five takes must clearly differ from each other.`,
    ...coveredBlock(o.covered),
    '',
    jsonOnly,
    stageFormats.ideas,
  ].join('\n');
}

export function planPrompt(work: ScriptWork): string {
  const minutes = work.sozlama.davomiylik;
  const { min, max } = chapterRange(minutes);
  const range = min === max ? `${min}` : `${min} to ${max}`;
  return [
    `Plan a YouTube video of about ${minutes} minutes.`,
    `Topic (it may be in any language): ${work.mavzu.trim()}`,
    '',
    `Give 3 title options, the hook (the exact opening words, 2–15 seconds when spoken), the promise (what the viewer gets by watching to the end), ${range} chapters (each with a short name, the one idea it carries and the place where it happens), the conclusion and a call to action.`,
    '',
    'Plan the story as well:',
    `- characters: 0 to 3 recurring people who live through the examples, each with a name, "gender" ("male" or "female"), "age" ("child", "young", "adult" or "old") and one line on their look and role. The name, gender, age and look must agree (a woman's name for a woman). Use names that are natural for the output language's culture. Leave the list empty if the video needs no recurring people.`,
    '- places: 0 to 5 main settings the video moves between.',
    "- twist: the turning point or surprising insight that answers the hook's question, and in which chapter it comes.",
    'Every chapter must follow from the one before it; when the place changes, the plan must give a reason.',
    '',
    jsonOnly,
    stageFormats.plan,
  ].join('\n');
}

const hasStory = (plan: ScriptPlan) => plan.personajlar.length > 0 || plan.joylar.length > 0 || plan.burilish !== '';

function chapterLines(plan: ScriptPlan): string[] {
  return [
    'Chapters:',
    ...plan.boblar.map(
      (b, i) => `${i + 1}. ${b.nom}${b.goya ? ` — ${b.goya}` : ''}${b.joy ? ` (place: ${b.joy})` : ''}`,
    ),
  ];
}

function scriptLengthText(minutes: number, language: string): string {
  const n = lengthTarget(minutes, language);
  return countsWords(language) ? `about ${n} words` : `about ${n} characters with spaces (roughly ${Math.round(n / 7)} words)`;
}

export function scriptPrompt(work: ScriptWork): string {
  const plan = work.reja;
  if (!plan) return '';
  const minutes = work.sozlama.davomiylik;
  const story: string[] = [];
  if (hasStory(plan)) {
    if (plan.personajlar.length > 0) {
      story.push('Characters:');
      for (const p of plan.personajlar) {
        const known = [p.jins ? genderWord[p.jins] : '', p.yosh ? ageWord[p.yosh] : ''].filter((x) => x !== '');
        story.push(`- ${p.ism}${known.length > 0 ? ` (${known.join(', ')})` : ''}${p.tasvir ? ` — ${p.tasvir}` : ''}`);
      }
    }
    if (plan.joylar.length > 0) story.push(`Places: ${plan.joylar.join('; ')}`);
    if (plan.burilish !== '') story.push(`Twist: ${plan.burilish}`);
  }
  const rules = [
    `Length: ${minutes} minutes when read aloud, ${scriptLengthText(minutes, work.sozlama.til)} in total. Keep the hook and the conclusion short and share the rest evenly between the chapters. Start with the hook's exact words and end the conclusion with the call to action.`,
  ];
  if (plan.personajlar.length > 0) rules.push('Use the characters by exactly these names and keep their look and role the same in every section.');
  if (plan.joylar.length > 0 || plan.boblar.some((b) => b.joy !== '')) rules.push('When the narration moves to another place, say why.');
  if (plan.burilish !== '') rules.push('Deliver the twist where the plan puts it, not earlier.');
  return [
    'Write the full narration script for this video plan.',
    '',
    `Title: ${chosenTitle(plan)}`,
    `Hook: ${plan.hook}`,
    `Promise: ${plan.vada}`,
    ...story,
    ...chapterLines(plan),
    `Conclusion: ${plan.xulosa}`,
    `Call to action: ${plan.cta}`,
    '',
    rules.join(' '),
    '',
    'Format: plain text, not JSON and no code block. Use exactly these headings, in this order, each on its own line, and nothing else that starts with #:',
    ...plannedHeadings(plan).map((h) => `## ${h}`),
    'Under each heading write only the words the narrator says.',
  ].join('\n');
}

/** The idea of headed section `bob`: the hook, a chapter's idea or the ending. */
function sectionIdea(plan: ScriptPlan | null, bob: number): string {
  if (!plan) return '';
  const ideas = [plan.hook, ...plan.boblar.map((b) => b.goya), `${plan.xulosa} ${plan.cta}`.trim()];
  return ideas[bob] ?? '';
}

function unitWord(language: string): string {
  return countsWords(language) ? 'words' : 'characters with spaces';
}

interface SectionAsk {
  sarlavha: string;
  /** The quoted heading with the section's idea. */
  nomi: string;
  /** "about N words" (or characters). */
  hajmi: string;
}

/** Headed section `bob` as a prompt names it, or null when the script has no such section. */
function sectionAsk(work: ScriptWork, bob: number): SectionAsk | null {
  const { skript, reja, sozlama } = work;
  const section = headedMeasure(skript, reja, sozlama.davomiylik, sozlama.til)[bob];
  if (!section) return null;
  const idea = sectionIdea(reja, bob);
  const target = sectionTarget(skript, reja, sozlama.davomiylik, sozlama.til, bob);
  return {
    sarlavha: section.sarlavha,
    nomi: `"## ${section.sarlavha}"${idea ? ` (its idea: ${idea})` : ''}`,
    hajmi: `about ${target} ${unitWord(sozlama.til)}`,
  };
}

/** The whole script, what to do with one section, then the rule to answer with that section only. */
function sectionPrompt(work: ScriptWork, ask: string[]): string {
  return [scriptHeader, '', work.skript.trim(), '', ...ask, '', sectionOnly].join('\n');
}

export function sectionRewritePrompt(work: ScriptWork, bob: number): string {
  const s = sectionAsk(work, bob);
  if (!s) return '';
  return sectionPrompt(work, [
    `Rewrite only the section ${s.nomi}. Keep it ${s.hajmi}, consistent with the sections around it, and make it better than the current version.`,
  ]);
}

/** Every issue of a section that the user did not hide: the editor's first, then the local ones. */
export function sectionIssues(work: ScriptWork, heading: string): ScriptIssue[] {
  const hidden = new Set(work.yashirin);
  const report = work.tekshiruv?.kamchiliklar ?? [];
  const local: LocalIssue[] = localScriptChecks(work.skript, work.sozlama.til);
  return [...report, ...local].filter((i) => i.bolim === heading && !hidden.has(issueKey(i)));
}

function issueText(issue: ScriptIssue): string {
  if (issue.kod) return localIssueInstruction(issue as LocalIssue);
  return `${issue.muammo}${issue.iqtibos ? ` (quote: "${issue.iqtibos}")` : ''}${issue.taklif ? ` Suggested fix: ${issue.taklif}` : ''}`;
}

export function sectionFixPrompt(work: ScriptWork, bob: number): string {
  const s = sectionAsk(work, bob);
  if (!s) return '';
  const issues = sectionIssues(work, s.sarlavha);
  if (issues.length === 0) return '';
  const sizeIssue = issues.some((i) => i.kod === 'uzun' || i.kod === 'qisqa' || i.kod === 'bosh');
  return sectionPrompt(work, [
    `An editor found these problems in the section ${s.nomi}:`,
    ...issues.map((i, n) => `${n + 1}. ${issueText(i)}`),
    '',
    'Rewrite only that section so that every problem is fixed. Keep everything that is not a problem as close to the current wording as possible, stay consistent with the sections around it and keep the same language.' +
      (sizeIssue ? '' : ` Keep it ${s.hajmi}.`),
  ]);
}

function planBlock(plan: ScriptPlan): string[] {
  return [
    'The plan it was written from:',
    `Title: ${chosenTitle(plan)}`,
    `Hook: ${plan.hook}`,
    `Promise: ${plan.vada}`,
    ...(plan.personajlar.length > 0
      ? [`Characters: ${plan.personajlar.map((p) => (p.tasvir ? `${p.ism} (${p.tasvir})` : p.ism)).join('; ')}`]
      : []),
    ...(plan.joylar.length > 0 ? [`Places: ${plan.joylar.join('; ')}`] : []),
    ...(plan.burilish !== '' ? [`Twist: ${plan.burilish}`] : []),
    ...chapterLines(plan),
    `Conclusion: ${plan.xulosa}`,
    `Call to action: ${plan.cta}`,
    '',
  ];
}

const uzbek = () => languageInfo('uz').ai;

export function editorCheckPrompt(work: ScriptWork): string {
  const script = work.skript.trim();
  if (script === '') return '';
  const plan = work.reja;
  return [
    `You are a strict script editor for YouTube narration. Check the script below before it goes to voice-over. It should run about ${work.sozlama.davomiylik} minutes.`,
    '',
    ...(plan ? planBlock(plan) : []),
    scriptIntro,
    '',
    script,
    '',
    'Check it against this list:',
    '- logic: every action or claim has a cause and a consequence; nothing contradicts an earlier section.',
    '- place: when the narration moves to another place, the reason is clear.',
    `- character: people keep the same names, look and role everywhere${plan && plan.personajlar.length > 0 ? " and match the plan's characters" : ''}.`,
    '- fact: invented or doubtful statistics, studies, dates, names or quotes.',
    "- promise and hook: the promise is kept and the hook's question is answered.",
    '- transition: each section leads naturally into the next.',
    '- topic: nothing drifts away from the title and the plan.',
    '- ear: written to be heard — short sentences, no stage directions, brackets, scene notes or speaker labels.',
    "- language: grammar, spelling and wording in the script's own language.",
    '- length and repetition: sections that are far too long or short, or repeat the same point.',
    '',
    `Report only real problems that a viewer would notice, most important first, at most 15. Do not report matters of taste. If the script is good, return few or no issues. "quote" must be the exact words copied from the script (at most 20 words) so the problem can be found. Write "problem", "fix" and "summary" for the creator in ${uzbek()}; inside "fix" you may give the new wording in the script's own language.`,
    '',
    jsonOnly,
    stageFormats.check,
    '"score" is 0–10 for how ready the script is for voice-over.',
  ].join('\n');
}

export function factCheckPrompt(work: ScriptWork): string {
  const script = work.skript.trim();
  if (script === '') return '';
  return [
    `You are a careful fact-checker for a YouTube narration script in ${languageInfo(work.sozlama.til).ai}. Viewers will take every sentence as true, so check the facts only (not style).`,
    '',
    scriptIntro,
    '',
    script,
    '',
    'Go through the script sentence by sentence and find every factual claim: numbers, percentages, statistics, studies and experiments, named researchers, universities, dates, historical events, quotes attributed to people, and scientific, medical or psychological statements presented as fact.',
    'For each claim decide:',
    '- "true": well established; do not list it.',
    '- "doubtful": you cannot confirm it — a specific study, statistic or quote you do not know, a number that is too precise, a claim experts dispute.',
    '- "false": it is wrong, a known myth, or attributed to the wrong person.',
    'Well-known myths that must be reported as false:',
    ...myths.map((m) => `- ${m.haqiqat}`),
    'Also report medical, mental-health or legal advice that tells the viewer what is true about their own situation.',
    '',
    '"severity": "major" for "false" and for an invented-looking study, statistic or quote; "minor" for other doubtful claims.',
    `"quote": the exact words copied from the script (at most 20 words). "fix": a corrected sentence in the script's own language that keeps the idea but is true — say it more generally, name the real finding, or drop the attribution. Write "problem" and "summary" for the creator in ${uzbek()}. Do not report claims that are true; if everything is true, return an empty list.`,
    '',
    jsonOnly,
    stageFormats.fact,
  ].join('\n');
}

/** Who a cast role stands for in the scene prompt. */
function castWho(work: ScriptWork, ism: string): string {
  if (ism === '') return "the channel's recurring main character";
  const person = work.reja?.personajlar.find((p) => p.ism === ism);
  const known = [
    person?.jins ? genderWord[person.jins] : '',
    person?.yosh === 'bola' || person?.yosh === 'keksa' ? ageWord[person.yosh] : '',
  ].filter((x) => x !== '');
  return `${ism}${known.length > 0 ? ` (${known.join(', ')})` : ''}${person?.tasvir ? `, ${person.tasvir}` : ''}`;
}

export function sceneSplitPrompt(work: ScriptWork, bob: number, context: Pick<PromptContext, 'nisbat' | 'shablon'>): string {
  const template = context.shablon;
  const sections = spokenSections(work.skript);
  const section = sections[bob];
  if (!template || !section) return '';
  const language = work.sozlama.til;
  const aspect = aspectText(context.nisbat);
  const heading = section.sarlavha || 'Introduction';
  const cast = work.qahramonlar;
  const castLine =
    cast.length > 0
      ? `- "characters": the recurring characters in the picture, by role, from this list only: ${cast.map((e) => `${e.rol} = ${castWho(work, e.ism)}`).join('; ')}. Use [] for object close-ups, diagrams and scenes without them.` +
        (cast.length > 2 ? ' At most 2 recurring characters per picture: when more take part in the moment, show the 2 that matter most and keep the others out of the frame.' : '') +
        ' Any other people are plain extras, not listed.'
      : '- "main" is true when the channel\'s recurring main character is in the picture, false for object close-ups, diagrams and scenes without them.';
  const keyElement = /accent colou?r/i.test(template.rasmPrefiks)
    ? 'Name exactly one accent element with the phrase "filled flat with the accent colour": the thing that matters most in this beat.'
    : 'Name exactly one key element that matters most in this beat.';
  const look = cast.length > 0 ? "the recurring characters' look" : "the main character's look";
  return [
    'Split one section of a YouTube narration script into scenes and describe the picture for each scene.',
    '',
    `Video title: ${chosenTitle(work.reja) || '(untitled)'}`,
    'Sections of the video, in order:',
    ...sections.map((s, i) => `${i + 1}. ${s.sarlavha || 'Introduction'}${i === bob ? '  <- this section' : ''}`),
    ...(bob === 0 ? ['This section opens the video: its first scene must be a hero scene.'] : []),
    `Aspect ratio: ${aspect}.`,
    '',
    `Section "${heading}" — copy its text exactly, word for word:`,
    '<<<',
    section.matn.trim(),
    '>>>',
    '',
    'Rules for splitting:',
    `- A scene is one visual event lasting ${template.sahnaMin}–${template.sahnaMax} seconds of narration (about ${sizeForSeconds(template.sahnaMin, language)}–${sizeForSeconds(template.sahnaMax, language)} ${unitWord(language)}). Cut where the picture changes, never in the middle of a thought; if a sentence is too long for one picture, split it at a comma or clause boundary.`,
    '- "narration" is copied verbatim from the section text, in order, with nothing skipped, changed or added. All narrations joined must equal the section text exactly. A purely visual beat with no voice may have an empty narration.',
    `- About ${template.videoUlush}% of scenes are "hero": they become short animated video clips. Use them for openings, hooks, turning points, physical action, comedy beats and the outro. The rest are "still": one image with a camera move added in the edit. Never more than 4 scenes of the same type in a row. A hero narration is at most 8 seconds.`,
    castLine,
    '',
    'Rules for the picture (write these fields in English, whatever the narration language):',
    `- "scene": one frozen moment at maximum tension, an anticipation pose (coiled, leaning, about to act) or an impact pose (mid-fall, mid-reach). Calm neutral poses at most twice per section. Write poses as angles and directions, not emotions alone ("torso bowed forward about 35 degrees, right arm stretched toward the door, one leg lifted"), and keep them asymmetric. Add drawn motion marks: speed lines, motion arcs, sweat drops, dust puffs, impact bursts. ${keyElement} Screens, speech bubbles, clocks, charts and diagrams are icon-only: never ask for words, letters or numbers. Do not describe the drawing style, the background colour or ${look}: they are added automatically. Other people are plain figures with no identifying marks. Reuse visual metaphors across the video so callbacks land.`,
    `- "framing": starts with "${aspect} — ", then the shot size, camera angle, where the figure sits and where the empty space is. Vary it: at most one third plain medium shots; in a section of 6 or more scenes at least 2 extremes (extreme wide with a tiny figure, or extreme close-up), 1 low angle and 1 high angle or dutch tilt.`,
    '- "avoid": extra things to keep out of this image, or "".',
    '- "motion" (hero only, otherwise ""): one flowing paragraph for an image-to-video model over 10 seconds. Name exactly one camera move in the first sentence and never combine two. 0–1 s: the trigger or anticipation; 1–7 s: the action with named physics (squash and stretch, overshoot and settle, follow-through, arcs); 7–10 s: secondary motion, never a frozen hold (blinks, breathing, a drifting object, a faint pulse on the key element). The world reacts once. Prefer pushing, pointing, leaning, falling and running over grabbing; a reach stops just short. Props keep their shapes. Do not re-describe the look of the frame. Never write "holds perfectly still", "motionless", "static frame", "no camera movement", "epic", "8K", "masterpiece", "fingers" or "hand grabs".',
    '- "sound" (hero only, otherwise ""): sound effects only, one per beat in the order of the motion. No voice, no music.',
    `- "edit_move" (still only, otherwise ""): one of ${cameraMoves.map((m) => `"${m}"`).join(', ')}. At most two "hold (punchline)" per section.`,
    '- "caption": 2–6 words of on-screen text in the narration language for key beats only (about one scene in three), otherwise "".',
    '- "sfx": short comma-separated sound cue names for the edit, or "".',
    '',
    jsonOnly,
    sceneFormat(cast),
  ].join('\n');
}

export function thumbnailPrompt(work: ScriptWork, nisbat: AspectFormat, title?: string): string {
  const plan = work.reja;
  const aspect = aspectText(nisbat);
  const chapters = spokenSections(work.skript)
    .map((s) => s.sarlavha)
    .filter((h) => h !== '' && headingKey(h) !== 'hook' && headingKey(h) !== 'xulosa');
  return [
    'Suggest 3 thumbnail concepts for this YouTube video.',
    '',
    `Title: ${title?.trim() || chosenTitle(plan) || work.mavzu.trim() || '(untitled)'}`,
    ...(plan?.hook ? [`Hook: ${plan.hook}`] : []),
    ...(plan?.vada ? [`Promise: ${plan.vada}`] : []),
    ...(chapters.length > 0 ? [`Chapters: ${chapters.join('; ')}`] : []),
    '',
    'Each concept is one image:',
    "- the channel's main character's face is close and large (about 40% of the frame) with an exaggerated emotion;",
    '- one big key element tells the story at a glance;',
    '- the left or right third stays empty for large text that is added later in the editor;',
    '- the 3 concepts carry clearly different ideas, not 3 crops of the same idea.',
    '',
    'Fields (write "scene", "framing" and "avoid" in English):',
    '- "scene": one frozen moment at maximum tension, poses written as angles and directions, asymmetric. Screens, bubbles and charts are icon-only: never ask for words, letters or numbers in the image. Do not describe the drawing style, the background colour or the main character\'s look: they are added automatically.',
    `- "framing": starts with "${aspect} — ", then the shot size, camera angle, where the figure sits and which third stays empty for the text.`,
    '- "avoid": extra things to keep out of the image, or "".',
    '- "text": 2–4 words of thumbnail text in the output language. It is never drawn in the image.',
    '- "main": true when the main character is in the picture.',
    '',
    jsonOnly,
    stageFormats.thumbnails,
  ].join('\n');
}

/** The prompt of a stage, or the empty text when the stage cannot be asked now. */
export function buildStagePrompt(work: ScriptWork, stage: Stage, context: PromptContext): string {
  switch (stage.qadam) {
    case 'goyalar':
      return context.goyaSorovi
        ? context.goyaSorovi(work)
        : topicIdeasPrompt({ topic: work.mavzu, minutes: work.sozlama.davomiylik, covered: context.tarix });
    case 'ozMavzu':
      return context.ozMavzuSorovi?.() ?? '';
    case 'reja':
      return planPrompt(work);
    case 'skript':
      return scriptPrompt(work);
    case 'bob':
      return sectionRewritePrompt(work, stage.bob);
    case 'tuzat':
      return sectionFixPrompt(work, stage.bob);
    case 'tekshir':
      return editorCheckPrompt(work);
    case 'fakt':
      return factCheckPrompt(work);
    case 'sahna':
      return sceneSplitPrompt(work, stage.bob, context);
    case 'prevyu':
      return work.skript.trim() === '' ? '' : thumbnailPrompt(work, context.nisbat);
  }
}
