// Spoken and on-screen quiz phrases of every narration language.

export interface QuizPhrases {
  /** Spoken question label. */
  savol(n: number): string;
  /** Spoken answer; an empty or absent letter gives the form without it. */
  javob(answer: string, letter?: string | null): string;
  /** Spoken opening; the greeting is said only when a channel name is given. */
  intro(count: number, seconds: number, channel?: string | null): string;
  outro: string;
  /** Two-line screen texts (lines joined by "\n"). */
  introEkran(count: number): string;
  outroEkran: string;
  har(seconds: number): string;
  bob: { intro: string; savol(n: number): string; outro: string };
}

type Vars = Record<string, string | number>;

/** Fills {name} holes in one pass, so a value that itself holds braces stays as it is. */
function fill(template: string, vars: Vars): string {
  return template.replace(/\{(\w+)\}/g, (hole, key: string) =>
    key in vars ? String(vars[key]) : hole,
  );
}

function channelOf(channel: string | null | undefined): string {
  return typeof channel === 'string' ? channel.trim() : '';
}

function hasLetter(letter: string | null | undefined): letter is string {
  return typeof letter === 'string' && letter !== '';
}

/** A language whose phrases are plain templates. */
interface PhraseRow {
  savol: string;
  javobHarf: string;
  javob: string;
  salom: string;
  intro: string;
  outro: string;
  introEkran: readonly [string, string];
  har: string;
  outroEkran: readonly [string, string];
  bob: readonly [string, string, string];
}

function fromRow(r: PhraseRow): QuizPhrases {
  return {
    savol: (n) => fill(r.savol, { n }),
    javob: (answer, letter) =>
      hasLetter(letter) ? fill(r.javobHarf, { letter, answer }) : fill(r.javob, { answer }),
    intro: (count, seconds, channel) => {
      const nom = channelOf(channel);
      return (nom ? fill(r.salom, { channel: nom }) : '') + fill(r.intro, { count, seconds });
    },
    outro: r.outro,
    introEkran: (count) => fill(r.introEkran[0], { count }) + '\n' + r.introEkran[1],
    outroEkran: r.outroEkran[0] + '\n' + r.outroEkran[1],
    har: (seconds) => fill(r.har, { seconds }),
    bob: { intro: r.bob[0], savol: (n) => fill(r.bob[1], { n }), outro: r.bob[2] },
  };
}

// Uzbek number words, used for 1..49; other numbers stay digits.
const onlar = ['', 'oʻn', 'yigirma', 'oʻttiz', 'qirq'];
const birlar = ['', 'bir', 'ikki', 'uch', 'toʻrt', 'besh', 'olti', 'yetti', 'sakkiz', 'toʻqqiz'];

export function uzbekNumberWord(n: number): string {
  if (!Number.isInteger(n) || n < 1 || n > 49) return String(n);
  return [onlar[Math.floor(n / 10)], birlar[n % 10]].filter((s) => s !== '').join(' ');
}

function isDigits(word: string): boolean {
  return !/[a-zʻ]/.test(word);
}

export function uzbekOrdinal(n: number): string {
  const w = uzbekNumberWord(n);
  if (isDigits(w)) return w + '-';
  return /[aeiouʻ]$/.test(w) ? w + 'nchi' : w + 'inchi';
}

export function uzbekCount(n: number): string {
  const w = uzbekNumberWord(n);
  if (isDigits(w)) return w + ' ta';
  if (w.endsWith('bir')) return w.slice(0, -'bir'.length) + 'bitta';
  return w + 'ta';
}

function capitalise(s: string): string {
  return s.charAt(0).toUpperCase() + s.slice(1);
}

const uzbek: QuizPhrases = {
  // A digit ordinal already ends in its hyphen ("50-"), so it joins the word without a blank.
  savol: (n) => {
    const tartib = capitalise(uzbekOrdinal(n));
    return tartib + (tartib.endsWith('-') ? '' : ' ') + 'savol.';
  },
  javob: (answer, letter) =>
    hasLetter(letter)
      ? fill('Toʻgʻri javob — {letter}{answer}.', { letter, answer })
      : fill('Javob — {answer}.', { answer }),
  intro: (count, seconds, channel) => {
    const nom = channelOf(channel);
    return (
      (nom ? fill('«{channel}» kanaliga xush kelibsiz. ', { channel: nom }) : '') +
      capitalise(uzbekCount(count)) +
      ' savol, har biriga ' +
      uzbekNumberWord(seconds) +
      ' soniya. Nechtasini topa olasiz? Boshladik!'
    );
  },
  outro:
    'Nechta savolga toʻgʻri javob berdingiz? Natijangizni izohda yozing va kanalga obuna boʻling!',
  introEkran: (count) => fill('{count} ta savol', { count }) + '\n' + 'Nechtasini topa olasiz?',
  outroEkran: 'Nechta topdingiz?' + '\n' + 'Izohda yozing!',
  har: (seconds) => fill('har biri {seconds} soniya', { seconds }),
  bob: { intro: 'Kirish', savol: (n) => fill('{n}-savol', { n }), outro: 'Natija' },
};

/** Russian plural choice: the first, second or third of the three forms. */
export function russianPlural(n: number, forms: readonly [string, string, string]): string {
  const k = Math.abs(Math.trunc(n));
  if (k % 100 >= 11 && k % 100 <= 14) return forms[2];
  if (k % 10 === 1) return forms[0];
  if (k % 10 >= 2 && k % 10 <= 4) return forms[1];
  return forms[2];
}

const vopros = ['вопрос', 'вопроса', 'вопросов'] as const;
const sekunda = ['секунда', 'секунды', 'секунд'] as const;

const russian: QuizPhrases = {
  savol: (n) => fill('Вопрос {n}.', { n }),
  javob: (answer, letter) =>
    hasLetter(letter)
      ? fill('Правильный ответ — {letter}{answer}.', { letter, answer })
      : fill('Ответ — {answer}.', { answer }),
  intro: (count, seconds, channel) => {
    const nom = channelOf(channel);
    return (
      (nom ? fill('Добро пожаловать на канал «{channel}». ', { channel: nom }) : '') +
      `${count} ${russianPlural(count, vopros)}, на каждый — ${seconds} ${russianPlural(seconds, sekunda)}` +
      '. Сколько угадаете вы? Начинаем!'
    );
  },
  outro:
    'Сколько правильных ответов у вас? Напишите результат в комментариях и подпишитесь на канал!',
  introEkran: (count) => `${count} ${russianPlural(count, vopros)}` + '\n' + 'Сколько угадаете?',
  outroEkran: 'Сколько угадали?' + '\n' + 'Напишите в комментариях!',
  har: (seconds) => fill('по {seconds} сек.', { seconds }),
  bob: { intro: 'Начало', savol: (n) => fill('Вопрос {n}', { n }), outro: 'Итог' },
};

const rows: Record<string, PhraseRow> = {
  en: {
    savol: 'Question {n}.',
    javobHarf: 'The correct answer is {letter}{answer}.',
    javob: 'The answer is {answer}.',
    salom: 'Welcome to {channel}. ',
    intro: "{count} questions, {seconds} seconds each. How many can you get right? Let's go!",
    outro: 'How many did you get right? Write your score in the comments and subscribe for more quizzes!',
    introEkran: ['{count} questions', 'How many can you get right?'],
    har: '{seconds} seconds each',
    outroEkran: ['How many did you get?', 'Tell us in the comments!'],
    bob: ['Intro', 'Question {n}', 'Results'],
  },
  tr: {
    savol: 'Soru {n}.',
    javobHarf: 'Doğru cevap {letter}{answer}.',
    javob: 'Cevap: {answer}.',
    salom: '{channel} kanalına hoş geldin. ',
    intro: '{count} soru, her biri için {seconds} saniye. Kaç tanesini bileceksin? Başlıyoruz!',
    outro: 'Kaç tanesini doğru bildin? Sonucunu yorumlara yaz ve kanala abone ol!',
    introEkran: ['{count} soru', 'Kaçını bileceksin?'],
    har: 'her biri {seconds} saniye',
    outroEkran: ['Kaç tane bildin?', 'Yorumlara yaz!'],
    bob: ['Giriş', 'Soru {n}', 'Sonuç'],
  },
  kk: {
    savol: '{n}-сұрақ.',
    javobHarf: 'Дұрыс жауап — {letter}{answer}.',
    javob: 'Жауабы — {answer}.',
    salom: '«{channel}» арнасына қош келдіңіз. ',
    intro: '{count} сұрақ, әрқайсысына {seconds} секунд. Қаншасын табасыз? Бастадық!',
    outro: 'Неше сұраққа дұрыс жауап бердіңіз? Нәтижеңізді пікірге жазып, арнаға жазылыңыз!',
    introEkran: ['{count} сұрақ', 'Қаншасын табасыз?'],
    har: 'әрқайсысы {seconds} секунд',
    outroEkran: ['Қаншасын таптыңыз?', 'Пікірге жазыңыз!'],
    bob: ['Басы', '{n}-сұрақ', 'Нәтиже'],
  },
  ky: {
    savol: '{n}-суроо.',
    javobHarf: 'Туура жооп — {letter}{answer}.',
    javob: 'Жообу — {answer}.',
    salom: '«{channel}» каналына кош келиңиз. ',
    intro: '{count} суроо, ар бирине {seconds} секунд. Канчасын табасыз? Баштадык!',
    outro: 'Канча суроого туура жооп бердиңиз? Жыйынтыгыңызды комментарийге жазып, каналга жазылыңыз!',
    introEkran: ['{count} суроо', 'Канчасын табасыз?'],
    har: 'ар бири {seconds} секунд',
    outroEkran: ['Канчасын таптыңыз?', 'Комментарийге жазыңыз!'],
    bob: ['Башы', '{n}-суроо', 'Жыйынтык'],
  },
  tg: {
    savol: 'Саволи {n}.',
    javobHarf: 'Ҷавоби дуруст — {letter}{answer}.',
    javob: 'Ҷавоб — {answer}.',
    salom: 'Ба канали «{channel}» хуш омадед. ',
    intro: '{count} савол, ба ҳар кадом {seconds} сония. Чандтоашро меёбед? Сар кардем!',
    outro: 'Ба чанд савол ҷавоби дуруст додед? Натиҷаатонро дар шарҳҳо нависед ва ба канал обуна шавед!',
    introEkran: ['{count} савол', 'Чандтоашро меёбед?'],
    har: 'ҳар кадом {seconds} сония',
    outroEkran: ['Чандтоашро ёфтед?', 'Дар шарҳҳо нависед!'],
    bob: ['Оғоз', 'Саволи {n}', 'Натиҷа'],
  },
  az: {
    savol: 'Sual {n}.',
    javobHarf: 'Düzgün cavab {letter}{answer}.',
    javob: 'Cavab: {answer}.',
    salom: '{channel} kanalına xoş gəlmisiniz. ',
    intro: '{count} sual, hər birinə {seconds} saniyə. Neçəsini tapa biləcəksiniz? Başlayırıq!',
    outro: 'Neçə suala düzgün cavab verdiniz? Nəticənizi şərhlərdə yazın və kanala abunə olun!',
    introEkran: ['{count} sual', 'Neçəsini tapacaqsınız?'],
    har: 'hər biri {seconds} saniyə',
    outroEkran: ['Neçəsini tapdınız?', 'Şərhlərdə yazın!'],
    bob: ['Giriş', 'Sual {n}', 'Nəticə'],
  },
  es: {
    savol: 'Pregunta {n}.',
    javobHarf: 'La respuesta correcta es {letter}{answer}.',
    javob: 'La respuesta es {answer}.',
    salom: 'Bienvenidos a {channel}. ',
    intro: '{count} preguntas, {seconds} segundos cada una. ¿Cuántas puedes acertar? ¡Empezamos!',
    outro: '¿Cuántas acertaste? ¡Escribe tu resultado en los comentarios y suscríbete al canal!',
    introEkran: ['{count} preguntas', '¿Cuántas puedes acertar?'],
    har: '{seconds} segundos cada una',
    outroEkran: ['¿Cuántas acertaste?', '¡Cuéntanos en los comentarios!'],
    bob: ['Inicio', 'Pregunta {n}', 'Resultados'],
  },
  pt: {
    savol: 'Pergunta {n}.',
    javobHarf: 'A resposta certa é {letter}{answer}.',
    javob: 'A resposta é {answer}.',
    salom: 'Bem-vindo ao {channel}. ',
    intro: '{count} perguntas, {seconds} segundos cada. Quantas você consegue acertar? Vamos começar!',
    outro: 'Quantas você acertou? Escreva seu resultado nos comentários e inscreva-se no canal!',
    introEkran: ['{count} perguntas', 'Quantas você acerta?'],
    har: '{seconds} segundos cada',
    outroEkran: ['Quantas você acertou?', 'Conte nos comentários!'],
    bob: ['Início', 'Pergunta {n}', 'Resultado'],
  },
  hi: {
    savol: 'प्रश्न {n}.',
    javobHarf: 'सही उत्तर है {letter}{answer}.',
    javob: 'उत्तर है {answer}.',
    salom: '{channel} चैनल में आपका स्वागत है। ',
    intro: '{count} प्रश्न, हर एक के लिए {seconds} सेकंड। आप कितने सही कर पाएंगे? चलिए शुरू करते हैं!',
    outro: 'आपने कितने सही जवाब दिए? अपना स्कोर कमेंट में लिखें और चैनल को सब्सक्राइब करें!',
    introEkran: ['{count} प्रश्न', 'आप कितने सही करेंगे?'],
    har: 'हर एक {seconds} सेकंड',
    outroEkran: ['आपने कितने सही किए?', 'कमेंट में बताएं!'],
    bob: ['शुरुआत', 'प्रश्न {n}', 'परिणाम'],
  },
  id: {
    savol: 'Pertanyaan {n}.',
    javobHarf: 'Jawaban yang benar adalah {letter}{answer}.',
    javob: 'Jawabannya adalah {answer}.',
    salom: 'Selamat datang di {channel}. ',
    intro: '{count} pertanyaan, masing-masing {seconds} detik. Berapa banyak yang bisa kamu jawab? Ayo mulai!',
    outro: 'Berapa yang kamu jawab dengan benar? Tulis skormu di komentar dan subscribe channel ini!',
    introEkran: ['{count} pertanyaan', 'Berapa yang bisa kamu jawab?'],
    har: 'masing-masing {seconds} detik',
    outroEkran: ['Berapa yang benar?', 'Tulis di komentar!'],
    bob: ['Pembuka', 'Pertanyaan {n}', 'Hasil'],
  },
  ar: {
    savol: 'السؤال {n}.',
    javobHarf: 'الإجابة الصحيحة هي {letter}{answer}.',
    javob: 'الإجابة هي {answer}.',
    salom: 'مرحبًا بكم في قناة {channel}. ',
    intro: 'عدد الأسئلة: {count}، والوقت لكل سؤال: {seconds} ثانية. كم سؤالًا ستعرف؟ لنبدأ!',
    outro: 'كم إجابة صحيحة حصلت عليها؟ اكتب نتيجتك في التعليقات واشترك في القناة!',
    introEkran: ['عدد الأسئلة: {count}', 'كم ستعرف؟'],
    har: '{seconds} ثوانٍ لكل سؤال',
    outroEkran: ['كم إجابة عرفت؟', 'اكتبها في التعليقات!'],
    bob: ['البداية', 'السؤال {n}', 'النتيجة'],
  },
};

/** Quiz phrases by language code (the 13 narration languages). */
export const quizPhrases: Readonly<Record<string, QuizPhrases>> = {
  uz: uzbek,
  ru: russian,
  ...Object.fromEntries(Object.entries(rows).map(([kod, r]) => [kod, fromRow(r)])),
};
