// The quiz document's records, its quiz types, look templates and limits.

import type { CheckProblem, StoredCheck } from '../oqish';

export type QuizTypeId = 'bilim' | 'detektiv' | 'topishmoq' | 'kulgili' | 'bayroq';
export type Audience = 'umumiy' | 'bolalar' | 'kattalar';
export type Difficulty = 'aralash' | 'oson' | 'orta' | 'qiyin';
export type QuizService = 'gemini' | 'chatgpt' | 'claude' | 'boshqa' | 'qolda';
export type VoiceSource = 'tts' | 'qolda';
export type PictureMethod = 'tizmor' | 'dastur';

export interface QuizType {
  id: QuizTypeId;
  /** uiText key of its name. */
  nom: string;
  tartib: number;
  variantlar: number;
  /** Questions may have a single answer and no choices. */
  variantsiz: boolean;
  soniya: number;
  kayfiyat: string;
  uslub: string;
  grafika: string;
  naqsh: string;
  shablon: string;
}

export const quizTypes: readonly QuizType[] = [
  { id: 'bilim', nom: 'qz.tur.bilim', tartib: 1, variantlar: 4, variantsiz: false, soniya: 5, kayfiyat: 'quvnoq', uslub: 'quiz-flat', grafika: 'klassik', naqsh: 'nur', shablon: 'flat' },
  { id: 'detektiv', nom: 'qz.tur.detektiv', tartib: 2, variantlar: 4, variantsiz: false, soniya: 10, kayfiyat: 'sirli', uslub: 'quiz-3d', grafika: 'noir', naqsh: 'chiziq', shablon: 'noir' },
  { id: 'topishmoq', nom: 'qz.tur.topishmoq', tartib: 3, variantlar: 1, variantsiz: true, soniya: 7, kayfiyat: 'ertak', uslub: 'quiz-flat', grafika: 'bolalar', naqsh: 'pufak', shablon: 'bolalar' },
  { id: 'kulgili', nom: 'qz.tur.kulgili', tartib: 4, variantlar: 4, variantsiz: true, soniya: 5, kayfiyat: 'quvnoq', uslub: 'quiz-bolalar', grafika: 'bolalar', naqsh: 'nuqta', shablon: 'komiks' },
  { id: 'bayroq', nom: 'qz.tur.bayroq', tartib: 5, variantlar: 4, variantsiz: false, soniya: 5, kayfiyat: 'quvnoq', uslub: 'quiz-flat', grafika: 'klassik', naqsh: 'nur', shablon: 'flat' },
];

export function quizTypeOf(id: string): QuizType {
  return quizTypes.find((t) => t.id === id) ?? quizTypes[0]!;
}

export function isQuizType(id: unknown): id is QuizTypeId {
  return typeof id === 'string' && quizTypes.some((t) => t.id === id);
}

export interface QuizTemplate {
  id: string;
  nom: string;
  uslub: string;
  grafika: string;
  naqsh: string;
  taymer: string;
  kayfiyat: string;
  subtitr: string;
}

export const quizTemplates: readonly QuizTemplate[] = [
  { id: 'flat', nom: 'Flat yorqin', uslub: 'quiz-flat', grafika: 'klassik', naqsh: 'nur', taymer: 'halqa', kayfiyat: 'quvnoq', subtitr: 'qora' },
  { id: 'foto', nom: 'Realistik foto', uslub: 'quiz-foto', grafika: 'minimal', naqsh: 'nuqta', taymer: 'chiziq', kayfiyat: 'ilhomli', subtitr: 'qora' },
  { id: '3d', nom: '3D multfilm', uslub: 'quiz-3d', grafika: 'konfet', naqsh: 'pufak', taymer: 'halqa', kayfiyat: 'quvnoq', subtitr: 'oq' },
  { id: 'bolalar', nom: 'Bolalar kitobi', uslub: 'quiz-bolalar', grafika: 'bolalar', naqsh: 'pufak', taymer: 'qum', kayfiyat: 'ertak', subtitr: 'oq' },
  { id: 'komiks', nom: 'Komiks', uslub: 'quiz-komiks', grafika: 'komiks', naqsh: 'nuqta', taymer: 'raqam', kayfiyat: 'quvnoq', subtitr: 'kontur' },
  { id: 'plastilin', nom: 'Plastilin', uslub: 'quiz-plastilin', grafika: 'qogoz', naqsh: 'tolqin', taymer: 'qum', kayfiyat: 'ertak', subtitr: 'shablon' },
  { id: 'anime', nom: 'Anime', uslub: 'quiz-anime', grafika: 'minimal', naqsh: 'nur', taymer: 'chiziq', kayfiyat: 'ilhomli', subtitr: 'kontur' },
  { id: 'neon', nom: 'Neon retro', uslub: 'quiz-retro', grafika: 'neon', naqsh: 'katak', taymer: 'raqam', kayfiyat: 'dramatik', subtitr: 'karaoke' },
  { id: 'noir', nom: 'Detektiv noir', uslub: 'quiz-3d', grafika: 'noir', naqsh: 'chiziq', taymer: 'qum', kayfiyat: 'sirli', subtitr: 'shablon' },
];

export function quizTemplateOf(id: string): QuizTemplate | undefined {
  return quizTemplates.find((t) => t.id === id);
}

export const quizSubtitleLooks = [
  'qora', 'oq', 'kontur', 'shablon', 'karaoke', 'shorts', 'karaokeQuti', 'karaokeKatta', 'sozmaSoz', 'neon', 'lenta',
] as const;

export const quizLimits = {
  savolSoniMin: 5,
  savolSoniMax: 100,
  savolSoni: 10,
  soniyaMin: 3,
  soniyaMax: 15,
  savollar: 110,
  qoshimcha: 5,
  mavzu: 1000,
  hook: 120,
  savol: 700,
  variant: 120,
  variantlar: 4,
  izoh: 400,
  rasm: 500,
  muammo: 500,
  taklif: 500,
  xulosa: 600,
  iqtibos: 200,
  kamchiliklar: 60,
  tarix: 2000,
  tarixAi: 200,
  aiJavob: 60000,
  model: 100,
  uslub: 80,
  grafika: 40,
  taymer: 20,
  urug: 40,
  /** Question numbers run out here: ids hold at most three digits. */
  raqamMax: 999,
  subtitrOlchamMin: 0.6,
  subtitrOlchamMax: 1.6,
} as const;

export interface QuizSettings {
  tur: QuizTypeId;
  til: string;
  madaniyat: string;
  savolSoni: number;
  soniya: number;
  variantSoni: number;
  auditoriya: Audience;
  qiyinlik: Difficulty;
  xizmat: QuizService;
  model: string;
  qidiruv: boolean;
  tekshirAvto: boolean;
  shablon: string;
  uslub: string;
  diktor: boolean;
  ovozManba: VoiceSource;
  grafika: string;
  taymer: string;
  musiqa: boolean;
  subtitr: boolean;
  subtitrUslub: string;
  subtitrOlcham: number;
  rasmUsul: PictureMethod;
  urug: string;
}

export interface QuizQuestion {
  id: string;
  savol: string;
  /** 1 to 4 options; fewer than 2 make an open question whose single entry is the answer. */
  variantlar: string[];
  togri: number;
  izoh: string;
  rasm: string;
  bayroq?: string;
}

export type QuizProblem = CheckProblem;

export type QuizCheck = StoredCheck<QuizProblem>;

export type PipelineStepName = 'savollar' | 'davom' | 'qoshimcha' | 'qayta' | 'tekshir';

export interface BrokenReply {
  qadam: PipelineStepName;
  id: string | null;
  javob: string;
  muammo: { kod: 'bosh' | 'json' | 'savolYoq' };
}

export interface QuizDoc {
  versiya: 1;
  mavzu: string;
  hook: string;
  sozlama: QuizSettings;
  savollar: QuizQuestion[];
  keyingi: number;
  tekshiruv: QuizCheck | null;
  tasdiqlandi: boolean;
  rasmlarTayyor: boolean;
  buzuq: BrokenReply | null;
}

/** An open question has fewer than two options; its single entry is the answer. */
export function isOpenQuestion(q: Pick<QuizQuestion, 'variantlar'>): boolean {
  return q.variantlar.length < 2;
}

export function correctAnswer(q: Pick<QuizQuestion, 'variantlar' | 'togri'>): string {
  return q.variantlar[q.togri] ?? q.variantlar[0] ?? '';
}

/** The number of a question id ("Q07" -> 7), or null for an id of another shape. */
export function questionNumber(id: string): number | null {
  const m = /^Q(\d{1,3})$/.exec(id);
  return m ? Number(m[1]) : null;
}

/** "Q" and the number, at least two digits. */
export function questionId(n: number): string {
  return 'Q' + String(n).padStart(2, '0');
}
