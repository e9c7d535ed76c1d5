import { describe, expect, it } from 'vitest';
import { newQuizDoc } from './hujjat';
import { historyForPrompt, parseQuizHistory, updateQuizHistory } from './tarix';
import { questionFingerprint, quizLocalChecks, quizProblems, seriousProblemIds, uncheckedQuestions } from './tekshiruv';
import type { QuizDoc, QuizQuestion } from './turlar';

const q = (id: string, savol: string, variantlar: string[], over: Partial<QuizQuestion> = {}): QuizQuestion => ({
  id, savol, variantlar, togri: 0, izoh: '', rasm: '', ...over,
});

const codes = (questions: QuizQuestion[], tur = 'bilim', til = 'uz', history: { savol: string }[] = []) =>
  quizLocalChecks(questions, til, tur, history).map((p) => `${p.id}:${p.kod}${p.iqtibos ? `(${p.iqtibos})` : ''}`);

describe('local checks', () => {
  it.each<[string, QuizQuestion[], string, string, string[]]>([
    ['an empty option', [q('Q01', 'Poytaxt?', ['Toshkent', ' ', 'Buxoro', 'Xiva'])], 'bilim', 'uz', ['Q01:bosh']],
    ['options equal after normalising', [q('Q01', 'Qaysi?', ["O'zbek", 'Ozbek!', 'Qozoq', 'Tojik'])], 'bilim', 'uz', ['Q01:variantTakror(Ozbek!)']],
    ['an all-of-the-above option', [q('Q01', 'Qaysi?', ['Olma', 'Nok', 'Hech biri', 'Uzum'])], 'bilim', 'uz', ['Q01:hammasi']],
    ['"Hammasi" as the answer of an open question', [q('Q01', 'Nima qoldi?', ['Hammasi'])], 'topishmoq', 'uz', []],
    ['a long correct answer', [q('Q01', 'Qaysi?', ['Juda uzun va batafsil javob matni', 'Qisqa', 'Ikki', 'Uch'])], 'bilim', 'uz', ['Q01:uzunlik']],
    ['a long correct answer in a detective quiz', [q('Q01', 'Kim?', ['Juda uzun va batafsil javob matni', 'Qisqa', 'Ikki', 'Uch'])], 'detektiv', 'uz', []],
    ['the answer inside the question', [q('Q01', 'Qaysi shahar Samarqand deb ataladi?', ['Samarqand', 'Buxoro', 'Xiva', 'Termiz'])], 'bilim', 'uz', ['Q01:javobSavolda']],
    ['an unknown flag code', [q('Q01', 'Qaysi davlat?', ['A', 'B'], { bayroq: 'xx' })], 'bilim', 'uz', ['Q01:bayroqKod(xx)']],
    ['a flag quiz without a code', [q('Q01', 'Qaysi davlat?', ['Fransiya', 'Italiya'])], 'bayroq', 'uz', ['Q01:bayroqYoq']],
    ['an exact picture asked for', [q('Q01', 'Qaysi davlat?', ['Fransiya', 'Italiya'], { rasm: 'A map of Europe' })], 'bilim', 'uz', ['Q01:rasmAniq']],
    ['a flag question may describe its flag', [q('Q01', 'Qaysi davlat?', ['Fransiya', 'Italiya'], { bayroq: 'fr', rasm: 'A flag' })], 'bilim', 'uz', []],
    ['Cyrillic in a Latin-script quiz', [q('Q01', 'Qaysi?', ['Олма', 'Nok'])], 'bilim', 'uz', ['Q01:kirill(Олма)']],
    ['Cyrillic in a Russian quiz', [q('Q01', 'Какой?', ['Яблоко', 'Груша'])], 'bilim', 'ru', []],
  ])('%s', (_, questions, tur, til, expected) => {
    expect(codes(questions, tur, til)).toEqual(expected);
  });

  it('finds repeated topics and repeated answers against earlier questions and the channel history', () => {
    const list = [
      q('Q01', 'Quyosh tizimidagi eng katta sayyora qaysi?', ['Yupiter', 'Mars']),
      q('Q02', 'Quyosh tizimidagi eng katta sayyora qaysi bo‘ladi?', ['Yupiter', 'Saturn']),
      q('Q03', 'Gaz gigantlardan biri?', ['Yupiter', 'Yer']),
      q('Q04', 'Necha oy bor?', ['12', '10']),
      q('Q05', 'Yilda nechta oy?', ['12', '13']),
    ];
    const found = codes(list, 'bilim', 'uz', [{ savol: 'Qaysi hayvon eng tez yuguradi quruqlikda?' }]);
    expect(found).toEqual(['Q02:takror(Q01)', 'Q03:javobTakror(Q01)']);
    const hist = codes([q('Q01', 'Quruqlikda eng tez yuguradi qaysi hayvon?', ['Gepard', 'Sher'])], 'bilim', 'uz', [
      { savol: 'Qaysi hayvon eng tez yuguradi quruqlikda?' },
    ]);
    expect(hist).toEqual(['Q01:tarix(Qaysi hayvon eng tez yuguradi quruqlikda?)']);
  });
});

describe('problems that still apply', () => {
  const base = (): QuizDoc => ({
    ...newQuizDoc({ tur: 'bilim' }),
    savollar: [q('Q01', 'Bir?', ['a1', 'b1']), q('Q02', 'Ikki?', ['a2', 'b2'])],
  });

  it('counts a stored AI problem only while its question is unchanged', () => {
    const d = base();
    const problem = { id: 'Q01', kod: 'fakt', jiddiy: true, ai: true, muammo: 'Xato', taklif: '', iqtibos: '' };
    d.tekshiruv = { izlar: { Q01: questionFingerprint(d.savollar[0]!) }, xulosa: '', kamchiliklar: [problem], sana: '' };
    expect(seriousProblemIds(quizProblems(d))).toEqual(new Set(['Q01']));
    expect(uncheckedQuestions(d).map((s) => s.id)).toEqual(['Q02']);
    const changed = { ...d, savollar: [{ ...d.savollar[0]!, izoh: 'yangi izoh' }, d.savollar[1]!] };
    expect(quizProblems(changed)).toEqual([]);
    expect(uncheckedQuestions(changed).map((s) => s.id)).toEqual(['Q01', 'Q02']);
  });

  it('fingerprints ignore the order of the wrong answers but not which one is correct', () => {
    const a = q('Q01', 'S?', ['t', 'x', 'y']);
    expect(questionFingerprint({ ...a, variantlar: ['y', 't', 'x'], togri: 1 })).toBe(questionFingerprint(a));
    expect(questionFingerprint({ ...a, togri: 1 })).not.toBe(questionFingerprint(a));
    expect(questionFingerprint({ ...a, bayroq: 'uz' })).not.toBe(questionFingerprint(a));
  });
});

describe('question history', () => {
  const entries = parseQuizHistory([
    { kanalId: 'k1', savol: 'Eski?', javob: 'ha', loyiha: 'C:\\Loyihalar\\Quiz1\\', sana: '2026-01-01' },
    { kanalId: 'k1', savol: 'Bu loyiha?', javob: 'yo‘q', loyiha: '/home/u/Quiz2', sana: '2026-02-01' },
    { kanalId: 'k2', savol: 'Boshqa kanal?', javob: '', loyiha: '/x', sana: '' },
    { kanalId: 'k1', savol: '   ', javob: 'bo‘sh', loyiha: '/y', sana: '' },
    'buzuq',
  ]);

  it('drops entries without a question and gives the prompt only the channel’s other projects', () => {
    expect(entries).toHaveLength(3);
    expect(historyForPrompt(entries, 'k1', '/HOME/u/Quiz2/')).toEqual([{ savol: 'Eski?', javob: 'ha' }]);
    expect(historyForPrompt(entries, 'k2', '/home/u/Quiz2')).toEqual([{ savol: 'Boshqa kanal?' }]);
  });

  it('replaces this project’s entries with the approved questions', () => {
    const next = updateQuizHistory(entries, 'k1', '/home/u/Quiz2', [q('Q01', 'Yangi?', ['b', 'a'], { togri: 1 })], '2026-12-14');
    expect(next.map((e) => [e.savol, e.javob])).toEqual([
      ['Eski?', 'ha'],
      ['Boshqa kanal?', ''],
      ['Yangi?', 'a'],
    ]);
    const full = updateQuizHistory([], null, '/p', Array.from({ length: 2100 }, (_, i) => q(`Q${i}`, `S${i}?`, ['a'])), '');
    expect(full).toHaveLength(2000);
    expect(full[0]!.savol).toBe('S100?');
  });
});
