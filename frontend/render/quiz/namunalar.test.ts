import { describe, expect, it } from 'vitest';
import { elementCatalogue } from '../katalog';
import { yozuvchiKontekst } from '../kompozitor/sinov/yozuvchiKontekst';
import { drawQuizSample, quizGraphicSamples, sampleQuestionFor, storedQuizTheme } from './namunalar';
import { parseQuestionCard } from './yordamchi';

describe('quiz graphic samples', () => {
  it('keeps a stored theme only when it is one', () => {
    expect(storedQuizTheme('neon')).toBe('neon');
    expect(storedQuizTheme('yoq')).toBe('klassik');
    expect(storedQuizTheme(null)).toBe('klassik');
  });

  it('offers the card, the open card, four timers, the badge, the intro title and the background, all in the theme', () => {
    const s = quizGraphicSamples('noir');
    expect(s.map((x) => [x.id, x.element, x.uzunlik])).toEqual([
      ['savol', 'quiz-savol', 8000],
      ['variantsiz', 'quiz-savol', 8000],
      ['halqa', 'quiz-taymer', 5000],
      ['chiziq', 'quiz-taymer', 5000],
      ['raqam', 'quiz-taymer', 5000],
      ['qum', 'quiz-taymer', 5000],
      ['belgi', 'quiz-sarlavha', 8000],
      ['intro', 'quiz-sarlavha', 4000],
      ['fon', 'quiz-fon', 8000],
    ]);
    expect(s.every((x) => x.sozlama.quizMavzu === 'noir')).toBe(true);
    expect(s.filter((x) => x.element === 'quiz-taymer').map((x) => x.sozlama.korinish)).toEqual(['halqa', 'chiziq', 'raqam', 'qum']);
    const card = parseQuestionCard(s[0]!.matn);
    expect([card.variantlar.length, s[0]!.sozlama.togri, s[0]!.sozlama.ochilish]).toEqual([4, 'A', 2.5]);
    expect(parseQuestionCard(s[1]!.matn)).toMatchObject({ variantlar: [], javob: 'Bulut' });
  });

  it('picks the preview question by quiz type', () => {
    expect(sampleQuestionFor('topishmoq')).toMatchObject({ variantlar: ['Bulut'], togri: null });
    // The detective's guilty one is the third suspect, the painter with a stained apron.
    const d = sampleQuestionFor('detektiv');
    expect([d.togri, d.variantlar[2]]).toEqual(['C', "Fartugi dog' bo'lgan rassom"]);
    expect(sampleQuestionFor('bayroq')).toMatchObject({ togri: 'A', variantlar: ['Yaponiya', 'Janubiy Koreya', 'Xitoy', 'Vyetnam'] });
    expect(sampleQuestionFor('bilim')).toMatchObject({ togri: 'A', variantlar: ['Yupiter', 'Saturn', 'Neptun', 'Yer'] });
  });
});

describe('the look preview', () => {
  const texts = (k: ReturnType<typeof yozuvchiKontekst>) => k.faqat('fillText').map((c) => String(c.args[0]));

  it('draws the question, its options, the running timer and the number badge on a dark stage', () => {
    const k = yozuvchiKontekst(300, 169, 4);
    drawQuizSample(k.ctx, 300, 169, { grafika: 'klassik', naqsh: 'nur', taymer: 'halqa' }, '16:9', sampleQuestionFor('bilim'), elementCatalogue);
    const t = texts(k);
    expect(t).toEqual(expect.arrayContaining(['Yupiter', 'Saturn', 'Neptun', 'Yer', '3/10', '3']));
    expect(t.join(' ')).toContain('sayyora');
    expect(k.faqat('fillRect')[0]!.fillStyle).toBe('#0d0f14');
  });

  it('fits a portrait stage into a landscape canvas, centred', () => {
    const k = yozuvchiKontekst(320, 180, 4);
    drawQuizSample(k.ctx, 320, 180, { grafika: 'neon', naqsh: 'katak', taymer: 'raqam' }, '9:16', sampleQuestionFor('topishmoq'), elementCatalogue);
    const s = 180 / 640;
    expect(k.faqat('translate')[0]!.args).toEqual([(320 - 360 * s) / 2, 0]);
    expect(k.faqat('scale')[0]!.args).toEqual([s, s]);
    // Halfway through the card the open question's answer is still hidden behind "?".
    expect(texts(k)).toContain('?');
  });
});
