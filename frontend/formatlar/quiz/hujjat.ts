// The quiz document `aqlli/quiz.json`: a new document, the normalising reader and the writer.
import { isNarrationLanguage, normalizeCulture } from '../../katalog';
import {
  isQuizType,
  questionNumber,
  quizLimits,
  quizSubtitleLooks,
  quizTemplateOf,
  quizTypeOf,
  type Audience,
  type BrokenReply,
  type Difficulty,
  type QuizCheck,
  type QuizDoc,
  type QuizProblem,
  type QuizQuestion,
  type QuizService,
  type QuizSettings,
  type QuizTemplate,
  type QuizTypeId,
} from './turlar';
import { cutChars, isRecord } from '../../project/qiymat';
import { cut, flag, pick, readDocRecord, readNumberedList, readProblemTexts, readStoredCheck, whole } from '../oqish';

export const quizDocName = 'quiz.json';

export const quizAudiences: readonly Audience[] = ['umumiy', 'bolalar', 'kattalar'];
export const quizDifficulties: readonly Difficulty[] = ['aralash', 'oson', 'orta', 'qiyin'];
export const quizServices: readonly QuizService[] = ['gemini', 'chatgpt', 'claude', 'boshqa', 'qolda'];
const stepNames = ['savollar', 'davom', 'qoshimcha', 'qayta', 'tekshir'] as const;
const brokenCodes = ['bosh', 'json', 'savolYoq'] as const;

/** 8 random base-36 characters. */
export function newQuizSeed(random: () => number = Math.random): string {
  let s = '';
  for (let i = 0; i < 8; i++) s += Math.floor(random() * 36).toString(36);
  return s;
}

export interface NewQuizOptions {
  tur: string;
  mavzu?: string;
  til?: string;
  madaniyat?: string;
  xizmat?: string;
  qidiruv?: boolean;
  shablon?: string | null;
  urug?: string;
}

function defaultSettings(tur: QuizTypeId, urug: string): QuizSettings {
  const t = quizTypeOf(tur);
  return {
    tur,
    til: 'uz',
    madaniyat: 'avto',
    savolSoni: quizLimits.savolSoni,
    soniya: t.soniya,
    variantSoni: t.variantlar,
    auditoriya: 'umumiy',
    qiyinlik: 'aralash',
    xizmat: 'qolda',
    model: '',
    qidiruv: false,
    tekshirAvto: true,
    shablon: t.shablon,
    uslub: '',
    diktor: true,
    ovozManba: 'tts',
    grafika: '',
    taymer: '',
    musiqa: true,
    subtitr: true,
    subtitrUslub: '',
    subtitrOlcham: 1,
    rasmUsul: 'tizmor',
    urug,
  };
}

export function newQuizDoc(o: NewQuizOptions): QuizDoc {
  const tur: QuizTypeId = isQuizType(o.tur) ? o.tur : 'bilim';
  const sozlama = defaultSettings(tur, cut(o.urug, quizLimits.urug) || newQuizSeed());
  if (isNarrationLanguage(o.til)) sozlama.til = o.til;
  sozlama.madaniyat = normalizeCulture(o.madaniyat);
  sozlama.xizmat = pick(o.xizmat, quizServices, 'qolda');
  sozlama.qidiruv = o.qidiruv === true;
  if (o.shablon && quizTemplateOf(o.shablon)) sozlama.shablon = o.shablon;
  return {
    versiya: 1,
    mavzu: cut(o.mavzu, quizLimits.mavzu),
    hook: '',
    sozlama,
    savollar: [],
    keyingi: 1,
    tekshiruv: null,
    tasdiqlandi: false,
    rasmlarTayyor: false,
    buzuq: null,
  };
}

export interface WizardQuizOptions extends NewQuizOptions {
  savolSoni: number;
  soniya: number | null;
  /** The ready AI service the questions are written with; none leaves the quiz to be written by hand. */
  aiXizmat: QuizAiService | null;
  /** Whether that service can search the web for its fact checks. */
  qidiruvBor: boolean;
}

/** The wizard offers these question counts as chips. */
export const wizardQuestionCounts = [5, 10, 15, 20] as const;

export function newQuizFromWizard(o: WizardQuizOptions): QuizDoc {
  const doc = newQuizDoc({ ...o, xizmat: o.aiXizmat ?? 'qolda', qidiruv: o.aiXizmat !== null && o.qidiruvBor });
  const s = doc.sozlama;
  s.savolSoni = whole(o.savolSoni, quizLimits.savolSoniMin, quizLimits.savolSoniMax, s.savolSoni);
  if (o.soniya !== null) s.soniya = whole(o.soniya, quizLimits.soniyaMin, quizLimits.soniyaMax, s.soniya);
  return doc;
}

function readSettings(v: Record<string, unknown>): QuizSettings {
  const tur: QuizTypeId = isQuizType(v.tur) ? v.tur : 'bilim';
  const t = quizTypeOf(tur);
  const d = defaultSettings(tur, cut(v.urug, quizLimits.urug) || newQuizSeed());
  const subtitrUslub = cut(v.subtitrUslub, 40);
  const olcham = typeof v.subtitrOlcham === 'number' && Number.isFinite(v.subtitrOlcham) ? v.subtitrOlcham : 1;
  const shablon = typeof v.shablon === 'string' ? v.shablon.trim() : d.shablon;
  return {
    tur,
    til: isNarrationLanguage(v.til) ? v.til : d.til,
    madaniyat: normalizeCulture(v.madaniyat),
    savolSoni: whole(v.savolSoni, quizLimits.savolSoniMin, quizLimits.savolSoniMax, d.savolSoni),
    soniya: whole(v.soniya, quizLimits.soniyaMin, quizLimits.soniyaMax, d.soniya),
    variantSoni: v.variantSoni === 4 || (t.variantsiz && v.variantSoni === 1) ? v.variantSoni : d.variantSoni,
    auditoriya: pick(v.auditoriya, quizAudiences, d.auditoriya),
    qiyinlik: pick(v.qiyinlik, quizDifficulties, d.qiyinlik),
    xizmat: pick(v.xizmat, quizServices, d.xizmat),
    model: cut(v.model, quizLimits.model),
    qidiruv: flag(v.qidiruv, d.qidiruv),
    tekshirAvto: flag(v.tekshirAvto, d.tekshirAvto),
    shablon: shablon === '' || quizTemplateOf(shablon) ? shablon : d.shablon,
    uslub: cut(v.uslub, quizLimits.uslub),
    diktor: flag(v.diktor, d.diktor),
    ovozManba: pick(v.ovozManba, ['tts', 'qolda'] as const, d.ovozManba),
    grafika: cut(v.grafika, quizLimits.grafika),
    taymer: cut(v.taymer, quizLimits.taymer),
    musiqa: flag(v.musiqa, d.musiqa),
    subtitr: flag(v.subtitr, d.subtitr),
    subtitrUslub: subtitrUslub === '' || (quizSubtitleLooks as readonly string[]).includes(subtitrUslub) ? subtitrUslub : 'qora',
    subtitrOlcham:
      Math.round(Math.min(quizLimits.subtitrOlchamMax, Math.max(quizLimits.subtitrOlchamMin, olcham)) * 100) / 100,
    rasmUsul: pick(v.rasmUsul, ['tizmor', 'dastur'] as const, d.rasmUsul),
    urug: d.urug,
  };
}

/** A question read from a document, or null when its id or options are unusable. */
export function readQuestion(v: unknown): QuizQuestion | null {
  if (!isRecord(v) || typeof v.id !== 'string' || questionNumber(v.id) === null) return null;
  if (!Array.isArray(v.variantlar)) return null;
  const variantlar = v.variantlar
    .filter((o): o is string => typeof o === 'string')
    .slice(0, quizLimits.variantlar)
    .map((o) => cut(o, quizLimits.variant));
  if (variantlar.length === 0) return null;
  const q: QuizQuestion = {
    id: v.id,
    savol: cut(v.savol, quizLimits.savol),
    variantlar,
    togri: whole(v.togri, 0, variantlar.length - 1, 0),
    izoh: cut(v.izoh, quizLimits.izoh),
    rasm: cut(v.rasm, quizLimits.rasm),
  };
  if (typeof v.bayroq === 'string' && /^[a-z]{2}$/i.test(v.bayroq.trim())) q.bayroq = v.bayroq.trim().toLowerCase();
  return q;
}

function readProblem(v: unknown): QuizProblem | null {
  if (!isRecord(v) || typeof v.id !== 'string' || typeof v.kod !== 'string') return null;
  return { id: v.id, kod: cut(v.kod, 40), ...readProblemTexts(v, quizLimits) };
}

function readCheck(v: unknown): QuizCheck | null {
  return readStoredCheck(v, readProblem, quizLimits.kamchiliklar, quizLimits.xulosa);
}

function readBroken(v: unknown): BrokenReply | null {
  if (!isRecord(v) || !isRecord(v.muammo)) return null;
  const qadam = pick(v.qadam, stepNames, 'savollar');
  if (qadam !== v.qadam) return null;
  return {
    qadam,
    id: typeof v.id === 'string' ? v.id : null,
    javob: typeof v.javob === 'string' ? cutChars(v.javob, quizLimits.aiJavob) : '',
    muammo: { kod: pick(v.muammo.kod, brokenCodes, 'json') },
  };
}

export interface ParsedQuizDoc {
  ish: QuizDoc | null;
  /** Written by a newer program: shown, never written over. */
  yangiroq: boolean;
}

export function parseQuizDoc(text: string | null | undefined): ParsedQuizDoc {
  const v = readDocRecord(text);
  if (!v) return { ish: null, yangiroq: false };
  const yangiroq = v.versiya > 1;
  const sozlama = readSettings(isRecord(v.sozlama) ? v.sozlama : {});
  const { items: savollar, keyingi } = readNumberedList(
    v.savollar,
    readQuestion,
    questionNumber,
    quizLimits.savollar,
    v.keyingi,
    quizLimits.raqamMax,
  );
  return {
    ish: {
      versiya: 1,
      mavzu: cut(v.mavzu, quizLimits.mavzu),
      hook: cut(v.hook, quizLimits.hook),
      sozlama,
      savollar,
      keyingi,
      tekshiruv: readCheck(v.tekshiruv),
      tasdiqlandi: v.tasdiqlandi === true,
      rasmlarTayyor: v.rasmlarTayyor === true,
      buzuq: readBroken(v.buzuq),
    },
    yangiroq,
  };
}

/** Two-space JSON with `versiya` first; `buzuq` is always present (null without a broken reply). */
export function serializeQuizDoc(doc: QuizDoc): string {
  const { versiya, mavzu, hook, sozlama, savollar, keyingi, tekshiruv, tasdiqlandi, rasmlarTayyor, buzuq } = doc;
  return JSON.stringify(
    { versiya, mavzu, hook, sozlama, savollar, keyingi, tekshiruv, tasdiqlandi, rasmlarTayyor, buzuq: buzuq ?? null },
    null,
    2,
  );
}

/**
 * Another look template: its picture style, screen theme, timer and subtitle look take over from the
 * document's own choices. Same document for an unknown or the current template.
 */
export function withQuizTemplate(doc: QuizDoc, id: string): QuizDoc {
  if (quizTemplateOf(id) === undefined || id === doc.sozlama.shablon) return doc;
  return { ...doc, sozlama: { ...doc.sozlama, shablon: id, uslub: '', grafika: '', taymer: '', subtitrUslub: '' } };
}

/** The type's seconds and options; the template follows only when it was the old type's default. */
export function changeQuizType(doc: QuizDoc, tur: string): QuizDoc {
  if (!isQuizType(tur) || tur === doc.sozlama.tur) return doc;
  const eski = quizTypeOf(doc.sozlama.tur);
  const yangi = quizTypeOf(tur);
  return {
    ...doc,
    sozlama: {
      ...doc.sozlama,
      tur,
      soniya: yangi.soniya,
      variantSoni: yangi.variantlar,
      shablon: doc.sozlama.shablon === eski.shablon ? yangi.shablon : doc.sozlama.shablon,
    },
    tasdiqlandi: false,
  };
}

/** Sets the AI service; a model named for another service is dropped. */
export function withQuizService(doc: QuizDoc, xizmat: string): QuizDoc {
  const s = doc.sozlama;
  if (!(quizServices as readonly string[]).includes(xizmat) || xizmat === s.xizmat) return doc;
  return { ...doc, sozlama: { ...s, xizmat: xizmat as QuizService, model: '' } };
}

/** Open questions (a single answer) for types that allow them, else four options. */
export function withOpenQuestions(doc: QuizDoc, ochiq: boolean): QuizDoc {
  const variantSoni = ochiq && quizTypeOf(doc.sozlama.tur).variantsiz ? 1 : quizLimits.variantlar;
  return variantSoni === doc.sozlama.variantSoni ? doc : { ...doc, sozlama: { ...doc.sozlama, variantSoni } };
}

export type QuizAiService = Exclude<QuizService, 'qolda'>;

/**
 * The service and model a run asks: the document's own service when it is ready, else the picked one.
 * The document's model goes only to its own service ("qolda" names none, so its model goes along).
 */
export function quizRequestService(
  s: Pick<QuizSettings, 'xizmat' | 'model'>,
  ready: (x: QuizAiService) => boolean,
  picked: QuizAiService | null,
): { xizmat: QuizAiService; model: string } | null {
  if (s.xizmat !== 'qolda' && ready(s.xizmat)) return { xizmat: s.xizmat, model: s.model };
  if (picked === null) return null;
  return { xizmat: picked, model: s.xizmat === 'qolda' ? s.model : '' };
}

export type QuizLook = Omit<QuizTemplate, 'id' | 'nom'>;

/** The template's look (or the type's defaults), with the document's own choices over it. */
export function resolveQuizLook(doc: QuizDoc): QuizLook {
  const s = doc.sozlama;
  const t = quizTypeOf(s.tur);
  const shablon = quizTemplateOf(s.shablon);
  const asos: QuizLook = shablon
    ? { ...shablon }
    : { uslub: t.uslub, grafika: t.grafika, naqsh: t.naqsh, taymer: 'halqa', kayfiyat: t.kayfiyat, subtitr: 'qora' };
  return {
    uslub: s.uslub || asos.uslub,
    grafika: s.grafika || asos.grafika,
    naqsh: asos.naqsh,
    taymer: s.taymer || asos.taymer,
    kayfiyat: asos.kayfiyat,
    subtitr: s.subtitrUslub || asos.subtitr,
  };
}
