import { describe, expect, it } from 'vitest';
import { quizPhrases, russianPlural, uzbekCount, uzbekNumberWord, uzbekOrdinal } from './quizIboralar';

describe('Uzbek number words', () => {
  it.each<[number, string, string, string]>([
    [1, 'bir', 'birinchi', 'bitta'],
    [2, 'ikki', 'ikkinchi', 'ikkita'],
    [4, 'toʻrt', 'toʻrtinchi', 'toʻrtta'],
    [10, 'oʻn', 'oʻninchi', 'oʻnta'],
    [20, 'yigirma', 'yigirmanchi', 'yigirmata'],
    [21, 'yigirma bir', 'yigirma birinchi', 'yigirma bitta'],
    [40, 'qirq', 'qirqinchi', 'qirqta'],
    [49, 'qirq toʻqqiz', 'qirq toʻqqizinchi', 'qirq toʻqqizta'],
    [50, '50', '50-', '50 ta'],
    [0, '0', '0-', '0 ta'],
  ])('%i: %s, %s, %s', (n, word, ordinal, count) => {
    expect([uzbekNumberWord(n), uzbekOrdinal(n), uzbekCount(n)]).toEqual([word, ordinal, count]);
  });
});

describe('Uzbek quiz phrases', () => {
  const uz = quizPhrases.uz;

  it('opens a 21-question quiz of 10 seconds with the count form and the plain number word', () => {
    expect(uz.intro(21, 10)).toBe(
      'Yigirma bitta savol, har biriga oʻn soniya. Nechtasini topa olasiz? Boshladik!',
    );
  });

  it('greets the channel only when it has a name', () => {
    expect(uz.intro(3, 15, 'Bilimdon')).toBe(
      '«Bilimdon» kanaliga xush kelibsiz. Uchta savol, har biriga oʻn besh soniya. Nechtasini topa olasiz? Boshladik!',
    );
    expect(uz.intro(3, 15, '  ')).toBe(uz.intro(3, 15, null));
  });

  it.each<[number, string]>([
    [1, 'Birinchi savol.'],
    [10, 'Oʻninchi savol.'],
    [33, 'Oʻttiz uchinchi savol.'],
    [50, '50-savol.'],
  ])('labels question %i as %j', (n, label) => {
    expect(uz.savol(n)).toBe(label);
  });

  it('speaks the answer with or without its letter', () => {
    expect(uz.javob('Toshkent', 'B, ')).toBe('Toʻgʻri javob — B, Toshkent.');
    expect(uz.javob('Toshkent')).toBe('Javob — Toshkent.');
    expect(uz.javob('Toshkent', '')).toBe('Javob — Toshkent.');
  });

  it('writes screen texts with digits', () => {
    expect(uz.introEkran(21)).toBe('21 ta savol\nNechtasini topa olasiz?');
    expect(uz.har(10)).toBe('har biri 10 soniya');
    expect(uz.bob.savol(4)).toBe('4-savol');
  });
});

describe('Russian quiz phrases', () => {
  const forms = ['вопрос', 'вопроса', 'вопросов'] as const;

  it.each<[number, string]>([
    [1, 'вопрос'], [2, 'вопроса'], [4, 'вопроса'], [5, 'вопросов'], [0, 'вопросов'],
    [11, 'вопросов'], [12, 'вопросов'], [14, 'вопросов'], [21, 'вопрос'], [22, 'вопроса'],
    [111, 'вопросов'], [101, 'вопрос'],
  ])('%i takes %s', (n, form) => {
    expect(russianPlural(n, forms)).toBe(form);
  });

  it('declines the question count and the seconds in the intro', () => {
    expect(quizPhrases.ru.intro(22, 21)).toBe(
      '22 вопроса, на каждый — 21 секунда. Сколько угадаете вы? Начинаем!',
    );
    expect(quizPhrases.ru.intro(11, 5, 'Знайка')).toBe(
      'Добро пожаловать на канал «Знайка». 11 вопросов, на каждый — 5 секунд. Сколько угадаете вы? Начинаем!',
    );
    expect(quizPhrases.ru.introEkran(3)).toBe('3 вопроса\nСколько угадаете?');
  });
});

describe('template languages', () => {
  it('builds the English phrases', () => {
    const en = quizPhrases.en;
    expect(en.intro(10, 5, 'Quiz Time')).toBe(
      "Welcome to Quiz Time. 10 questions, 5 seconds each. How many can you get right? Let's go!",
    );
    expect(en.intro(10, 5)).toBe("10 questions, 5 seconds each. How many can you get right? Let's go!");
    expect(en.javob('Paris', 'A) ')).toBe('The correct answer is A) Paris.');
    expect(en.javob('Paris')).toBe('The answer is Paris.');
    expect(en.outroEkran).toBe('How many did you get?\nTell us in the comments!');
    expect([en.bob.intro, en.bob.savol(2), en.bob.outro]).toEqual(['Intro', 'Question 2', 'Results']);
  });

  it('leaves braces inside an answer or channel name as they are', () => {
    expect(quizPhrases.tr.javob('{n} {answer}', '{letter}')).toBe('Doğru cevap {letter}{n} {answer}.');
    expect(quizPhrases.az.intro(2, 3, '{count}')).toBe(
      '{count} kanalına xoş gəlmisiniz. 2 sual, hər birinə 3 saniyə. Neçəsini tapa biləcəksiniz? Başlayırıq!',
    );
  });

  it.each<[string, string, string]>([
    ['kk', '{n}-сұрақ.', 'Басы'],
    ['tg', 'Саволи {n}.', 'Оғоз'],
    ['ar', 'السؤال {n}.', 'البداية'],
  ])('%s labels a question and names its first chapter', (code, label, intro) => {
    expect(quizPhrases[code].savol(5)).toBe(label.replace('{n}', '5'));
    expect(quizPhrases[code].bob.intro).toBe(intro);
  });
});
