// Reading the AI's reply to each script stage into its fixed shape, and applying it to the work
// document; an unusable reply becomes a problem that the retry prompt explains.
import { builtinCharacters, castFromStory, charactersOfKind, type RecurringCharacter } from '../kutubxona';
import type { AiSource } from '../kopruk/buyruqlar/turlar';
import { cutChars, headingKey, replyJson } from '../project';
import { headedMeasure, headedSections, joinSections, plannedHeadings, spokenSections, splitSections } from './bolimlar';
import {
  maxSectionScenes,
  readIdeas,
  readPlan,
  readScene,
  readSources,
  readThumbnails,
  planFingerprint,
  textFingerprint,
  type AnswerProblem,
  type EditorReport,
  type IssueKind,
  type ScenePlan,
  type ScriptIssue,
  type ScriptPlan,
  type ScriptWork,
  type SectionScenes,
  type TopicIdea,
} from './ish';
import { alignWords } from '../project/sozMoslash';
import { sceneFormat, stageFormats, type Stage } from './promptlar';
import { isRecord, list, rawText, trimmedText } from './qiymat';
import { uiText } from '../matnlar';

export type Parsed<T> = { ok: true; value: T } | { ok: false; muammo: AnswerProblem };

const fail = <T>(muammo: AnswerProblem): Parsed<T> => ({ ok: false, muammo });
const done = <T>(value: T): Parsed<T> => ({ ok: true, value });

/** A reply with its byte-order mark, line-end style, one surrounding code fence and line-end blanks removed. */
export function cleanReply(reply: string): string {
  let t = reply.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n').trim();
  const fence = /^```[\p{L}\p{N}_+-]*\n([\s\S]*?)\n?```$/u.exec(t);
  if (fence) t = fence[1].trim();
  return t.replace(/[ \t]+$/gm, '').replace(/\n{3,}/g, '\n\n');
}

const joinedAvoid = (v: unknown) => (Array.isArray(v) ? v.filter((x) => typeof x === 'string').join(', ') : v);

/** The `key` list of a reply object, or a bare list of items holding `items` keys; `format` is the prompt's. */
function jsonList(reply: string, key: string, items: readonly string[], format: string): Parsed<unknown[]> {
  if (cleanReply(reply) === '') return fail({ kod: 'bosh' });
  const json = replyJson(reply, { keys: [key], items, examples: [format] });
  if (Array.isArray(json)) return done(json);
  if (isRecord(json) && Array.isArray(json[key])) return done(json[key] as unknown[]);
  return fail({ kod: 'json' });
}

/** The reply object holding some of `keys`; `format` is the prompt's. */
function jsonObject(reply: string, keys: readonly string[], format: string): Parsed<Record<string, unknown>> {
  if (cleanReply(reply) === '') return fail({ kod: 'bosh' });
  const json = replyJson(reply, { keys, examples: [format] });
  return isRecord(json) ? done(json) : fail({ kod: 'json' });
}

export function parseIdeasAnswer(reply: string): Parsed<TopicIdea[]> {
  const items = jsonList(reply, 'ideas', ['title', 'why', 'angle'], stageFormats.ideas);
  if (!items.ok) return items;
  const ideas = readIdeas(items.value.filter(isRecord).map((g) => ({ sarlavha: g.title, nega: g.why, burchak: g.angle })));
  return ideas.length > 0 ? done(ideas) : fail({ kod: 'goyaYoq' });
}

export function parsePlanAnswer(reply: string): Parsed<ScriptPlan> {
  const obj = jsonObject(reply, ['titles', 'hook', 'promise', 'chapters', 'conclusion', 'cta', 'characters', 'places', 'twist'], stageFormats.plan);
  if (!obj.ok) return obj;
  const v = obj.value;
  const plan = readPlan({
    sarlavhalar: list(v.titles).slice(0, 3),
    tanlangan: 0,
    hook: v.hook,
    vada: v.promise,
    boblar: list(v.chapters)
      .filter(isRecord)
      .map((c) => ({ nom: c.name, goya: c.idea, joy: c.place })),
    xulosa: v.conclusion,
    cta: v.cta,
    personajlar: list(v.characters)
      .filter(isRecord)
      .map((p) => ({ ism: p.name, tasvir: p.description, jins: p.gender, yosh: p.age })),
    joylar: v.places,
    burilish: v.twist,
  })!;
  plan.boblar = plan.boblar.filter((b) => b.nom !== '');
  if (plan.boblar.length === 0) return fail({ kod: 'bobYoq' });
  if (plan.hook === '') return fail({ kod: 'hookYoq' });
  return done(plan);
}

/** The script made of the reply's headed sections, checked against the plan's headings. */
export function parseScriptAnswer(reply: string, plan: ScriptPlan | null, cutOff: boolean): Parsed<string> {
  const text = cleanReply(reply);
  if (text === '') return fail({ kod: 'bosh' });
  const sections = splitSections(text).filter((s) => s.sarlavha !== '');
  if (sections.length === 0) return fail({ kod: 'sarlavhaYoq' });
  if (plan) {
    const planned = plannedHeadings(plan).map(headingKey);
    if (sections.length > planned.length || (sections.length < planned.length && !cutOff)) {
      return fail({ kod: 'son', bor: Math.min(999, sections.length), kerak: Math.min(999, planned.length) });
    }
    for (let i = 0; i < sections.length; i++) {
      const key = headingKey(sections[i].sarlavha);
      if (key !== planned[i] && planned.some((p, j) => j !== i && p === key)) {
        return fail({ kod: 'tartib', sarlavha: trimmedText(sections[i].sarlavha, 120) });
      }
    }
  }
  return done(joinSections(sections));
}

/** A section's new text: the reply cleaned, a leading heading line dropped. */
export function parseSectionAnswer(reply: string): Parsed<string> {
  const lines = cleanReply(reply).split('\n');
  if (/^#{1,6}[ \t]/.test(lines[0])) lines.shift();
  const text = lines.join('\n').trim();
  return text === '' ? fail({ kod: 'bosh' }) : done(text);
}

const apostrophes = /[’‘ʼʻ´`]/g;
const quotes = /[“”„«»]/g;
const unifyMarks = (s: string) => s.replace(apostrophes, "'").replace(quotes, '"');
const tokens = (s: string) => s.split(/\s+/).filter((t) => t !== '');
const isWord = (t: string) => /[\p{L}\p{N}]/u.test(t);

/** The narrations laid over the section's own words; `foiz` is how much of the section they matched. */
export function alignNarrations(sectionText: string, narrations: readonly string[]): { matnlar: string[]; aniq: boolean; foiz: number } {
  const sectionTokens = tokens(sectionText);
  if (unifyMarks(tokens(narrations.join(' ')).join(' ')) === unifyMarks(sectionTokens.join(' '))) {
    return { matnlar: [...narrations], aniq: true, foiz: 100 };
  }
  const sectionWords: string[] = [];
  const wordAtToken: number[] = [];
  for (const t of sectionTokens) {
    if (isWord(t)) sectionWords.push(t);
    wordAtToken.push(sectionWords.length - 1);
  }
  const heardWords: string[] = [];
  const sceneOf: number[] = [];
  narrations.forEach((n, scene) => {
    for (const t of tokens(n)) {
      if (!isWord(t)) continue;
      heardWords.push(t);
      sceneOf.push(scene);
    }
  });
  const match = alignWords(sectionWords, heardWords);
  const matched = match.filter((j) => j >= 0).length;
  const total = Math.max(sectionWords.length, heardWords.length);
  const ratio = total === 0 ? 1 : matched / total;

  // Each section word's scene: a matched word takes its partner's; words between two matches are
  // spread over the scenes in between; the result never goes back.
  const scenes = new Array<number>(sectionWords.length).fill(0);
  const anchors = match.flatMap((j, i) => (j >= 0 ? [[i, sceneOf[j]] as const] : []));
  for (const [i, scene] of anchors) scenes[i] = scene;
  for (let a = 0; a < anchors.length; a++) {
    const [i0, s0] = anchors[a];
    const next = anchors[a + 1];
    if (!next) {
      for (let i = i0 + 1; i < scenes.length; i++) scenes[i] = s0;
      continue;
    }
    const [i1, s1] = next;
    for (let i = i0 + 1; i < i1; i++) scenes[i] = s0 + Math.round(((s1 - s0) * (i - i0)) / (i1 - i0));
  }
  if (anchors.length > 0) for (let i = 0; i < anchors[0][0]; i++) scenes[i] = anchors[0][1];
  for (let i = 1; i < scenes.length; i++) scenes[i] = Math.max(scenes[i], scenes[i - 1]);

  const out: string[][] = narrations.map(() => []);
  sectionTokens.forEach((t, k) => {
    const w = wordAtToken[k];
    const scene = w >= 0 ? scenes[w] : (scenes[0] ?? 0);
    out[Math.min(scene, out.length - 1)]?.push(t);
  });
  return { matnlar: out.map((t) => t.join(' ')), aniq: false, foiz: Math.round(ratio * 100) };
}

/** The scene split of one section, its narrations realigned to the section's own words. */
export function parseSceneAnswer(reply: string, section: { sarlavha: string; matn: string }, cast: ScriptWork['qahramonlar'] = []): Parsed<SectionScenes> {
  const items = jsonList(reply, 'scenes', ['narration', 'scene', 'type', 'framing'], sceneFormat(cast));
  if (!items.ok) return items;
  const scenes: ScenePlan[] = [];
  for (const raw of items.value) {
    if (!isRecord(raw)) continue;
    const rolesGiven = Array.isArray(raw.characters) ? raw.characters : Array.isArray(raw.belgilar) ? raw.belgilar : null;
    const roles = rolesGiven?.filter((r): r is string => typeof r === 'string').map((r) => r.trim().toUpperCase());
    const stored: Record<string, unknown> = {
      tur: typeof raw.type === 'string' && raw.type.trim().toLowerCase() === 'hero' ? 'hero' : 'still',
      scene: raw.scene,
      framing: raw.framing,
      avoid: joinedAvoid(raw.avoid),
      harakat: raw.motion,
      tovush: raw.sound,
      montaj: raw.edit_move,
      caption: raw.caption,
      sfx: raw.sfx,
    };
    if (typeof raw.main === 'boolean') stored.main = raw.main;
    else if (roles) stored.qahramonlar = roles;
    const scene = readScene(stored)!;
    scene.matn = rawText(raw.narration, 4000);
    if (scene.matn === '' && scene.scene === '') continue;
    scenes.push(scene);
    if (scenes.length === 200) break;
  }
  if (scenes.length === 0) return fail({ kod: 'sahnaYoq' });
  const aligned = alignNarrations(section.matn, scenes.map((s) => s.matn));
  if (aligned.foiz < 90) return fail({ kod: 'matn', foiz: aligned.foiz });
  return done({
    sarlavha: trimmedText(section.sarlavha, 200),
    izi: rawText(section.matn, 100000),
    tuzatildi: !aligned.aniq,
    sahnalar: scenes.map((s, i) => ({ ...s, matn: aligned.matnlar[i] })),
  });
}

export function parseThumbnailAnswer(reply: string): Parsed<ScriptWork['prevyular']> {
  const items = jsonList(reply, 'thumbnails', ['scene', 'framing', 'text'], stageFormats.thumbnails);
  if (!items.ok) return items;
  const thumbs = readThumbnails(
    items.value
      .filter(isRecord)
      .filter((p) => typeof p.scene === 'string' && p.scene.trim() !== '')
      .map((p) => ({ scene: p.scene, framing: p.framing, avoid: joinedAvoid(p.avoid), matn: p.text, main: p.main })),
  );
  return thumbs.length > 0 ? done(thumbs) : fail({ kod: 'prevyuYoq' });
}

const issueTypes: Record<string, IssueKind> = {
  logic: 'mantiq', place: 'joy', character: 'personaj', fact: 'fakt', promise: 'vada', hook: 'hook', transition: 'otish',
  topic: 'mavzu', ear: 'eshitish', language: 'til', length: 'hajm', repetition: 'takror', other: 'boshqa',
};

/** The script heading a reply's section names: same key, else one key inside the other, else none. */
export function matchHeading(section: unknown, headings: readonly string[]): string {
  const key = headingKey(typeof section === 'string' ? section.replace(/^\s*#+/, '') : '');
  if (key === '') return '';
  const keys = headings.map(headingKey);
  const same = keys.indexOf(key);
  if (same >= 0) return headings[same];
  const near = keys.findIndex((k) => k !== '' && (k.includes(key) || key.includes(k)));
  return near >= 0 ? headings[near] : '';
}

function reportIssue(v: Record<string, unknown>, headings: readonly string[], tur: IssueKind, jiddiy: boolean): ScriptIssue | null {
  const muammo = trimmedText(v.problem, 600);
  if (muammo === '') return null;
  return {
    bolim: trimmedText(matchHeading(v.section, headings), 200),
    tur,
    jiddiy,
    iqtibos: trimmedText(v.quote, 400),
    muammo,
    taklif: trimmedText(v.fix, 1200),
  };
}

const isMajor = (v: unknown) => typeof v === 'string' && v.trim().toLowerCase() === 'major';

export function parseEditorAnswer(reply: string, work: ScriptWork): Parsed<EditorReport> {
  const obj = jsonObject(reply, ['issues', 'score', 'summary'], stageFormats.check);
  if (!obj.ok) return obj;
  if (!Array.isArray(obj.value.issues)) return fail({ kod: 'json' });
  const headings = headedSections(work.skript).map((s) => s.sarlavha);
  const issues = obj.value.issues
    .filter(isRecord)
    .map((v) => {
      const type = typeof v.type === 'string' ? v.type.trim().toLowerCase() : '';
      return reportIssue(v, headings, Object.hasOwn(issueTypes, type) ? issueTypes[type] : 'boshqa', isMajor(v.severity));
    })
    .filter((i): i is ScriptIssue => i !== null)
    .slice(0, 30);
  const iz = textFingerprint(work.skript);
  const score = obj.value.score;
  const previous = work.tekshiruv?.iz === iz ? work.tekshiruv : null;
  const report: EditorReport = {
    iz,
    baho: typeof score === 'number' && Number.isFinite(score) ? Math.min(10, Math.max(0, Math.round(score))) : null,
    xulosa: trimmedText(obj.value.summary, 800),
    kamchiliklar: [...issues, ...(previous?.kamchiliklar.filter((i) => i.fakt) ?? [])].slice(0, 42),
  };
  if (previous?.faktXulosa !== undefined) report.faktXulosa = previous.faktXulosa;
  return done(report);
}

export function parseFactAnswer(reply: string, work: ScriptWork): Parsed<EditorReport> {
  const obj = jsonObject(reply, ['claims', 'summary'], stageFormats.fact);
  if (!obj.ok) return obj;
  if (!Array.isArray(obj.value.claims)) return fail({ kod: 'json' });
  const headings = headedSections(work.skript).map((s) => s.sarlavha);
  const claims = obj.value.claims
    .filter(isRecord)
    .filter((v) => !(typeof v.verdict === 'string' && v.verdict.trim().toLowerCase() === 'true'))
    .map((v) => {
      const isFalse = typeof v.verdict === 'string' && v.verdict.trim().toLowerCase() === 'false';
      const issue = reportIssue(v, headings, 'fakt', isFalse || isMajor(v.severity));
      return issue ? ({ ...issue, fakt: true } as ScriptIssue) : null;
    })
    .filter((i): i is ScriptIssue => i !== null)
    .slice(0, 12);
  const iz = textFingerprint(work.skript);
  const faktXulosa = trimmedText(obj.value.summary, 800);
  const previous = work.tekshiruv;
  if (!previous || previous.iz !== iz) return done({ iz, baho: null, xulosa: '', kamchiliklar: claims, faktXulosa });
  return done({
    ...previous,
    kamchiliklar: [...previous.kamchiliklar.filter((i) => !i.fakt), ...claims].slice(0, 42),
    faktXulosa,
  });
}

/** Why a reply could not be used, as the unusable-reply box tells the user. */
export function problemText(problem: AnswerProblem): string {
  const { kod, ...params } = problem;
  return uiText(`ssenariy.muammo.${kod}`, params);
}

/** Why a reply could not be used, in the words the retry prompt gives. */
export function problemReason(problem: AnswerProblem): string {
  switch (problem.kod) {
    case 'bosh':
      return 'the reply was empty';
    case 'json':
      return 'the reply was not valid JSON in the required shape';
    case 'goyaYoq':
      return 'the JSON had no ideas with a title';
    case 'bobYoq':
      return 'the plan had no chapters';
    case 'hookYoq':
      return 'the plan had no hook';
    case 'sarlavhaYoq':
      return 'the script had no ## headings';
    case 'son':
      return `the script had ${problem.bor} ## headings, but ${problem.kerak} are required`;
    case 'tartib':
      return `the headings were out of order (problem at "## ${problem.sarlavha}")`;
    case 'sahnaYoq':
      return 'the JSON had no scenes';
    case 'prevyuYoq':
      return 'the JSON had no thumbnails with a scene';
    case 'matn':
      return `the narrations together matched only ${problem.foiz}% of the section text; copy the section word for word`;
  }
}

export function retryPrompt(prompt: string, reply: string, problem: AnswerProblem): string {
  return [
    prompt,
    '',
    `Your previous reply could not be used: ${problemReason(problem)}. Your previous reply was:`,
    '',
    cutChars(reply, 60000),
    '',
    'Reply again, strictly in the required format.',
  ].join('\n');
}

export interface ApplyOptions {
  manbalar?: readonly AiSource[];
  kesildi?: boolean;
  /** The user's characters, besides the built-in ones, for the story cast of a new plan. */
  personajlar?: readonly RecurringCharacter[];
  /** A batch of fixes is running: the one-step undo already holds the script before it. */
  tuzatPaket?: boolean;
}

function appendSources(current: readonly AiSource[], added: readonly AiSource[]): AiSource[] {
  return readSources([...current, ...added]);
}

/** The work with the reply applied, or with the reply kept as a BrokenAnswer when it is unusable. */
export function applyStageAnswer(work: ScriptWork, stage: Stage, reply: string, options: ApplyOptions = {}): { ish: ScriptWork; ok: boolean } {
  const sources = readSources(options.manbalar ?? []);
  const cutOff = options.kesildi === true;
  const broken = (muammo: AnswerProblem) => ({
    ish: { ...work, buzuq: { qadam: stage.qadam, bob: Math.min(32, Math.max(0, stage.bob)), javob: rawText(reply, 200000), muammo } },
    ok: false,
  });

  switch (stage.qadam) {
    case 'goyalar':
    case 'ozMavzu': {
      const r = parseIdeasAnswer(reply);
      if (!r.ok) return broken(r.muammo);
      // Own-topic ideas are taken by the topics screen, never by the work.
      if (stage.qadam === 'ozMavzu') return { ish: work, ok: false };
      return { ish: { ...work, goyalar: r.value, manbalar: { ...work.manbalar, goyalar: sources }, buzuq: null }, ok: true };
    }
    case 'reja': {
      const r = parsePlanAnswer(reply);
      if (!r.ok) return broken(r.muammo);
      const template = work.sozlama.shablon;
      const characters = charactersOfKind([...builtinCharacters, ...(options.personajlar ?? [])], template);
      const qahramonlar = castFromStory(work.qahramonlar, r.value, template, characters);
      return { ish: { ...work, reja: r.value, buzuq: null, manbalar: { ...work.manbalar, reja: sources }, qahramonlar }, ok: true };
    }
    case 'skript': {
      const r = parseScriptAnswer(reply, work.reja, cutOff);
      if (!r.ok) return broken(r.muammo);
      return {
        ish: {
          ...work,
          skript: r.value,
          skriptRejasi: planFingerprint(work.reja),
          kesildi: cutOff,
          buzuq: null,
          manbalar: { ...work.manbalar, skript: sources },
          oldingiSkript: '',
        },
        ok: true,
      };
    }
    case 'bob':
    case 'tuzat': {
      const r = parseSectionAnswer(reply);
      if (!r.ok) return broken(r.muammo);
      const { skript, reja, sozlama } = work;
      const headed = headedMeasure(skript, reja, sozlama.davomiylik, sozlama.til);
      const heading = headed[stage.bob]?.sarlavha;
      if (heading === undefined) return { ish: work, ok: false };
      const sections = splitSections(skript);
      const headedAt = sections.flatMap((s, i) => (s.sarlavha !== '' ? [i] : []));
      const written = headedAt.length;
      const nextSections =
        stage.bob < written
          ? sections.map((s, i) => (i === headedAt[stage.bob] ? { ...s, matn: r.value } : s))
          : [...sections, { sarlavha: heading, matn: r.value }];
      const nextScript = joinSections(nextSections);
      const next: ScriptWork = {
        ...work,
        skript: nextScript,
        kesildi: stage.bob >= written - 1 ? cutOff : work.kesildi,
        buzuq: null,
        manbalar: { ...work.manbalar, skript: appendSources(work.manbalar.skript, sources) },
      };
      if (stage.qadam === 'tuzat') {
        if (!options.tuzatPaket) next.oldingiSkript = skript;
        const report = work.tekshiruv;
        if (report) {
          next.tekshiruv = {
            ...report,
            kamchiliklar: report.kamchiliklar.filter((i) => i.bolim !== heading),
            iz: report.iz === textFingerprint(skript) ? textFingerprint(nextScript) : report.iz,
          };
        }
      }
      return { ish: next, ok: true };
    }
    case 'sahna': {
      const section = stage.bob < maxSectionScenes ? spokenSections(work.skript)[stage.bob] : undefined;
      if (!section) return { ish: work, ok: false };
      const r = parseSceneAnswer(reply, section, work.qahramonlar);
      if (!r.ok) return broken(r.muammo);
      const sahnalar = [...work.sahnalar];
      while (sahnalar.length < stage.bob) sahnalar.push(null);
      sahnalar[stage.bob] = r.value;
      return { ish: { ...work, sahnalar, buzuq: null }, ok: true };
    }
    case 'prevyu': {
      const r = parseThumbnailAnswer(reply);
      if (!r.ok) return broken(r.muammo);
      return { ish: { ...work, prevyular: r.value, buzuq: null }, ok: true };
    }
    case 'tekshir': {
      const r = parseEditorAnswer(reply, work);
      if (!r.ok) return broken(r.muammo);
      return { ish: { ...work, tekshiruv: r.value, buzuq: null }, ok: true };
    }
    case 'fakt': {
      const r = parseFactAnswer(reply, work);
      if (!r.ok) return broken(r.muammo);
      return { ish: { ...work, tekshiruv: r.value, buzuq: null }, ok: true };
    }
  }
}
