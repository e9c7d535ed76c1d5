import { describe, expect, it } from 'vitest';
import { answerPositionCounts, shuffleAnswers } from './aralash';
import { changeQuizType, newQuizDoc, newQuizFromWizard, parseQuizDoc, quizRequestService, resolveQuizLook, serializeQuizDoc, withOpenQuestions, withQuizService, type QuizAiService } from './hujjat';
import { addEmptyQuestion, addQuestions, canAddQuestion, moveQuestion, patchQuestion, removeQuestion } from './tahrir';
import { questionId, type QuizDoc, type QuizQuestion } from './turlar';

const q = (n: number, over: Partial<QuizQuestion> = {}): QuizQuestion => ({
  id: questionId(n),
  savol: `Savol ${n}?`,
  variantlar: ['to‘g‘ri', 'a', 'b', 'c'],
  togri: 0,
  izoh: '',
  rasm: '',
  ...over,
});

const doc = (savollar: QuizQuestion[], over: Partial<QuizDoc> = {}): QuizDoc => ({
  ...newQuizDoc({ tur: 'bilim', urug: 'urug1234' }),
  savollar,
  keyingi: savollar.length + 1,
  ...over,
});

const read = (v: unknown) => parseQuizDoc(JSON.stringify(v));

describe('reading quiz.json', () => {
  it('gives no document for empty, broken or unversioned text, and marks a newer version', () => {
    for (const t of ['', '  ', '{', '[]', '{"mavzu":"x"}', '{"versiya":"1"}']) expect(parseQuizDoc(t).ish, t).toBeNull();
    const newer = read({ versiya: 2, mavzu: 'Koinot' });
    expect(newer.yangiroq).toBe(true);
    expect(newer.ish?.mavzu).toBe('Koinot');
    expect(read({ versiya: 1 }).yangiroq).toBe(false);
  });

  it('takes valid fields and puts the type defaults in place of the others', () => {
    const { ish } = read({
      versiya: 1,
      mavzu: '  ' + 'm'.repeat(1200),
      hook: 'Siz *bilasizmi*?',
      sozlama: {
        tur: 'detektiv', til: 'xx', savolSoni: 400, soniya: 2.6, variantSoni: 1, auditoriya: 'hamma',
        xizmat: 'claude', shablon: 'yoq', subtitrUslub: 'boshqa', subtitrOlcham: 9, rasmUsul: 'dastur', urug: 'abc',
        tekshirAvto: 'ha',
      },
    });
    expect(ish!.mavzu).toHaveLength(1000);
    const s = ish!.sozlama;
    expect([s.tur, s.til, s.savolSoni, s.soniya, s.variantSoni, s.auditoriya]).toEqual(['detektiv', 'uz', 100, 3, 4, 'umumiy']);
    expect([s.xizmat, s.shablon, s.subtitrUslub, s.subtitrOlcham, s.rasmUsul, s.urug, s.tekshirAvto]).toEqual([
      'claude', 'noir', 'qora', 1.6, 'dastur', 'abc', true,
    ]);
    expect(read({ versiya: 1, sozlama: { tur: 'topishmoq' } }).ish!.sozlama.variantSoni).toBe(1);
    expect(read({ versiya: 1, sozlama: { tur: 'topishmoq', variantSoni: 4 } }).ish!.sozlama.variantSoni).toBe(4);
  });

  it('keeps only usable questions, normalises them and moves keyingi past the largest number', () => {
    const { ish } = read({
      versiya: 1,
      keyingi: 2,
      savollar: [
        { id: 'Q07', savol: ' A? ', variantlar: ['x'.repeat(130), 'b', 'c', 'd', 'e'], togri: 9.4, bayroq: 'TR' },
        { id: 'Q07', savol: 'takror id', variantlar: ['a'] },
        { id: 'q08', savol: 'kichik q', variantlar: ['a'] },
        { id: 'Q1000', savol: 'uzun id', variantlar: ['a'] },
        { id: 'Q09', savol: 'variantsiz', variantlar: [] },
        { id: 'Q10', savol: 'bayroq', variantlar: ['a', 'b'], bayroq: 'usa' },
      ],
    });
    expect(ish!.savollar.map((s) => s.id)).toEqual(['Q07', 'Q10']);
    const [a, b] = ish!.savollar;
    expect(a!.savol).toBe('A?');
    expect(a!.variantlar).toEqual(['x'.repeat(120), 'b', 'c', 'd']);
    expect(a!.togri).toBe(3);
    expect(a!.bayroq).toBe('tr');
    expect(b!.bayroq).toBeUndefined();
    expect(ish!.keyingi).toBe(11);
  });

  it('keeps the first 110 questions', () => {
    const savollar = Array.from({ length: 120 }, (_, i) => q(i + 1));
    expect(read({ versiya: 1, savollar }).ish!.savollar).toHaveLength(110);
  });

  it('writes two-space JSON with versiya first and reads back the same document', () => {
    const d = doc([q(1, { bayroq: 'uz' }), q(2)], { hook: 'Hook' });
    const text = serializeQuizDoc(d);
    expect(text.startsWith('{\n  "versiya": 1,')).toBe(true);
    expect(JSON.parse(text).buzuq).toBeNull();
    expect(parseQuizDoc(text).ish).toEqual(d);
  });
});

describe('new documents and the type change', () => {
  it('starts from the type: seconds, options and template; a wizard count and seconds are clamped', () => {
    const t = newQuizDoc({ tur: 'topishmoq', til: 'ru', shablon: 'neon' });
    expect([t.sozlama.soniya, t.sozlama.variantSoni, t.sozlama.shablon, t.sozlama.til]).toEqual([7, 1, 'neon', 'ru']);
    expect(t.sozlama.urug).toMatch(/^[0-9a-z]{8}$/);
    expect(newQuizDoc({ tur: 'bayroq', shablon: 'yoq' }).sozlama.shablon).toBe('flat');
    const w = newQuizFromWizard({ tur: 'bilim', savolSoni: 3, soniya: 40, aiXizmat: null, qidiruvBor: true });
    expect([w.sozlama.savolSoni, w.sozlama.soniya, w.sozlama.xizmat, w.sozlama.qidiruv]).toEqual([5, 15, 'qolda', false]);
    expect(newQuizFromWizard({ tur: 'detektiv', savolSoni: 20, soniya: null, aiXizmat: null, qidiruvBor: false }).sozlama.soniya).toBe(10);
  });

  it('starts a wizard quiz on the ready AI service, with web search where the service has it', () => {
    const ai = (aiXizmat: QuizAiService, qidiruvBor: boolean) => {
      const s = newQuizFromWizard({ tur: 'bilim', savolSoni: 10, soniya: null, aiXizmat, qidiruvBor }).sozlama;
      return [s.xizmat, s.qidiruv];
    };
    expect(ai('gemini', true)).toEqual(['gemini', true]);
    expect(ai('boshqa', false)).toEqual(['boshqa', false]);
  });

  it('moves the template with the type only when it was the old default', () => {
    const d = newQuizDoc({ tur: 'bilim' });
    const det = changeQuizType(d, 'detektiv');
    expect([det.sozlama.soniya, det.sozlama.shablon]).toEqual([10, 'noir']);
    const own = changeQuizType({ ...d, sozlama: { ...d.sozlama, shablon: 'anime' } }, 'detektiv');
    expect(own.sozlama.shablon).toBe('anime');
    expect(changeQuizType(d, 'bilim')).toBe(d);
  });

  it('resolves the look from the template with the document’s own choices over it', () => {
    const d = newQuizDoc({ tur: 'bilim', shablon: 'komiks' });
    expect(resolveQuizLook(d)).toEqual({ uslub: 'quiz-komiks', grafika: 'komiks', naqsh: 'nuqta', taymer: 'raqam', kayfiyat: 'quvnoq', subtitr: 'kontur' });
    const own = { ...d, sozlama: { ...d.sozlama, shablon: '', grafika: 'neon', taymer: 'qum' } };
    expect(resolveQuizLook(own)).toEqual({ uslub: 'quiz-flat', grafika: 'neon', naqsh: 'nur', taymer: 'qum', kayfiyat: 'quvnoq', subtitr: 'qora' });
  });
});

describe('question settings', () => {
  it('offers open questions only to types that allow them and keeps the questions as they are', () => {
    const cases: [string, boolean, number][] = [
      ['kulgili', true, 1],
      ['kulgili', false, 4],
      ['topishmoq', false, 4],
      ['topishmoq', true, 1],
      ['bilim', true, 4],
      ['detektiv', true, 4],
    ];
    for (const [tur, ochiq, soni] of cases) {
      const d = { ...newQuizDoc({ tur }), savollar: [{ id: 'Q01', savol: 'S?', variantlar: ['a', 'b', 'c', 'd'], togri: 2, izoh: '', rasm: '' }] };
      const r = withOpenQuestions(d, ochiq);
      expect([tur, ochiq, r.sozlama.variantSoni]).toEqual([tur, ochiq, soni]);
      expect(r.savollar).toBe(d.savollar);
      // The choice survives the file.
      expect(parseQuizDoc(serializeQuizDoc(r)).ish!.sozlama.variantSoni).toBe(soni);
    }
  });

  it('drops the model when the service changes and ignores unknown services', () => {
    const d = newQuizDoc({ tur: 'bilim', xizmat: 'claude' });
    const own = { ...d, sozlama: { ...d.sozlama, model: 'claude-haiku-5-5' } };
    expect(withQuizService(own, 'claude')).toBe(own);
    expect(withQuizService(own, 'nimadir')).toBe(own);
    expect(withQuizService(own, 'gemini').sozlama).toMatchObject({ xizmat: 'gemini', model: '' });
  });

  it('asks the document’s service when it is ready, else the picked one without a foreign model', () => {
    type Row = [xizmat: 'gemini' | 'claude' | 'boshqa' | 'qolda', ready: QuizAiService[], picked: QuizAiService | null, want: { xizmat: QuizAiService; model: string } | null];
    const rows: Row[] = [
      ['claude', ['claude', 'gemini'], 'gemini', { xizmat: 'claude', model: 'm1' }],
      ['claude', ['gemini'], 'gemini', { xizmat: 'gemini', model: '' }],
      ['boshqa', [], null, null],
      ['qolda', ['gemini', 'claude'], 'gemini', { xizmat: 'gemini', model: 'm1' }],
      ['qolda', [], null, null],
    ];
    for (const [xizmat, ready, picked, want] of rows) {
      expect([xizmat, quizRequestService({ xizmat, model: 'm1' }, (x) => ready.includes(x), picked)]).toEqual([xizmat, want]);
    }
  });
});

describe('question edits', () => {
  it('adding 10 to 105 questions keeps 110 and reports the 5 new ids', () => {
    const d = doc(Array.from({ length: 105 }, (_, i) => q(i + 1)));
    const r = addQuestions(d, Array.from({ length: 10 }, (_, i) => q(200 + i)));
    expect(r.ish.savollar).toHaveLength(110);
    expect(r.idlar).toEqual(['Q106', 'Q107', 'Q108', 'Q109', 'Q110']);
    expect(r.ish.tasdiqlandi).toBe(false);
  });

  it('replacing numbers from Q01 again and drops the review', () => {
    const d = doc([q(5)], { keyingi: 6, tekshiruv: { izlar: {}, xulosa: 'x', kamchiliklar: [], sana: '' }, tasdiqlandi: true });
    const r = addQuestions(d, [q(0), q(0)], true);
    expect(r.ish.savollar.map((s) => s.id)).toEqual(['Q01', 'Q02']);
    expect(r.ish.tekshiruv).toBeNull();
    expect(r.ish.keyingi).toBe(3);
  });

  it('refuses new questions once the ids reach Q999 instead of repeating an id', () => {
    const d = doc([q(998)], { keyingi: 999 });
    const r = addQuestions(d, [q(0), q(0), q(0)]);
    expect(r.ish.savollar.map((s) => s.id)).toEqual(['Q998', 'Q999']);
    expect(r.raqamTugadi).toBe(true);
    expect(canAddQuestion(r.ish)).toBe(false);
    const e = addEmptyQuestion(r.ish);
    expect(e.ish).toBe(r.ish);
    expect(e.raqamTugadi).toBe(true);
    // A file whose keyingi lags behind its questions never hands out a taken id either.
    const lagging = read({ versiya: 1, keyingi: 3, savollar: [q(999)] }).ish!;
    expect(addQuestions(lagging, [q(0)]).ish.savollar.map((s) => s.id)).toEqual(['Q999']);
  });

  it('adds an empty question with the setting’s option count, one for an open quiz', () => {
    const d = doc([]);
    expect(addEmptyQuestion(d).ish.savollar[0]!.variantlar).toEqual(['', '', '', '']);
    const open = { ...d, sozlama: { ...d.sozlama, variantSoni: 1 } };
    expect(addEmptyQuestion(open).ish.savollar[0]!.variantlar).toEqual(['']);
  });

  it('moves, patches and removes by id; a no-op keeps the same document', () => {
    const d = doc([q(1), q(2), q(3)], { tasdiqlandi: true });
    expect(moveQuestion(d, 'Q02', -1).savollar.map((s) => s.id)).toEqual(['Q02', 'Q01', 'Q03']);
    expect(moveQuestion(d, 'Q01', -1)).toBe(d);
    expect(moveQuestion(d, 'Q03', 1)).toBe(d);
    expect(patchQuestion(d, 'Q02', { savol: 'Savol 2?' })).toBe(d);
    const p = patchQuestion(d, 'Q02', { variantlar: ['a', 'b'], togri: 3 });
    expect(p.savollar[1]).toMatchObject({ variantlar: ['a', 'b'], togri: 1 });
    expect(p.tasdiqlandi).toBe(false);
    expect(removeQuestion(d, 'Q09')).toBe(d);
    expect(removeQuestion(d, 'Q01').savollar.map((s) => s.id)).toEqual(['Q02', 'Q03']);
  });
});

describe('the answer shuffle', () => {
  const many = Array.from({ length: 24 }, (_, i) => q(i + 1, { variantlar: [`t${i}`, `w${i}a`, `w${i}b`, `w${i}c`] }));

  it('gives the same order for the same seed and moves the correct answer with its text', () => {
    const a = shuffleAnswers(many, 'urug');
    expect(shuffleAnswers(many, 'urug')).toEqual(a);
    expect(shuffleAnswers(many, 'boshqa')).not.toEqual(a);
    a.forEach((s, i) => {
      expect(s.variantlar[s.togri]).toBe(`t${i}`);
      expect([...s.variantlar].sort()).toEqual([...many[i]!.variantlar].sort());
    });
  });

  it('spreads the correct answers and never puts three in a row on one letter', () => {
    for (const seed of ['a', 'b', 'c', 'd', 'e']) {
      const s = shuffleAnswers(many, seed);
      expect(answerPositionCounts(s)).toEqual([6, 6, 6, 6]);
      for (let i = 2; i < s.length; i++) {
        expect(s[i]!.togri === s[i - 1]!.togri && s[i]!.togri === s[i - 2]!.togri, `${seed} ${i}`).toBe(false);
      }
    }
  });

  it('leaves open questions and questions outside the given set as they are', () => {
    const list = [q(1, { variantlar: ['javob'] }), q(2), q(3)];
    const s = shuffleAnswers(list, 'x', new Set(['Q03']));
    expect(s[0]).toBe(list[0]);
    expect(s[1]).toBe(list[1]);
    expect(s[2]!.variantlar[s[2]!.togri]).toBe('to‘g‘ri');
  });
});
