import { describe, expect, it } from 'vitest';
import {
  archiveMatches,
  findQuote,
  issueKey,
  localIssueInstruction,
  localScriptChecks,
  myths,
  sortIssues,
  type LocalIssue,
} from './tekshiruv';

const codes = (script: string, language = 'en') => localScriptChecks(script, language).map((i) => i.kod);
const words = (n: number, w = 'word') => Array.from({ length: n }, (_, i) => `${w}${i}`).join(' ');

describe('letters, directions and empty sections', () => {
  it('Cyrillic is flagged once per section only where the language is not written in it', () => {
    expect(localScriptChecks('## A\n\nThis is a сон and another сон.', 'en')).toEqual([
      { kod: 'kirill', tur: 'til', jiddiy: true, bolim: 'A', iqtibos: 'сон', muammo: '', taklif: '' },
    ]);
    expect(codes('## A\n\nЭто сон.', 'ru')).toEqual([]);
    expect(codes('## A\n\nБу туш.', 'kk')).toEqual([]);
  });

  it('Uzbek words with a plain apostrophe after o or g give one issue with their count', () => {
    expect(localScriptChecks("## A\n\nBu o'z g'oyasi, oʻz emas.", 'uz')).toEqual([
      { kod: 'ogBelgi', tur: 'til', jiddiy: false, bolim: 'A', iqtibos: "o'z", son: 2, muammo: '', taklif: '' },
    ]);
    expect(codes("## A\n\nBu o'z g'oyasi.", 'en')).toEqual([]);
  });

  it.each([
    ['He said [laughs] and left.', '[laughs]'],
    ['Then (music swells) it ends.', '(music swells) it ends.'],
    ['Narrator: hello there.', 'Narrator:'],
    ['  Diktor：salom.', 'Diktor：'],
    ['(Пауза) потом.', '(Пауза) потом.'],
  ])('the stage direction in %j is quoted as %j', (text, quote) => {
    const found = localScriptChecks(`## A\n\n${text}`, 'ru').filter((i) => i.kod === 'izoh');
    expect(found.map((i) => i.iqtibos)).toEqual([quote]);
    expect(found[0].jiddiy).toBe(true);
  });

  it('a headed section without text is empty and serious; no other check runs on it', () => {
    expect(localScriptChecks('## Hook\n\n## A\n\nSalom.', 'en')).toEqual([
      { kod: 'bosh', tur: 'hajm', jiddiy: true, bolim: 'Hook', iqtibos: '', muammo: '', taklif: '' },
    ]);
  });
});

describe('section lengths', () => {
  const script = (sizes: number[]) =>
    ['## Hook\n\n' + words(5), ...sizes.map((n, i) => `## B${i}\n\n${words(n, `b${i}w`)}`), '## Xulosa\n\n' + words(900)].join('\n\n');

  it('sections within 40% of the chapters\' mean pass', () => {
    expect(codes(script([100, 100, 160]))).toEqual([]);
  });
  it('a section far above the mean is long; the others are not short', () => {
    expect(localScriptChecks(script([100, 100, 200]), 'en')).toEqual([
      { kod: 'uzun', tur: 'hajm', jiddiy: false, bolim: 'B2', iqtibos: '', son: 50, muammo: '', taklif: '' },
    ]);
  });
  it('a section far below is short; fewer than three chapters are not compared', () => {
    expect(localScriptChecks(script([100, 100, 40]), 'en').map((i) => [i.kod, i.son])).toEqual([['qisqa', 50]]);
    expect(codes(script([100, 300]))).toEqual([]);
  });
});

describe('repeated sentences', () => {
  const sentence = 'Sleep repairs the tired brain every night.';
  it('the same sentence three times gives one issue where it comes the second time', () => {
    const issues = localScriptChecks(`## A\n\n${sentence} Hi.\n\n## B\n\n${sentence.toUpperCase()}  ${sentence.replace('.', '!')}`, 'en');
    expect(issues).toEqual([{ kod: 'takror', tur: 'takror', jiddiy: false, bolim: 'B', iqtibos: sentence.toUpperCase(), muammo: '', taklif: '' }]);
  });
  it('sentences of fewer than six words may repeat', () => {
    expect(codes('## A\n\nWe sleep every night. We sleep every night.')).toEqual([]);
  });
  it('a long repeated sentence is quoted shortened to 120 characters', () => {
    const long = words(30, 'sentence') + '.';
    const [issue] = localScriptChecks(`## A\n\n${long} ${long}`, 'en');
    expect(issue.iqtibos).toHaveLength(120);
    expect(issue.iqtibos.endsWith('…')).toBe(true);
  });
});

describe('facts', () => {
  it.each([
    ['We only use 10% of our brain.', 'miya10'],
    ['Odamlar miyasining faqat 10 foizini ishlatadi.', 'miya10'],
    ['A new habit forms in 21 days.', 'odat21'],
    ['Only 7% of meaning comes from words.', 'mehrabian'],
    ['55% of it is body language.', 'mehrabian'],
    ['Some people are left-brained.', 'chapOng'],
    ['Find your learning style and you will win.', 'oquvUslubi'],
    ['Visual learners remember pictures.', 'oquvUslubi'],
    ['Our attention span is now shorter than a goldfish.', 'oltinBaliq'],
    ['A goldfish has a memory of three seconds.', 'oltinBaliq'],
    ['Sugar makes kids hyperactive.', 'shakar'],
    ['Einstein famously failed at school in math.', 'eynshteyn'],
    ['Говорят, мы используем 10% мозга.', 'miya10'],
  ])('%j repeats the myth %s', (sentence, id) => {
    const issues = localScriptChecks(`## A\n\n${sentence}`, 'ru');
    expect(issues.map((i) => [i.kod, i.jiddiy, i.iqtibos])).toEqual([['afsona', true, sentence]]);
    expect(localIssueInstruction(issues[0])).toBe(
      `This sentence repeats a well-known myth: "${sentence}". ${myths.find((m) => m.id === id)!.haqiqat} Remove the myth or present it as a myth and give the real finding.`,
    );
  });

  it.each([
    ['As Albert Einstein said, imagination matters.', 'iqtibos'],
    ['Mark Twain once wrote: "Get started."', 'iqtibos'],
    ['Buyuk olim aytganidek, bilim kuchdir.', 'iqtibos'],
    ['A recent study of nurses proved it.', 'manba'],
    ['Scientists have found a link.', 'manba'],
    ['According to experts, it works.', 'manba'],
    ['Harvard looked at this.', 'manba'],
    ['Tadqiqotlar shuni ko‘rsatadi.', 'manba'],
    ['По данным врачей, это так.', 'manba'],
    ['Bilim insanları bunu biliyor.', 'manba'],
    ['It happened in 1969 on the Moon.', 'raqam'],
    ['About 40% of adults snore.', 'raqam'],
    ['There are 8 billion people.', 'raqam'],
    ['He waited 2500 days.', null],
    ['Just a plain sentence.', null],
  ])('%j needs a fact check: %s', (sentence, kod) => {
    expect(codes(`## A\n\n${sentence}`, 'ru')).toEqual(kod ? [kod] : []);
  });

  it('stops at twelve fact issues but still reports myths after them', () => {
    const years = Array.from({ length: 20 }, (_, i) => `It was the year ${1900 + i}.`).join(' ');
    const issues = localScriptChecks(`## A\n\n${years} We use only 10% of the brain.`, 'en');
    expect(issues.filter((i) => i.kod === 'raqam')).toHaveLength(12);
    expect(issues.at(-1)?.kod).toBe('afsona');
  });
});

describe('fix instructions', () => {
  const i = (kod: LocalIssue['kod'], iqtibos = '', son?: number) => localIssueInstruction({ kod, iqtibos, son });
  it.each([
    [i('bosh'), 'The section is empty: write it.'],
    [i('kirill', 'сон'), 'Cyrillic letters "сон" in a script that must not use Cyrillic: write it in the script\'s own alphabet.'],
    [i('ogBelgi', "o'z", 2), 'Some words write oʻ or gʻ with a plain apostrophe (for example "o\'z"): use the ʻ sign (U+02BB).'],
    [i('izoh', '[x]'), 'Stage direction or speaker label "[x]": remove it, the narrator would read it aloud.'],
    [i('uzun', '', 50), 'The section is 50% longer than the other chapters: make it shorter without losing its idea.'],
    [i('qisqa', '', 45), 'The section is 45% shorter than the other chapters: develop its idea a little more.'],
    [i('takror', 'S.'), 'This sentence is repeated elsewhere in the script: "S.". Rephrase it or remove it here.'],
    [i('takror'), 'This sentence is repeated elsewhere in the script:. Rephrase it or remove it here.'],
    [i('raqam', 'In 1969.'), 'Check the number, percentage or year in "In 1969.": keep it only if it is certainly true, otherwise say it more generally.'],
    [
      i('manba', 'A study.'),
      'This sentence cites a study, researchers or an institution: "A study.". Keep it only if that study really exists and says this; otherwise do not mention a study — say it more generally.',
    ],
    [
      i('iqtibos', 'X said.'),
      'This sentence attributes words to a person: "X said.". Keep it only if that person certainly said it; many popular quotes are misattributed — otherwise remove the attribution.',
    ],
    [
      i('afsona', 'Unknown claim.'),
      'This sentence repeats a well-known myth: "Unknown claim.". It is not supported by science. Remove the myth or present it as a myth and give the real finding.',
    ],
  ])('%s', (got, want) => {
    expect(got).toBe(want);
  });
});

describe('issue lists', () => {
  const issue = (bolim: string, jiddiy: boolean, muammo: string) => ({ bolim, jiddiy, muammo, tur: 'mantiq' as const, iqtibos: 'q', taklif: '' });
  it('puts serious issues first, then follows the headings, unknown sections last, otherwise keeps the order', () => {
    const list = [issue('X', false, '1'), issue('B', false, '2'), issue('A', false, '3'), issue('B', true, '4'), issue('A', false, '5')];
    expect(sortIssues(list, ['A', 'B']).map((i) => i.muammo)).toEqual(['4', '3', '5', '2', '1']);
    expect(issueKey(list[0])).toBe('mantiq|X|q');
  });

  it.each([
    ['Bu oʻz uyi.', "bu o'z", [0, 6]],
    ['Salom dunyo', 'dunyo', [6, 11]],
    ['Salom DUNYO', 'dunyo…', [6, 11]],
    ['The cat sat on the mat today', 'the cat sat on the rug', [0, 18]],
    ['The cat sat', 'a cat', null],
    ['text', '  …', null],
  ])('finds %j in the text as %j', (text, quote, range) => {
    expect(findQuote(text, quote)).toEqual(range);
  });
});

describe('the archive', () => {
  it('skips the same project, keeps scores of at least the limit, best and own channel and newest first', () => {
    const e = (id: number, mavzu: string, kanalId: string | null, loyiha = `/p/${id}`) => ({ id, mavzu, sarlavha: '', kanalId, loyiha });
    const archive = [e(1, 'Why do we dream', 'k1'), e(2, 'Why we dream', 'k2'), e(3, 'Why do we dream', 'k2'), e(4, 'Cats', 'k1'), e(5, 'why do we dream', 'k1', 'C:\\P\\Men\\')];
    const got = archiveMatches(archive, { mavzu: 'Why do we dream?', sarlavha: '', kanalId: 'k1', loyiha: 'c:/p/men' });
    expect(got.map((m) => [m.yozuv.id, m.foiz, m.shuKanal])).toEqual([
      [1, 100, true],
      [3, 100, false],
      [2, 100, false],
    ]);
    expect(archiveMatches(archive, { mavzu: 'Why do we dream?', sarlavha: '', kanalId: null, loyiha: '' }, { son: 1 })).toHaveLength(1);
  });
});
