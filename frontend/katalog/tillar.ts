// The 13 narration languages: how AI prompts name them, how their length is measured, their
// script, screen words and quiz phrases.
import { quizPhrases, type QuizPhrases } from './quizIboralar';

/** English counts words a minute; every other language counts characters a second. */
export interface ReadingMeasure {
  birlik: 'soz' | 'belgi';
  tezlik: number;
}

export type Script = 'lotin' | 'kirill' | 'devanagari' | 'arab';

export interface LanguageInfo {
  kod: string;
  nom: string;
  /** How an AI prompt names the language. */
  ai: string;
  /** The speech recogniser's language code. */
  whisper: string;
  olchov: ReadingMeasure;
  yozuv: Script;
  rtl: boolean;
  /** Screen words: intro, conclusion, chapter, chapters. */
  kirish: string;
  xulosa: string;
  bob: string;
  boblar: string;
  quiz: QuizPhrases;
}

const sozlar: ReadingMeasure = { birlik: 'soz', tezlik: 175 };
const belgilar: ReadingMeasure = { birlik: 'belgi', tezlik: 15 };

type Row = [
  kod: string,
  nom: string,
  ai: string,
  whisper: string,
  olchov: ReadingMeasure,
  yozuv: Script,
  rtl: boolean,
  ekran: string,
];

// Screen words are "intro / conclusion / chapter / chapters".
const rows: Row[] = [
  ['uz', 'Uzbek', 'Uzbek in the Latin script. Write the letters oʻ and gʻ with the ʻ sign (U+02BB) and the glottal stop with ʼ (U+02BC). Never use Cyrillic', 'uz', belgilar, 'lotin', false, 'Kirish / Xulosa / Bob / Boblar'],
  ['en', 'English', 'English', 'en', sozlar, 'lotin', false, 'Intro / Conclusion / Chapter / Chapters'],
  ['ru', 'Russian', 'Russian', 'ru', belgilar, 'kirill', false, 'Вступление / Заключение / Глава / Главы'],
  ['tr', 'Turkish', 'Turkish', 'tr', belgilar, 'lotin', false, 'Giriş / Sonuç / Bölüm / Bölümler'],
  ['kk', 'Kazakh', 'Kazakh in the Cyrillic script (with the letters ә ғ қ ң ө ұ ү һ і)', 'kk', belgilar, 'kirill', false, 'Кіріспе / Қорытынды / Тарау / Тараулар'],
  ['ky', 'Kyrgyz', 'Kyrgyz in the Cyrillic script (with the letters ң ө ү)', 'kk', belgilar, 'kirill', false, 'Кириш / Корутунду / Бөлүм / Бөлүмдөр'],
  ['tg', 'Tajik', 'Tajik in the Cyrillic script (with the letters ғ ӣ қ ӯ ҳ ҷ)', 'tg', belgilar, 'kirill', false, 'Муқаддима / Хулоса / Боб / Бобҳо'],
  ['az', 'Azerbaijani', 'Azerbaijani in the Latin script', 'az', belgilar, 'lotin', false, 'Giriş / Nəticə / Fəsil / Fəsillər'],
  ['es', 'Spanish', 'Spanish', 'es', belgilar, 'lotin', false, 'Introducción / Conclusión / Capítulo / Capítulos'],
  ['pt', 'Portuguese', 'Portuguese', 'pt', belgilar, 'lotin', false, 'Introdução / Conclusão / Capítulo / Capítulos'],
  ['hi', 'Hindi', 'Hindi in the Devanagari script', 'hi', belgilar, 'devanagari', false, 'परिचय / निष्कर्ष / अध्याय / अध्याय'],
  ['id', 'Indonesian', 'Indonesian', 'id', belgilar, 'lotin', false, 'Pembuka / Penutup / Bab / Bab'],
  ['ar', 'Arabic', 'Modern Standard Arabic', 'ar', belgilar, 'arab', true, 'مقدمة / الخاتمة / الفصل / الفصول'],
];

const languages: readonly LanguageInfo[] = rows.map(
  ([kod, nom, ai, whisper, olchov, yozuv, rtl, ekran]) => {
    const [kirish, xulosa, bob, boblar] = ekran.split(' / ');
    return { kod, nom, ai, whisper, olchov, yozuv, rtl, kirish, xulosa, bob, boblar, quiz: quizPhrases[kod] };
  },
);

const byCode = new Map(languages.map((l) => [l.kod, l]));
const english = byCode.get('en')!;

/** The narration language codes in the order every language list uses. */
export const narrationLanguages: readonly string[] = languages.map((l) => l.kod);

/** Language code → how an AI prompt names the language. */
export const aiLanguageNames: Readonly<Record<string, string>> = Object.fromEntries(
  languages.map((l) => [l.kod, l.ai]),
);

/** The language's row; a code outside the table gets the English row. */
export function languageInfo(code: string): LanguageInfo {
  return byCode.get(code) ?? english;
}

export function isNarrationLanguage(code: unknown): code is string {
  return typeof code === 'string' && byCode.has(code);
}

/** Whether the language is measured in words (else in characters). */
export function countsWords(code: string): boolean {
  return languageInfo(code).olchov.birlik === 'soz';
}

/** The recogniser's code for a known language, the code itself otherwise. */
export function whisperLanguage(code: string): string {
  return byCode.get(code)?.whisper ?? code;
}
