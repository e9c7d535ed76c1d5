// Checks of the narration text made on the machine: letters the narrator would misread, stage
// directions, section lengths, repeated sentences, myths and sentences that need a fact check.
import { languageInfo } from '../katalog';
import type { ArchiveEntry } from '../project';
import { topicSimilarity } from '../mavzular/mavzular';
import { spokenSeconds, splitSections } from './bolimlar';
import type { IssueKind, ScriptIssue } from './ish';
import { shorten } from './qiymat';

export type LocalCode = 'bosh' | 'kirill' | 'ogBelgi' | 'izoh' | 'uzun' | 'qisqa' | 'takror' | 'raqam' | 'manba' | 'iqtibos' | 'afsona';

export interface LocalIssue extends ScriptIssue {
  kod: LocalCode;
}

export interface Myth {
  id: string;
  pattern: RegExp;
  /** The true finding, for the fact-check prompt and the fix instruction. */
  haqiqat: string;
}

// Phrasings in English, Uzbek, Russian and Turkish. Letters are matched with the u and i flags.
export const myths: readonly Myth[] = [
  {
    id: 'miya10',
    pattern: /(?:brain|miya|мозг|beyn)[^.!?]{0,60}?(?:\b(?:10|ten)\s*(?:%|percent|per cent|foiz|процент)|%\s*10\b|yüzde\s*(?:10|on)\b)|(?:\b(?:10|ten)\s*(?:%|percent|per cent)|\b10\s*(?:foiz|процент|yüzde)|%\s*10\b|yüzde\s*(?:10|on)\b|десят\S*\s+процент\S*)[^.!?]{0,60}?(?:brain|miya|мозг|beyn)/iu,
    haqiqat: "The '10% of the brain' idea is a myth: brain imaging shows we use virtually all of the brain.",
  },
  {
    id: 'odat21',
    pattern: /(?:habit\S*|odat\S*|привычк\S*|alışkanlık\S*)[^.!?]{0,80}?(?:\b21\b|twenty-one|twenty one|йигирма бир|yigirma bir|двадцать один|yirmi bir)|(?:\b21\b|twenty-one|yigirma bir|двадцать один|yirmi bir)[^.!?]{0,40}?(?:days?|kun\S*|дн\S*|gün\S*)[^.!?]{0,60}?(?:habit\S*|odat\S*|привычк\S*|alışkanlık\S*)/iu,
    haqiqat:
      'Habits do not form in 21 days: the best-known study (Lally et al., 2010) found a median of about 66 days, ranging from 18 to 254.',
  },
  {
    id: 'mehrabian',
    pattern: /(?:\b(?:93|55|38)\s*(?:%|percent|foiz|процент|yüzde)|%\s*(?:93|55|38)\b)[^.!?]{0,80}?(?:non-?verbal|body language|tone|tana tili|ohang|невербал|язык тела|тон|beden dili|ses ton)|\b7\s*(?:%|percent|foiz|процент)[^.!?]{0,60}?(?:words?|so'z\S*|so‘z\S*|soʻz\S*|слов\S*|kelime\S*)|%\s*7\b[^.!?]{0,60}?(?:kelime\S*|words?)/iu,
    haqiqat:
      "The '7% words, 38% tone, 55% body language' rule is a misreading of Mehrabian's narrow experiments on liking; it does not describe communication in general.",
  },
  {
    id: 'chapOng',
    pattern: /\b(?:left|right)[- ]brained\b|(?:chap|o'ng|o‘ng|oʻng)\s+miya\S*\s+(?:odam|inson|kishi)\S*|(?:левополушарн|правополушарн)\S*|(?:sol|sağ)\s+beyinli/iu,
    haqiqat:
      "People are not 'left-brained' or 'right-brained': large brain-imaging studies find no such personality types; both hemispheres work together.",
  },
  {
    id: 'oquvUslubi',
    pattern: /learning styles?\b|\b(?:visual|auditory|kinesthetic|kinaesthetic)\s+learners?\b|o'rganish uslub\S*|o‘rganish uslub\S*|стил\S*\s+обучени\S*|(?:визуал|аудиал|кинестет)\S*|öğrenme stil\S*/iu,
    haqiqat:
      "Teaching to 'learning styles' (visual, auditory, kinesthetic) is not supported by evidence: matching lessons to a preferred style does not improve learning.",
  },
  {
    id: 'oltinBaliq',
    pattern: /(?:goldfish|oltin baliq|золот\S*\s+рыбк\S*|japon balığı)[^.!?]{0,60}?(?:attention|memory|seconds?|diqqat|xotira|soniya|внимани|памят|секунд|dikkat|hafıza|saniye)|(?:attention|memory|seconds?|diqqat|xotira|soniya|внимани|памят|секунд|dikkat|hafıza|saniye)[^.!?]{0,60}?(?:goldfish|oltin baliq|золот\S*\s+рыбк\S*|japon balığı)/iu,
    haqiqat: "The 'shorter attention span than a goldfish' claim has no real source, and goldfish memory lasts months, not seconds.",
  },
  {
    id: 'shakar',
    pattern: /(?:sugar|shakar|сахар|şeker)[^.!?]{0,40}?(?:hyperactiv|giperfaol|гиперактив|hiperaktif)|(?:hyperactiv|giperfaol|гиперактив|hiperaktif)[^.!?]{0,40}?(?:sugar|shakar|сахар|şeker)/iu,
    haqiqat: 'Controlled studies find that sugar does not make children hyperactive.',
  },
  {
    id: 'eynshteyn',
    pattern: /(?:einstein|eynshteyn|эйнштейн)[^.!?]{0,40}?(?:failed|flunked|yiqil|o'ta olmagan|провалил|завалил|kaldı|başarısız)[^.!?]{0,20}?(?:math|maths|mathematics|matematika|математик|matematik)/iu,
    haqiqat: 'Einstein did not fail mathematics: he excelled at it from an early age.',
  },
];

const studyPatterns: readonly RegExp[] = [
  /\b(?:a|an|the|one|new|recent|famous|landmark)\s+(?:\S+\s+){0,2}(?:study|survey|experiment|research(?:\s+paper)?)\b/i,
  /\b(?:studies|research|researchers|scientists|psychologists|neuroscientists|experts|data)\s+(?:\S+\s+){0,2}(?:shows?|showed|found|find|suggests?|proved?|proves|proved|confirms?|discovered|says?)\b/i,
  /\baccording to\s+(?:(?:a|the)\s+)?(?:study|research|survey|scientists|experts|psychologists)\b/i,
  /\b(?:Harvard|Stanford|Oxford|Cambridge|Yale|Princeton|MIT|Berkeley|UCLA|Johns Hopkins)\b/,
  /(?:^|[^\p{L}])tadqiqot/iu,
  /(?:^|[^\p{L}])olimlar\S*\s+(?:\S+\s+){0,2}(?:aniqla|isbotla|topdi|ta'kidla|ta‘kidla|taʼkidla|aytish)/iu,
  /(?:^|[^\p{L}])(?:so'rovnoma|so‘rovnoma|soʻrovnoma)\S*\s+(?:ko'rsat|ko‘rsat|koʻrsat|natija)/iu,
  /(?:^|[^\p{L}])исследовани/iu,
  /(?:^|[^\p{L}])(?:учён\S*|ученые)\s+(?:доказал|выяснил|обнаружил|считают)/iu,
  /(?:^|[^\p{L}])по данным(?:$|[^\p{L}])/iu,
  /(?:^|[^\p{L}])araştırma/iu,
  /(?:^|[^\p{L}])bilim insanları(?:$|[^\p{L}])/iu,
  /(?:^|[^\p{L}])uzmanlara göre(?:$|[^\p{L}])/iu,
];

const openQuote = `["“«„]`;
const capitalised = `\\p{Lu}[\\p{L}'’.-]*`;
const quotePatterns: readonly RegExp[] = [
  /\b(?:once|famously)\s+(?:said|wrote|remarked|put it)\b/i,
  new RegExp(`\\b[Aa]s\\s+${capitalised}(?:\\s+${capitalised}){0,2}\\s+(?:said|put it|wrote)\\b`, 'u'),
  new RegExp(`${capitalised}(?:\\s+${capitalised}){0,2}\\s+(?:once\\s+)?(?:said|wrote)\\s*[,:]?\\s*${openQuote}`, 'u'),
  /(?:^|[^\p{L}])(?:degan edi|deb yozgan|aytganidek|ta'biri bilan|ta‘biri bilan|taʼbiri bilan)(?:$|[^\p{L}])/iu,
  new RegExp(`(?:^|[^\\p{L}])(?:говорил|сказал|писал)\\s*[,:]?\\s*${openQuote}`, 'iu'),
  /(?:^|[^\p{L}])как (?:говорил|сказал)(?:$|[^\p{L}])/iu,
  /(?:^|[^\p{L}])(?:demiştir|dediği gibi|söylemiştir)(?:$|[^\p{L}])/iu,
];

const numberPattern =
  /\d+(?:[.,]\d+)?\s*%|(?:^|[^\p{L}\p{N}])(?:1\d{3}|20\d{2})(?:$|[^\p{L}\p{N}])|\d+(?:[.,]\d+)?\s*(?:million|billion|mln|mlrd|milliard|миллион|миллиард|milyon|milyar)/iu;

const stageDirections: readonly RegExp[] = [
  /\[[^\]\n]{1,80}\]/,
  /\((?:music|sfx|sound|pause|beat|laughs?|sighs?|musiqa|pauza|ovoz|kulgi|музыка|пауза|звук|müzik|duraklama)[^\n]{0,60}/iu,
  /^[ \t]*(?:scene|sahna|narrator|diktor|voice over|voiceover|v\.o\.|vo|сцена|диктор|рассказчик|sahne|anlatıcı)[ \t]*[:：]/imu,
];

const apostropheAfterOG = /[oOgG]['‘’´`]/;
const cyrillicRun = /[\u0400-\u04FF]+/;

function issue(kod: LocalCode, tur: IssueKind, jiddiy: boolean, bolim: string, iqtibos = '', son?: number): LocalIssue {
  const i: LocalIssue = { kod, tur, jiddiy, bolim, iqtibos, muammo: '', taklif: '' };
  if (son !== undefined) i.son = son;
  return i;
}

/** Sentences of a text: white space collapsed, split after an end mark followed by white space. */
export function sentencesOf(text: string): string[] {
  return text
    .replace(/\s+/g, ' ')
    .trim()
    .split(/(?<=[.!?…।؟])\s+/u)
    .filter((s) => s !== '');
}

const wordToken = /[\p{L}\p{N}]/u;
const sentenceWords = (s: string) => s.split(' ').filter((t) => wordToken.test(t)).length;
const sentenceKey = (s: string) => s.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim();

/** The local issues of a script, section by section, then lengths, repetitions and facts. */
export function localScriptChecks(script: string, language: string): LocalIssue[] {
  const sections = splitSections(script);
  const out: LocalIssue[] = [];
  const cyrillicScript = languageInfo(language).yozuv === 'kirill';

  for (const s of sections) {
    if (s.sarlavha !== '' && s.matn.trim() === '') {
      out.push(issue('bosh', 'hajm', true, s.sarlavha));
      continue;
    }
    if (!cyrillicScript) {
      const m = cyrillicRun.exec(s.matn);
      if (m) out.push(issue('kirill', 'til', true, s.sarlavha, m[0]));
    }
    if (language === 'uz') {
      const bad = s.matn.split(/\s+/).filter((t) => apostropheAfterOG.test(t));
      if (bad.length > 0) out.push(issue('ogBelgi', 'til', false, s.sarlavha, bad[0], bad.length));
    }
    for (const p of stageDirections) {
      const m = p.exec(s.matn);
      if (m) out.push(issue('izoh', 'eshitish', true, s.sarlavha, m[0].trim()));
    }
  }

  const chapters = sections.filter(
    (s) => s.sarlavha !== '' && s.matn.trim() !== '' && s.sarlavha !== 'Hook' && s.sarlavha !== 'Xulosa',
  );
  if (chapters.length >= 3) {
    const seconds = chapters.map((s) => spokenSeconds(s.matn, language));
    const mean = seconds.reduce((a, b) => a + b, 0) / seconds.length;
    chapters.forEach((s, i) => {
      if (mean === 0) return;
      const d = (seconds[i] - mean) / mean;
      if (Math.abs(d) > 0.4) out.push(issue(d > 0 ? 'uzun' : 'qisqa', 'hajm', false, s.sarlavha, '', Math.round(Math.abs(d) * 100)));
    });
  }

  const count = new Map<string, number>();
  for (const s of sections) {
    for (const sentence of sentencesOf(s.matn)) {
      if (sentenceWords(sentence) < 6) continue;
      const key = sentenceKey(sentence);
      const n = (count.get(key) ?? 0) + 1;
      count.set(key, n);
      if (n === 2) out.push(issue('takror', 'takror', false, s.sarlavha, shorten(sentence, 120)));
    }
  }

  let facts = 0;
  for (const s of sections) {
    for (const sentence of sentencesOf(s.matn)) {
      if (myths.some((m) => m.pattern.test(sentence))) {
        out.push(issue('afsona', 'fakt', true, s.sarlavha, shorten(sentence, 200)));
        continue;
      }
      if (facts >= 12) continue;
      const kod: LocalCode | null = quotePatterns.some((p) => p.test(sentence))
        ? 'iqtibos'
        : studyPatterns.some((p) => p.test(sentence))
          ? 'manba'
          : numberPattern.test(sentence)
            ? 'raqam'
            : null;
      if (kod) {
        out.push(issue(kod, 'fakt', false, s.sarlavha, shorten(sentence, 120)));
        facts++;
      }
    }
  }
  return out;
}

/** The myth a sentence repeats, if any. */
export function mythOf(text: string): Myth | undefined {
  return myths.find((m) => m.pattern.test(text));
}

/** The English instruction a fix prompt gives for a local issue. */
export function localIssueInstruction(issue: Pick<LocalIssue, 'kod' | 'iqtibos' | 'son'>): string {
  const q = issue.iqtibos !== '' ? ` "${issue.iqtibos}"` : '';
  switch (issue.kod) {
    case 'bosh':
      return 'The section is empty: write it.';
    case 'kirill':
      return `Cyrillic letters${q} in a script that must not use Cyrillic: write it in the script's own alphabet.`;
    case 'ogBelgi':
      return `Some words write oʻ or gʻ with a plain apostrophe (for example${q}): use the ʻ sign (U+02BB).`;
    case 'izoh':
      return `Stage direction or speaker label${q}: remove it, the narrator would read it aloud.`;
    case 'uzun':
      return `The section is ${issue.son ?? 0}% longer than the other chapters: make it shorter without losing its idea.`;
    case 'qisqa':
      return `The section is ${issue.son ?? 0}% shorter than the other chapters: develop its idea a little more.`;
    case 'takror':
      return `This sentence is repeated elsewhere in the script:${q}. Rephrase it or remove it here.`;
    case 'raqam':
      return `Check the number, percentage or year in${q}: keep it only if it is certainly true, otherwise say it more generally.`;
    case 'manba':
      return `This sentence cites a study, researchers or an institution:${q}. Keep it only if that study really exists and says this; otherwise do not mention a study — say it more generally.`;
    case 'iqtibos':
      return `This sentence attributes words to a person:${q}. Keep it only if that person certainly said it; many popular quotes are misattributed — otherwise remove the attribution.`;
    case 'afsona': {
      const truth = mythOf(issue.iqtibos)?.haqiqat ?? 'It is not supported by science.';
      return `This sentence repeats a well-known myth:${q}. ${truth} Remove the myth or present it as a myth and give the real finding.`;
    }
  }
}

/** The key an issue is hidden by. */
export function issueKey(issue: Pick<ScriptIssue, 'tur' | 'bolim' | 'iqtibos'>): string {
  return `${issue.tur}|${issue.bolim}|${issue.iqtibos}`;
}

/** Serious issues first, then by their section's place among the headings (unknown sections last). */
export function sortIssues<T extends ScriptIssue>(issues: readonly T[], headings: readonly string[]): T[] {
  const place = (i: T) => {
    const at = headings.indexOf(i.bolim);
    return at < 0 ? headings.length : at;
  };
  return issues
    .map((issue, order) => ({ issue, order }))
    .sort((a, b) => Number(b.issue.jiddiy) - Number(a.issue.jiddiy) || place(a.issue) - place(b.issue) || a.order - b.order)
    .map((x) => x.issue);
}

const foldApostrophes = (s: string) => s.replace(/['‘’ʻʼ´`]/g, "'");
const fold = (s: string) => foldApostrophes(s).toLowerCase();

/** Where a quote stands in a text: exact, else folded, else by its first five words. */
export function findQuote(text: string, quote: string): [number, number] | null {
  const q = quote.replace(/…$/, '').trim();
  if (q === '') return null;
  const exact = text.indexOf(q);
  if (exact >= 0) return [exact, exact + q.length];
  // Folding keeps every character's length, so positions stay those of the original text.
  const folded = fold(text);
  const at = folded.indexOf(fold(q));
  if (at >= 0) return [at, at + q.length];
  const head = q.split(/\s+/).slice(0, 5).join(' ');
  if (head.length >= 12) {
    const h = folded.indexOf(fold(head));
    if (h >= 0) return [h, h + head.length];
  }
  return null;
}

// ---- topic similarity and the video archive ----

export type ArchiveEntryLike = Pick<ArchiveEntry, 'id' | 'mavzu' | 'sarlavha' | 'kanalId' | 'loyiha'>;

export interface ArchiveMatch<T extends ArchiveEntryLike> {
  yozuv: T;
  foiz: number;
  shuKanal: boolean;
}

const samePath = (p: string) => p.trim().replace(/\//g, '\\').replace(/\\+$/, '').toLowerCase();

/** The best score between the topic's texts and the entry's. */
export function archiveScore(entry: ArchiveEntryLike, topic: { mavzu: string; sarlavha: string }): number {
  const mine = [topic.mavzu, topic.sarlavha].filter((t) => t.trim() !== '');
  const theirs = [entry.mavzu, entry.sarlavha].filter((t) => t.trim() !== '');
  let foiz = 0;
  for (const a of mine) for (const b of theirs) foiz = Math.max(foiz, topicSimilarity(a, b));
  return foiz;
}

/** The archive without the entries of the given project folder. */
export function otherProjects<T extends ArchiveEntryLike>(archive: readonly T[], loyiha: string): T[] {
  if (loyiha.trim() === '') return [...archive];
  const project = samePath(loyiha);
  return archive.filter((e) => samePath(e.loyiha) !== project);
}

/** The archived videos most like a topic, at least `chegara` alike, best first. */
export function archiveMatches<T extends ArchiveEntryLike>(
  archive: readonly T[],
  topic: { mavzu: string; sarlavha: string; kanalId: string | null; loyiha: string },
  options: { chegara?: number; son?: number } = {},
): ArchiveMatch<T>[] {
  const chegara = options.chegara ?? 80;
  const son = options.son ?? 5;
  const out: ArchiveMatch<T>[] = [];
  for (const e of otherProjects(archive, topic.loyiha)) {
    const foiz = archiveScore(e, topic);
    if (foiz >= chegara) out.push({ yozuv: e, foiz, shuKanal: !!topic.kanalId && e.kanalId === topic.kanalId });
  }
  out.sort((a, b) => b.foiz - a.foiz || Number(b.shuKanal) - Number(a.shuKanal) || b.yozuv.id - a.yozuv.id);
  return out.slice(0, son);
}
