// The script work document `ssenariy/ish.json`: its shape, the normalising reader, the stored form,
// the sources text and the plan fingerprint.
import type { AiSource } from '../kopruk/buyruqlar/turlar';
import { isNarrationLanguage, normalizeCulture } from '../katalog';
import { castRoles, type CastRole, type StoryCastEntry } from '../kutubxona';
import { clampRound, flag, isRecord, list, oneOf, rawText, trimmedText } from './qiymat';

export const scriptWorkVersion = 3;

export type WorkService = 'gemini' | 'chatgpt' | 'claude' | 'boshqa' | 'qolda';
export const workServices: readonly WorkService[] = ['gemini', 'chatgpt', 'claude', 'boshqa', 'qolda'];

export interface WorkSettings {
  shablon: string;
  til: string;
  davomiylik: number;
  xizmat: WorkService;
  model: string;
  qidiruv: boolean;
  muharrirModel: string;
  muharrirAvto: boolean;
  madaniyat: string;
}

export interface TopicIdea {
  sarlavha: string;
  nega: string;
  burchak: string;
}

export type Gender = 'erkak' | 'ayol';
export type Age = 'bola' | 'yosh' | 'katta' | 'keksa';

export interface PlanPerson {
  ism: string;
  tasvir: string;
  jins?: Gender;
  yosh?: Age;
}

export interface PlanChapter {
  nom: string;
  goya: string;
  joy: string;
}

export interface ScriptPlan {
  sarlavhalar: string[];
  tanlangan: number;
  hook: string;
  vada: string;
  boblar: PlanChapter[];
  xulosa: string;
  cta: string;
  personajlar: PlanPerson[];
  joylar: string[];
  burilish: string;
}


export const cameraMoves = [
  'slow push-in',
  'slow pull-out',
  'pan left→right',
  'pan right→left',
  'tilt up',
  'tilt down',
  'push-in + shake on impact',
  'hold (punchline)',
] as const;
export type CameraMove = (typeof cameraMoves)[number];

export interface ScenePlan {
  matn: string;
  tur: 'hero' | 'still';
  main: boolean;
  qahramonlar?: CastRole[];
  scene: string;
  framing: string;
  avoid: string;
  harakat: string;
  tovush: string;
  montaj: CameraMove;
  caption: string;
  sfx: string;
}

export interface SectionScenes {
  sarlavha: string;
  izi: string;
  tuzatildi: boolean;
  sahnalar: ScenePlan[];
}

export interface ThumbnailConcept {
  scene: string;
  framing: string;
  avoid: string;
  matn: string;
  main: boolean;
}

export const issueKinds = [
  'mantiq', 'joy', 'personaj', 'fakt', 'vada', 'hook', 'otish', 'mavzu', 'eshitish', 'til', 'hajm', 'takror', 'boshqa',
] as const;
export type IssueKind = (typeof issueKinds)[number];

export interface ScriptIssue {
  bolim: string;
  tur: IssueKind;
  jiddiy: boolean;
  iqtibos: string;
  muammo: string;
  taklif: string;
  fakt?: true;
  /** Local checks only (never stored): the rule and its count or percentage. */
  kod?: string;
  son?: number;
}

export interface EditorReport {
  iz: string;
  baho: number | null;
  xulosa: string;
  kamchiliklar: ScriptIssue[];
  faktXulosa?: string;
}

export const stageNames = ['goyalar', 'reja', 'skript', 'bob', 'sahna', 'prevyu', 'tekshir', 'fakt', 'tuzat', 'ozMavzu'] as const;
export type StageName = (typeof stageNames)[number];

export const plainProblemCodes = ['bosh', 'json', 'goyaYoq', 'bobYoq', 'hookYoq', 'sarlavhaYoq', 'sahnaYoq', 'prevyuYoq'] as const;
export type AnswerProblem =
  | { kod: 'son'; bor: number; kerak: number }
  | { kod: 'tartib'; sarlavha: string }
  | { kod: 'matn'; foiz: number }
  | { kod: (typeof plainProblemCodes)[number] };

export interface BrokenAnswer {
  qadam: StageName;
  bob: number;
  javob: string;
  muammo: AnswerProblem;
}

export interface WorkSources {
  goyalar: AiSource[];
  reja: AiSource[];
  skript: AiSource[];
}

/** The work keeps the scene splits of this many spoken sections; later sections are never split. */
export const maxSectionScenes = 60;

export interface ScriptWork {
  mavzu: string;
  sozlama: WorkSettings;
  goyalar: TopicIdea[];
  reja: ScriptPlan | null;
  skript: string;
  skriptRejasi: string;
  kesildi: boolean;
  manbalar: WorkSources;
  buzuq: BrokenAnswer | null;
  sahnalar: (SectionScenes | null)[];
  prevyular: ThumbnailConcept[];
  tekshiruv: EditorReport | null;
  yashirin: string[];
  oldingiSkript: string;
  katalogId: string;
  qahramonlar: StoryCastEntry[];
}

export const defaultWorkSettings: Readonly<WorkSettings> = {
  shablon: '',
  til: 'en',
  davomiylik: 10,
  xizmat: 'qolda',
  model: '',
  qidiruv: true,
  muharrirModel: '',
  muharrirAvto: true,
  madaniyat: 'avto',
};

export function readSettings(value: unknown): WorkSettings {
  const v = isRecord(value) ? value : {};
  return {
    shablon: trimmedText(v.shablon, 60),
    til: isNarrationLanguage(v.til) ? v.til : 'en',
    davomiylik: clampRound(v.davomiylik, 1, 20, 10),
    xizmat: oneOf(v.xizmat, workServices, 'qolda'),
    model: trimmedText(v.model, 100),
    qidiruv: flag(v.qidiruv, true),
    muharrirModel: trimmedText(v.muharrirModel, 100),
    muharrirAvto: flag(v.muharrirAvto, true),
    madaniyat: normalizeCulture(v.madaniyat),
  };
}

export function readIdeas(value: unknown): TopicIdea[] {
  return list(value)
    .filter(isRecord)
    .map((g) => ({ sarlavha: trimmedText(g.sarlavha, 150), nega: trimmedText(g.nega, 600), burchak: trimmedText(g.burchak, 600) }))
    .filter((g) => g.sarlavha !== '')
    .slice(0, 10);
}

const genderWords: Record<string, Gender> = { male: 'erkak', man: 'erkak', erkak: 'erkak', female: 'ayol', woman: 'ayol', ayol: 'ayol' };
const ageWords: Record<string, Age> = {
  child: 'bola', bola: 'bola', young: 'yosh', yosh: 'yosh', adult: 'katta', katta: 'katta', old: 'keksa', elderly: 'keksa', keksa: 'keksa',
};

function word<T>(value: unknown, table: Record<string, T>): T | undefined {
  if (typeof value !== 'string') return undefined;
  const key = value.trim().toLowerCase();
  return Object.hasOwn(table, key) ? table[key] : undefined;
}

function readPerson(value: unknown): PlanPerson | null {
  if (!isRecord(value)) return null;
  const ism = trimmedText(value.ism, 60);
  if (ism === '') return null;
  const p: PlanPerson = { ism, tasvir: trimmedText(value.tasvir, 300) };
  const jins = word(value.jins, genderWords);
  const yosh = word(value.yosh, ageWords);
  if (jins) p.jins = jins;
  if (yosh) p.yosh = yosh;
  return p;
}

function texts(value: unknown, limit: number, count: number): string[] {
  return list(value)
    .map((t) => trimmedText(t, limit))
    .filter((t) => t !== '')
    .slice(0, count);
}

export function readPlan(value: unknown): ScriptPlan | null {
  if (!isRecord(value)) return null;
  const sarlavhalar = texts(value.sarlavhalar, 150, 5);
  return {
    sarlavhalar,
    tanlangan: clampRound(value.tanlangan, 0, Math.max(0, sarlavhalar.length - 1), 0),
    hook: trimmedText(value.hook, 1200),
    vada: trimmedText(value.vada, 600),
    boblar: list(value.boblar)
      .slice(0, 30)
      .map((b) => (isRecord(b) ? b : {}))
      .map((b) => ({ nom: trimmedText(b.nom, 120), goya: trimmedText(b.goya, 600), joy: trimmedText(b.joy, 120) })),
    xulosa: trimmedText(value.xulosa, 1500),
    cta: trimmedText(value.cta, 600),
    personajlar: list(value.personajlar)
      .map(readPerson)
      .filter((p): p is PlanPerson => p !== null)
      .slice(0, 3),
    joylar: texts(value.joylar, 120, 5),
    burilish: trimmedText(value.burilish, 600),
  };
}

/** The chosen title, else the first, else the empty text. */
export function chosenTitle(plan: ScriptPlan | null): string {
  if (!plan) return '';
  return plan.sarlavhalar[plan.tanlangan] ?? plan.sarlavhalar[0] ?? '';
}

/** Roles kept in role order, at most 2; anything else dropped. */
export function normalizeRoles(value: unknown[]): CastRole[] {
  const given = new Set(value.filter((r): r is string => typeof r === 'string'));
  return castRoles.filter((r) => given.has(r)).slice(0, 2);
}

/** A camera move as written by a person or a model, read as one of the eight moves. */
export function readCameraMove(value: unknown): CameraMove {
  if (typeof value !== 'string') return 'slow push-in';
  const v = value.trim().toLowerCase().replaceAll('-&gt;', '→').replaceAll('->', '→');
  const exact = cameraMoves.find((m) => m === v);
  if (exact) return exact;
  const cut = v.indexOf(' (');
  const head = cut >= 0 ? v.slice(0, cut) : v;
  if (head === '') return 'slow push-in';
  return cameraMoves.find((m) => m.startsWith(head)) ?? 'slow push-in';
}

export function readScene(value: unknown): ScenePlan | null {
  if (!isRecord(value)) return null;
  const s: ScenePlan = {
    matn: trimmedText(value.matn, 4000),
    tur: value.tur === 'hero' ? 'hero' : 'still',
    main: value.main !== false,
    scene: trimmedText(value.scene, 2500),
    framing: trimmedText(value.framing, 600),
    avoid: trimmedText(value.avoid, 600),
    harakat: trimmedText(value.harakat, 3000),
    tovush: trimmedText(value.tovush, 600),
    montaj: readCameraMove(value.montaj),
    caption: trimmedText(value.caption, 120),
    sfx: trimmedText(value.sfx, 300),
  };
  if (Array.isArray(value.qahramonlar)) {
    const roles = normalizeRoles(value.qahramonlar);
    s.main = roles.includes('MAIN');
    if (roles.some((r) => r !== 'MAIN')) s.qahramonlar = roles;
  }
  return s;
}

export function readSectionScenes(value: unknown): SectionScenes | null {
  if (!isRecord(value)) return null;
  return {
    sarlavha: trimmedText(value.sarlavha, 200),
    izi: rawText(value.izi, 100000),
    tuzatildi: value.tuzatildi === true,
    sahnalar: list(value.sahnalar)
      .slice(0, 200)
      .map(readScene)
      .filter((s): s is ScenePlan => s !== null),
  };
}

export function readThumbnails(value: unknown): ThumbnailConcept[] {
  return list(value)
    .filter(isRecord)
    .map((p) => ({
      scene: trimmedText(p.scene, 2500),
      framing: trimmedText(p.framing, 600),
      avoid: trimmedText(p.avoid, 600),
      matn: trimmedText(p.matn, 60),
      main: p.main !== false,
    }))
    .slice(0, 3);
}

export function readIssue(value: unknown): ScriptIssue | null {
  if (!isRecord(value)) return null;
  const muammo = trimmedText(value.muammo, 600);
  if (muammo === '') return null;
  const issue: ScriptIssue = {
    bolim: trimmedText(value.bolim, 200),
    tur: oneOf(value.tur, issueKinds, 'boshqa'),
    jiddiy: value.jiddiy === true,
    iqtibos: trimmedText(value.iqtibos, 400),
    muammo,
    taklif: trimmedText(value.taklif, 1200),
  };
  if (value.fakt === true) issue.fakt = true;
  return issue;
}

export function readReport(value: unknown): EditorReport | null {
  if (!isRecord(value)) return null;
  const iz = trimmedText(value.iz, 100);
  if (iz === '') return null;
  const report: EditorReport = {
    iz,
    baho: clampRound(value.baho, 0, 10, null),
    xulosa: trimmedText(value.xulosa, 800),
    kamchiliklar: list(value.kamchiliklar)
      .map(readIssue)
      .filter((i): i is ScriptIssue => i !== null)
      .slice(0, 42),
  };
  if (typeof value.faktXulosa === 'string') report.faktXulosa = trimmedText(value.faktXulosa, 800);
  return report;
}

export function readProblem(value: unknown): AnswerProblem {
  const v = isRecord(value) ? value : {};
  switch (v.kod) {
    case 'son':
      return { kod: 'son', bor: clampRound(v.bor, 0, 999, 0), kerak: clampRound(v.kerak, 0, 999, 0) };
    case 'tartib':
      return { kod: 'tartib', sarlavha: trimmedText(v.sarlavha, 120) };
    case 'matn':
      return { kod: 'matn', foiz: clampRound(v.foiz, 0, 100, 0) };
    default:
      return { kod: oneOf(v.kod, plainProblemCodes, 'json') };
  }
}

export function readBroken(value: unknown): BrokenAnswer | null {
  if (!isRecord(value)) return null;
  return {
    qadam: oneOf(value.qadam, stageNames, 'skript'),
    bob: clampRound(value.bob, 0, 32, 0),
    javob: rawText(value.javob, 200000),
    muammo: readProblem(value.muammo),
  };
}

export function readCast(value: unknown): StoryCastEntry[] {
  const byRole = new Map<CastRole, StoryCastEntry>();
  for (const e of list(value)) {
    if (!isRecord(e)) continue;
    const rol = oneOf(e.rol, castRoles, 'MAIN');
    if (e.rol !== rol || byRole.has(rol)) continue;
    const personajId = trimmedText(e.personajId, 60);
    if (personajId === '') continue;
    byRole.set(rol, { rol, personajId, ism: trimmedText(e.ism, 60) });
  }
  return castRoles.flatMap((r) => byRole.get(r) ?? []);
}

/** Web sources: http(s) addresses only, each address once, at most 200. */
export function readSources(value: unknown): AiSource[] {
  const seen = new Set<string>();
  const out: AiSource[] = [];
  for (const m of list(value)) {
    if (!isRecord(m)) continue;
    const url = trimmedText(m.url, 2000);
    if (!/^https?:\/\//i.test(url) || seen.has(url)) continue;
    seen.add(url);
    out.push({ url, nom: trimmedText(m.nom, 300) });
    if (out.length === 200) break;
  }
  return out;
}

function readHidden(value: unknown): string[] {
  const out = new Set<string>();
  for (const t of list(value)) {
    if (typeof t === 'string' && t.length >= 1 && t.length <= 1200) out.add(t);
    if (out.size === 300) break;
  }
  return [...out];
}

type PipelineField = 'reja' | 'skript' | 'skriptRejasi' | 'kesildi' | 'manbalar' | 'buzuq' | 'sahnalar' | 'prevyular' | 'tekshiruv' | 'yashirin' | 'oldingiSkript';

/** Everything the pipeline writes from the plan on, empty, with the given sources. */
export function clearedPipeline(manbalar: WorkSources): Pick<ScriptWork, PipelineField> {
  return {
    reja: null,
    skript: '',
    skriptRejasi: '',
    kesildi: false,
    manbalar,
    buzuq: null,
    sahnalar: [],
    prevyular: [],
    tekshiruv: null,
    yashirin: [],
    oldingiSkript: '',
  };
}

export function emptyScriptWork(settings: Partial<WorkSettings> = {}): ScriptWork {
  return {
    mavzu: '',
    sozlama: { ...defaultWorkSettings, ...settings },
    goyalar: [],
    ...clearedPipeline({ goyalar: [], reja: [], skript: [] }),
    katalogId: '',
    qahramonlar: [],
  };
}

/** The stored document as the program reads it; a newer program's document is `yangiroq` and not read. */
export function readScriptWork(value: unknown): { ish: ScriptWork | null; yangiroq: boolean } {
  if (!isRecord(value)) return { ish: null, yangiroq: false };
  if (typeof value.versiya === 'number' && value.versiya > scriptWorkVersion) return { ish: null, yangiroq: true };
  const manbalar = isRecord(value.manbalar) ? value.manbalar : {};
  return {
    ish: {
      mavzu: trimmedText(value.mavzu, 500),
      sozlama: readSettings(value.sozlama),
      goyalar: readIdeas(value.goyalar),
      reja: readPlan(value.reja),
      skript: rawText(value.skript, 200000),
      skriptRejasi: rawText(value.skriptRejasi, 50000),
      kesildi: value.kesildi === true,
      manbalar: { goyalar: readSources(manbalar.goyalar), reja: readSources(manbalar.reja), skript: readSources(manbalar.skript) },
      buzuq: readBroken(value.buzuq),
      sahnalar: list(value.sahnalar).slice(0, maxSectionScenes).map(readSectionScenes),
      prevyular: readThumbnails(value.prevyular),
      tekshiruv: readReport(value.tekshiruv),
      yashirin: readHidden(value.yashirin),
      oldingiSkript: rawText(value.oldingiSkript, 200000),
      katalogId: trimmedText(value.katalogId, 60),
      qahramonlar: readCast(value.qahramonlar),
    },
    yangiroq: false,
  };
}

/** The stored form. */
export function scriptWorkDoc(work: ScriptWork): { versiya: number } & ScriptWork {
  return { versiya: scriptWorkVersion, ...work };
}

/** What a new work starts from: the template, language and culture, and the default AI service. */
export function newScriptWork(options: {
  shablon?: { id: string; davomiylik: number } | null;
  til?: string;
  xizmat: Exclude<WorkService, 'qolda'> | null;
  madaniyat?: string;
}): ScriptWork {
  const xizmat: WorkService = options.xizmat ?? 'qolda';
  const settings: Partial<WorkSettings> = {
    shablon: options.shablon?.id ?? '',
    til: options.til && isNarrationLanguage(options.til) ? options.til : 'en',
    davomiylik: options.shablon?.davomiylik ?? 10,
    xizmat,
    qidiruv: xizmat !== 'boshqa' && xizmat !== 'qolda',
  };
  if (options.madaniyat !== undefined) settings.madaniyat = normalizeCulture(options.madaniyat);
  return emptyScriptWork(settings);
}

/** The sources text: each stage's new addresses under its heading, below the topic (or `manbalar`). */
export function sourcesMarkdown(work: ScriptWork, headings: { goyalar: string; reja: string; skript: string; manbalar: string }): string {
  const seen = new Set<string>();
  const blocks: string[] = [];
  for (const stage of ['goyalar', 'reja', 'skript'] as const) {
    const lines: string[] = [];
    for (const m of work.manbalar[stage]) {
      if (seen.has(m.url)) continue;
      seen.add(m.url);
      const name = (m.nom || m.url).replace(/[[\]]/g, '');
      lines.push(`- [${name}](${m.url})`);
    }
    if (lines.length > 0) blocks.push(`## ${headings[stage]}\n\n${lines.join('\n')}`);
  }
  if (blocks.length === 0) return '';
  return `# ${work.mavzu || headings.manbalar}\n\n${blocks.join('\n\n')}\n`;
}

/** Which plan a script was written from: empty without a plan. */
export function planFingerprint(plan: ScriptPlan | null): string {
  if (!plan) return '';
  const parts: unknown[] = [
    chosenTitle(plan),
    plan.hook,
    plan.vada,
    plan.boblar.map((b) => (b.joy ? [b.nom, b.goya, b.joy] : [b.nom, b.goya])),
    plan.xulosa,
    plan.cta,
  ];
  if (plan.personajlar.length > 0 || plan.joylar.length > 0 || plan.burilish !== '') {
    parts.push(plan.personajlar.map((p) => [p.ism, p.tasvir]), plan.joylar, plan.burilish);
  }
  return JSON.stringify(parts);
}

/** The text's length, ":" and its djb2 hash in base 36, over the trimmed text with line ends made LF. */
export function textFingerprint(text: string): string {
  const t = text.replace(/\r\n?/g, '\n').trim();
  let h = 5381;
  for (let i = 0; i < t.length; i++) h = (Math.imul(h, 33) + t.charCodeAt(i)) >>> 0;
  return `${t.length}:${h.toString(36)}`;
}
