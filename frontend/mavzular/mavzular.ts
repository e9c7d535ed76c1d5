// The topics document `mavzular.json`: the user's own AI-suggested topics and the per-channel topic
// history, with the topic comparisons, the gallery's filter and order, and the own-topics request.
import { templateWithStyle, variantOfTemplate } from '../kutubxona';
import { apostrophes, cutChars, folderKey, headingKey, isRecord, replyJson, type ReplyShape } from '../project';
import { fnv1a } from '../project/tasodif';
import { categoryEnglish, topicCategories, type CatalogueTopic, type TopicCategory } from './katalog';

export interface OwnTopic {
  id: string;
  sarlavha: string;
  ilgak: string;
  toifa: TopicCategory;
  shablonlar: string[];
  kanalId: string | null;
  yaratildi: string;
}

export interface TopicHistoryEntry {
  kanalId: string | null;
  mavzu: string;
  sarlavha: string;
  katalogId: string | null;
  loyiha: string;
  sana: string;
}

export interface TopicsFile {
  oz: OwnTopic[];
  tarix: TopicHistoryEntry[];
  /** The quiz topic history, kept and written back unchanged. */
  quiz: unknown[];
}

export interface TopicsDoc {
  fayl: TopicsFile;
  /** Written by a newer program: shown, never written. */
  yangiroq: boolean;
}

const ownTopicsKept = 500;
const historyKept = 2000;


function text(v: unknown, n: number): string {
  return typeof v === 'string' ? cutChars(v.trim(), n) : '';
}

function textOrNull(v: unknown, n: number): string | null {
  const t = text(v, n);
  return t === '' ? null : t;
}

function isCategory(v: unknown): v is TopicCategory {
  return typeof v === 'string' && (topicCategories as readonly string[]).includes(v);
}

function readOwnTopic(q: unknown): OwnTopic | null {
  if (!isRecord(q)) return null;
  const id = text(q.id, 60);
  const sarlavha = text(q.sarlavha, 150);
  if (!id.startsWith('oz-') || sarlavha === '') return null;
  return {
    id,
    sarlavha,
    ilgak: text(q.ilgak, 200),
    toifa: isCategory(q.toifa) ? q.toifa : 'fakt',
    shablonlar: (Array.isArray(q.shablonlar) ? q.shablonlar : [])
      .map((s) => text(s, 60))
      .filter((s) => s !== '')
      .slice(0, 10),
    kanalId: textOrNull(q.kanalId, 100),
    yaratildi: text(q.yaratildi, 40),
  };
}

function readHistoryEntry(q: unknown): TopicHistoryEntry | null {
  if (!isRecord(q)) return null;
  const mavzu = text(q.mavzu, 500);
  const loyiha = text(q.loyiha, 1000);
  if (mavzu === '' || loyiha === '') return null;
  return {
    kanalId: textOrNull(q.kanalId, 100),
    mavzu,
    sarlavha: text(q.sarlavha, 150),
    katalogId: textOrNull(q.katalogId, 60),
    loyiha,
    sana: text(q.sana, 40),
  };
}

function list<T>(v: unknown, read: (q: unknown) => T | null): T[] {
  return Array.isArray(v) ? v.flatMap((q) => read(q) ?? []) : [];
}

export function emptyTopicsFile(): TopicsFile {
  return { oz: [], tarix: [], quiz: [] };
}

export function readTopicsDoc(value: unknown): TopicsDoc {
  if (!isRecord(value)) return { fayl: emptyTopicsFile(), yangiroq: false };
  if (typeof value.versiya === 'number' && value.versiya > 1) return { fayl: emptyTopicsFile(), yangiroq: true };
  return {
    fayl: {
      oz: list(value.oz, readOwnTopic).slice(-ownTopicsKept),
      tarix: list(value.tarix, readHistoryEntry).slice(-historyKept),
      quiz: Array.isArray(value.quiz) ? value.quiz : [],
    },
    yangiroq: false,
  };
}

export function topicsDocForSave(doc: TopicsFile): { versiya: 1; oz: OwnTopic[]; tarix: TopicHistoryEntry[]; quiz: unknown[] } {
  return { versiya: 1, oz: doc.oz.slice(-ownTopicsKept), tarix: doc.tarix.slice(-historyKept), quiz: doc.quiz };
}

// Project folders are compared as this platform names them: case matters, a trailing "/" does not.
function projectKey(yol: string): string {
  return folderKey(yol.trim());
}

export function addTopicHistory(history: readonly TopicHistoryEntry[], entry: TopicHistoryEntry): TopicHistoryEntry[] {
  const key = projectKey(entry.loyiha);
  return [...history.filter((h) => projectKey(h.loyiha) !== key), entry].slice(-historyKept);
}

export function topicHistoryHasProject(history: readonly TopicHistoryEntry[], yol: string): boolean {
  const key = projectKey(yol);
  return history.some((h) => projectKey(h.loyiha) === key);
}

/** Entries of that channel; null matches entries without a channel. */
export function channelHistory(history: readonly TopicHistoryEntry[], kanalId: string | null): TopicHistoryEntry[] {
  return history.filter((h) => h.kanalId === kanalId);
}

/** Up to n distinct topics of the channel (the chosen title, else the topic), newest taken, oldest first. */
export function coveredTopics(history: readonly TopicHistoryEntry[], kanalId: string | null, n = 50): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  const entries = channelHistory(history, kanalId);
  for (let i = entries.length - 1; i >= 0 && out.length < n; i--) {
    const t = entries[i].sarlavha !== '' ? entries[i].sarlavha : entries[i].mavzu;
    if (seen.has(t)) continue;
    seen.add(t);
    out.push(t);
  }
  return out.reverse();
}

function topicKey(s: string): string {
  return headingKey(s.toLowerCase().replace(apostrophes, ''));
}

const stopWords = new Set(
  ('agar bolganingda bolsa nega qanday nima uchun bilan yoki haqida emas qilib qilish kerak mumkin edi ekan qayerda ' +
    'what when with that this from your have does would about into they them their were which there where').split(' '),
);

const similarityStopWords = new Set([
  ...stopWords,
  ...('video sizning bizning the and for you are why how was who can its not but our has had did get all one two out new ' +
    'will happens happen really почему когда если что как это').split(' '),
]);

function words(key: string): Set<string> {
  return new Set(key.split(' ').filter((w) => [...w].length > 3 && !stopWords.has(w)));
}

/** Whether two topic texts name the same topic: equal after normalising, or 70 % of the smaller word set shared. */
export function isSameTopic(a: string, b: string): boolean {
  const ka = topicKey(a);
  const kb = topicKey(b);
  if (ka === '' || kb === '') return false;
  if (ka === kb) return true;
  const wa = words(ka);
  const wb = words(kb);
  const [small, large] = wa.size <= wb.size ? [wa, wb] : [wb, wa];
  if (small.size < 2) return false;
  let shared = 0;
  for (const w of small) if (large.has(w)) shared++;
  return shared >= 0.7 * small.size;
}

function stems(key: string): Set<string> {
  return new Set(
    key
      .split(' ')
      .filter((w) => [...w].length > 2 && !similarityStopWords.has(w))
      .map((w) => [...w].slice(0, 5).join('')),
  );
}

/** 0 to 100: how much two topic texts overlap, by their word stems. */
export function topicSimilarity(a: string, b: string): number {
  const ka = topicKey(a);
  const kb = topicKey(b);
  if (ka === '' || kb === '') return 0;
  if (ka === kb) return 100;
  const sa = stems(ka);
  const sb = stems(kb);
  const [small, large] = sa.size <= sb.size ? [sa, sb] : [sb, sa];
  if (small.size === 0) return 0;
  let c = 0;
  for (const s of small) if (large.has(s)) c++;
  const l = c / large.size;
  return Math.round(small.size < 2 ? 100 * l : 100 * (0.7 * (c / small.size) + 0.3 * l));
}

/** Catalogue topic id to the project it was used in, from the newest matching history entry. */
export function usedCatalogueTopics(topics: readonly CatalogueTopic[], history: readonly TopicHistoryEntry[]): Map<string, string> {
  const used = new Map<string, string>();
  for (const t of topics) {
    for (let i = history.length - 1; i >= 0; i--) {
      const h = history[i];
      if (h.katalogId === t.id || isSameTopic(h.mavzu, t.sarlavha) || (h.sarlavha !== '' && isSameTopic(h.sarlavha, t.sarlavha))) {
        used.set(t.id, h.loyiha);
        break;
      }
    }
  }
  return used;
}

/** The genre of a template id: a look variant "tarixiy--3d" belongs to "tarixiy". */
export function templateGenre(shablon: string): string {
  return shablon.split('--')[0];
}

export const genreTemplates = ['stickman', 'psixologiya', 'sirli', 'tarixiy', 'sivilizatsiya', 'ilmiy', 'biznes'] as const;

function isGenre(id: string): boolean {
  return (genreTemplates as readonly string[]).includes(id);
}

export interface TopicFilter {
  shablon?: string | null;
  toifa?: TopicCategory | null;
  qidiruv?: string;
  faqatMos?: boolean;
  urug?: string | null;
}

interface GalleryTopic {
  id: string;
  toifa: TopicCategory;
  sarlavha: string;
  ilgak: string;
  shablonlar: readonly string[];
}

function searchForm(s: string): string {
  return s.toLowerCase().replace(apostrophes, "'");
}

export function filterTopics<T extends GalleryTopic>(topics: readonly T[], filtr: TopicFilter, katalog: readonly GalleryTopic[] = topics): T[] {
  const genre = filtr.shablon ? templateGenre(filtr.shablon) : null;
  const genreHasTopics = genre !== null && katalog.some((t) => t.shablonlar.includes(genre));
  const qidiruv = searchForm((filtr.qidiruv ?? '').trim());
  const kept = topics.filter(
    (t) =>
      (!filtr.toifa || t.toifa === filtr.toifa) &&
      (!filtr.faqatMos || !genreHasTopics || t.shablonlar.includes(genre!)) &&
      (qidiruv === '' || searchForm(`${t.sarlavha} ${t.ilgak}`).includes(qidiruv)),
  );
  const group = (t: T): number => (genre === null ? 2 : t.shablonlar[0] === genre ? 0 : t.shablonlar.includes(genre) ? 1 : 2);
  const urug = filtr.urug ?? null;
  const rank = new Map(kept.map((t, i) => [t.id, urug !== null ? fnv1a(`${urug}|${t.id}`) : i]));
  return [...kept].sort((a, b) => group(a) - group(b) || rank.get(a.id)! - rank.get(b.id)!);
}

export function pickRandom<T>(list: readonly T[], random: () => number = Math.random): T | undefined {
  return list.length === 0 ? undefined : list[Math.floor(random() * list.length)];
}

const variants = ['2d', 'uch3d', 'blok', 'stiker', 'zombi'] as const;
const variantSuffix: Record<(typeof variants)[number], string> = { '2d': '', uch3d: '--3d', blok: '--blok', stiker: '--stiker', zombi: '--zombi' };

function variantOf(shablon: string): string {
  const i = shablon.indexOf('--');
  return i < 0 ? '' : shablon.slice(i);
}

/** The template whose look a topic card shows, or null when the topic lists no genre. */
export function topicTemplateLook(topic: Pick<GalleryTopic, 'id' | 'shablonlar'>, shablon: string | null): string | null {
  const genre = topic.shablonlar.find(isGenre);
  if (genre === undefined) return null;
  if (shablon) return genre + variantOf(shablon);
  let h = 0;
  for (let i = 0; i < topic.id.length; i++) h = (Math.imul(h, 31) + topic.id.charCodeAt(i)) >>> 0;
  return genre + variantSuffix[variants[h % variants.length]];
}

/**
 * The template a project made from a topic starts with: the chosen genre when the topic lists it,
 * else the topic's first template, in the look of the channel's template when there is a channel.
 */
export function topicProjectTemplate(topic: Pick<GalleryTopic, 'shablonlar'>, shablon: string | null, kanalShabloni: string | null): string | null {
  const genre = shablon !== null ? templateGenre(shablon) : null;
  const base = genre !== null && topic.shablonlar.includes(genre) ? genre : (topic.shablonlar[0] ?? null);
  if (base === null) return null;
  return kanalShabloni === null ? base : templateWithStyle(base, variantOfTemplate(kanalShabloni));
}

export interface OwnTopicsRequest {
  daqiqa: number;
  kanal?: string | null;
  toifa?: TopicCategory | null;
  yonalish?: string | null;
  til?: string | null;
  bor?: readonly string[];
}

/** The reply format the prompt shows. */
function topicsFormat(): string {
  const names = topicCategories.map((c) => categoryEnglish[c]).join(', ');
  return `{"topics":[{"title":"...","hook":"one line: why it is interesting and from which angle","category":"one of: ${names}"}]}`;
}

export function ownTopicsPrompt(r: OwnTopicsRequest): string {
  const lines = [
    `Suggest 10 fresh topic ideas for ${r.daqiqa}-minute YouTube videos made only for this channel${r.kanal ? ` ("${r.kanal}")` : ''}.`,
  ];
  if (r.toifa) lines.push(`All of them in the category: ${categoryEnglish[r.toifa]}.`);
  lines.push(
    "They must not be the generic topics that every channel in this niche already covers: prefer a specific person, place, case, question or unusual angle that fits this channel's style.",
  );
  if (r.yonalish) lines.push(`The videos follow this niche or format: ${r.yonalish}.`);
  if (r.til) lines.push(`Write every "title" and "hook" in ${r.til}. Keep "category" exactly as listed below, in English.`);
  const bor = (r.bor ?? []).slice(-80);
  if (bor.length > 0) lines.push('Do not repeat or closely rephrase any of these topics the channel already has:', ...bor.map((t) => `- ${t}`));
  lines.push('', 'Reply with JSON only, no other text:', topicsFormat());
  return lines.join('\n');
}

export interface OwnTopicsContext {
  shablon?: string | null;
  kanalId: string | null;
  bor: readonly string[];
  toifa?: TopicCategory | null;
  vaqt: Date;
}

export type OwnTopicsResult = { ok: true; mavzular: OwnTopic[] } | { ok: false; sabab: 'bosh' | 'json' | 'goyaYoq' };

/** The `topics` reply (or a bare list of topics). */
const topicsShape: ReplyShape = { keys: ['topics'], items: ['title', 'hook', 'category'], examples: [topicsFormat()] };

export function parseOwnTopics(reply: string, c: OwnTopicsContext): OwnTopicsResult {
  if (reply.trim() === '') return { ok: false, sabab: 'bosh' };
  const value = replyJson(reply, topicsShape);
  const entries = Array.isArray(value) ? value : isRecord(value) && Array.isArray(value.topics) ? value.topics : null;
  if (entries === null) return { ok: false, sabab: 'json' };
  const taken: OwnTopic[] = [];
  const stamp = c.vaqt.getTime().toString(36);
  entries.forEach((q, i) => {
    if (taken.length >= 10 || !isRecord(q)) return;
    const sarlavha = text(q.title, 150);
    if (sarlavha === '') return;
    if (c.bor.some((b) => isSameTopic(b, sarlavha)) || taken.some((t) => isSameTopic(t.sarlavha, sarlavha))) return;
    const english = typeof q.category === 'string' ? q.category.trim().toLowerCase() : '';
    const toifa = topicCategories.find((k) => categoryEnglish[k] === english) ?? c.toifa ?? 'fakt';
    taken.push({
      id: `oz-${stamp}-${i}`,
      sarlavha,
      ilgak: text(q.hook, 200),
      toifa,
      shablonlar: c.shablon ? [c.shablon] : [],
      kanalId: c.kanalId,
      yaratildi: c.vaqt.toISOString(),
    });
  });
  return taken.length === 0 ? { ok: false, sabab: 'goyaYoq' } : { ok: true, mavzular: taken };
}

export interface BackfillIo {
  /** Recent projects, newest first. */
  songgilar(): Promise<readonly { yol: string; ochilgan: string }[]>;
  /** A project's stored document, or null. */
  loyiha(yol: string): Promise<unknown>;
  /** A project's stored script work document, or null. */
  ish(yol: string): Promise<unknown>;
}

/** The topic and chosen title of a stored script work document, read leniently. */
function storedWorkTopic(value: unknown): { mavzu: string; sarlavha: string; katalogId: string | null } | null {
  if (!isRecord(value)) return null;
  const mavzu = text(value.mavzu, 500);
  if (mavzu === '') return null;
  let sarlavha = '';
  if (isRecord(value.reja) && Array.isArray(value.reja.sarlavhalar)) {
    const t = value.reja.sarlavhalar;
    const i = typeof value.reja.tanlangan === 'number' ? value.reja.tanlangan : 0;
    sarlavha = text(t[i] ?? t[0], 150);
  }
  const katalogId = text(value.katalogId, 60);
  return { mavzu, sarlavha, katalogId: katalogId === '' ? null : katalogId };
}

/**
 * Recent projects (oldest first) not yet in the history whose project has a script and whose work has
 * a topic are added with the project's last-opened time; a project that cannot be read is skipped.
 * Returns the same list when nothing was added.
 */
export async function backfillTopicHistory(history: readonly TopicHistoryEntry[], io: BackfillIo): Promise<readonly TopicHistoryEntry[]> {
  let out = history;
  const recent = [...(await io.songgilar())].reverse();
  for (const r of recent) {
    if (topicHistoryHasProject(out, r.yol)) continue;
    try {
      const [loyiha, ish] = await Promise.all([io.loyiha(r.yol), io.ish(r.yol)]);
      const topic = storedWorkTopic(ish);
      if (!isRecord(loyiha) || topic === null || text(loyiha.skript, 1) === '') continue;
      const kanalId = typeof loyiha.kanalId === 'string' && loyiha.kanalId !== '' ? cutChars(loyiha.kanalId, 100) : null;
      out = addTopicHistory(out, { kanalId, ...topic, loyiha: cutChars(r.yol, 1000), sana: cutChars(r.ochilgan, 40) });
    } catch {
      // One unreadable project does not stop the others.
    }
  }
  return out;
}

function gcd(a: number, b: number): number {
  return b === 0 ? a : gcd(b, a % b);
}

/**
 * One entry chosen by the day: consecutive days (and offsets) walk the whole list before repeating,
 * stepping by a number coprime with its length so that neighbouring days are far apart.
 */
export function pickBySeed<T>(list: readonly T[], date: Date, offset = 0): T | undefined {
  const n = list.length;
  if (n === 0) return undefined;
  let step = 1;
  if (n > 2) {
    step = Math.max(1, Math.round(n / 3));
    while (gcd(step, n) !== 1) step++;
  }
  const day = Math.floor(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate()) / 86_400_000);
  return list[((((day + offset) * step) % n) + n) % n];
}
