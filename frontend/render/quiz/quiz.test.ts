import { describe, expect, it } from 'vitest';
import type { ElementGirdisi } from '../elementTurlari';
import { elementCatalogue } from '../katalog';
import { timerState } from '../elementlar/shakl/quiz-taymer';
import { layoutQuestionCard } from '../elementlar/yozuv/quiz-savol';
import { groupShortsWords, spanIndexAt, wordSpansByWeight } from '../elementlar/yozuv/quiz-subtitr';
import { parseStarredWords, quizCardLayout, quizIntroLook, quizRevealState } from './intro';
import { quizFontFor, quizThemeOf } from './mavzular';
import {
  chunkAtTime,
  decodeChunkTimes,
  decodeOptionSpans,
  encodeOptionSpans,
  formatQuestionCard,
  optionHighlight,
  parseQuestionCard,
  quizSubtitleBox,
  wrapTextLines,
} from './yordamchi';

/** Every character measures 10 px. */
const olchagich = () => ({ font: '', measureText: (s: string) => ({ width: s.length * 10 }) });

const girdi = (matn: string, sozlama: Record<string, string | number> = {}, W = 1920, H = 1080, vaqt?: number, davomiylik = 8000): ElementGirdisi => ({
  matn, eni: W, boyi: H, ulush: 0, faol: null, vaqt, rang: null, sozlama, davomiylik,
});

describe('quiz themes', () => {
  it('reads an unknown or missing theme as klassik', () => {
    expect(quizThemeOf({ quizMavzu: 'yoq' }).id).toBe('klassik');
    expect(quizThemeOf(undefined).id).toBe('klassik');
    expect(quizThemeOf({ quizMavzu: 'neon' }).panelChet).toBe('#ff2bd6');
  });

  it('builds canvas fonts within the font’s weights, with the fallback list', () => {
    expect(quizFontFor('oswald').font(900, 20.4)).toBe("700 20px UslubOswald, Arial, 'Nirmala UI', sans-serif");
    expect(quizFontFor('garamond').font(300, 0.2)).toBe("italic 400 1px UslubGaramond, Arial, 'Nirmala UI', sans-serif");
    expect(quizFontFor(null).font(900, 12)).toBe("900 12px Arial, 'Nirmala UI', sans-serif");
  });
});

describe('the question card text', () => {
  it('writes options as lettered lines, or the answer line for an open question', () => {
    expect(formatQuestionCard('Savol?', ['Bir', 'Ikki'], 'Bir')).toBe('Savol?\nA) Bir\nB) Ikki');
    expect(formatQuestionCard('Savol?', ['Bir'], 'Bir')).toBe('Savol?\n= Bir');
    expect(formatQuestionCard('Savol?', [], '')).toBe('Savol?');
  });

  it('reads option lines with ")", ":" or "." in either case, at most four, and the "=" answer', () => {
    const c = parseQuestionCard('Birinchi qator\r\nikkinchi qator\na) Bir\nB: Ikki\nc. Uch\nD) To‘rt\nA) Beshinchi\nE) Olti\n  = javob ');
    expect(c).toEqual({ savol: 'Birinchi qator\nikkinchi qator', variantlar: ['Bir', 'Ikki', 'Uch', 'To‘rt'], javob: 'javob' });
  });

  it('cuts wrapped text to the line limit with an ellipsis that fits', () => {
    const lines = wrapTextLines(olchagich(), 'aaaa bbbb cccc dddd eeee', 50, 3);
    expect(lines).toEqual(['aaaa', 'bbbb', 'cccc…']);
    expect(wrapTextLines(olchagich(), 'aaaa bbbb cccccc dddd eeee', 50, 3)[2]).toBe('cccc…');
    expect(wrapTextLines(olchagich(), 'bir ikki\n\nuch', 1000)).toEqual(['bir ikki', 'uch']);
  });
});

describe('spans and chunk times', () => {
  it.each([
    [940, 0.5],
    [880, 0],
    [1500, 1],
    [2125, 0.5],
    [2300, 0],
  ])('a highlight of [1000, 2000] at %s ms is %s', (t, h) => {
    expect(optionHighlight(t, [1000, 2000])).toBeCloseTo(h, 10);
  });

  it('decodes at most four valid rising option spans and any number of chunk times', () => {
    expect(decodeOptionSpans('0-500,600-900,x,950-940,1000-1200,1300-1400,1500-1600')).toEqual([[0, 500], [600, 900], [1000, 1200], [1300, 1400]]);
    expect(decodeOptionSpans(encodeOptionSpans([[10.4, 99.6]]))).toEqual([[10, 100]]);
    expect(decodeChunkTimes('0-1,1-2,2-3,3-4,4-5')).toHaveLength(5);
    expect(chunkAtTime([[0, 1000], [1000, 2000]], 1050)).toEqual({ indeks: 1, paydo: 0.5 });
    expect(chunkAtTime([[0, 1000]], 1000)).toEqual({ indeks: null, paydo: 0 });
    expect(chunkAtTime([[0, 1000]], undefined)).toEqual({ indeks: 0, paydo: 1 });
  });

  it('groups shorts words by three and 18 characters, timed by reading weight', () => {
    expect(groupShortsWords('bir ikki uch tort besh olti yetti')).toEqual(['bir ikki uch', 'tort besh olti', 'yetti']);
    expect(groupShortsWords('juda-uzun-sozlardan biri')).toEqual(['juda-uzun-sozlardan', 'biri']);
    const spans = wordSpansByWeight('ab. c', [0, 1200]);
    // Weights: a, b and the full stop (1 + 1 + 8) plus 1; c plus 1.
    expect(spans).toEqual([[0, 1015], [1015, 1200]]);
    expect(spanIndexAt(spans, 1014)).toBe(0);
    expect(spanIndexAt(spans, 5000)).toBe(1);
    expect(spanIndexAt(spans, undefined)).toBe(1);
  });
});

describe('quiz timer', () => {
  it.each([
    [0, 10, false],
    [7100, 3, false],
    [8100, 2, true],
    [10000, 0, false],
  ])('at %s ms of a 10 s clip shows %s (danger %s)', (vaqt, son, xavf) => {
    const s = timerState(vaqt, 10000);
    expect(s.son).toBe(son);
    expect(s.xavf).toBe(xavf);
  });

  it('has a box for every look and is sized by the olcham slider', () => {
    const t = elementCatalogue.shakl.get('quiz-taymer')!;
    const q = (korinish: string, olcham = 1) => t.quti(olchagich(), girdi('', { korinish, olcham }));
    expect(q('halqa').eni).toBeCloseTo(2.36 * 0.075 * 1080, 6);
    expect(q('halqa', 2).eni).toBeCloseTo(2 * q('halqa').eni, 6);
    expect(q('chiziq').eni).toBeCloseTo(0.5 * 1920 + 5.2 * 0.03 * 1080, 6);
    expect(q('qum').boyi).toBeCloseTo(2.95 * 0.075 * 1080, 6);
  });
});

describe('quiz question card layout', () => {
  const long = Array.from({ length: 40 }, () => 'uzunso‘z').join(' ');
  const card = `${long}\nA) Bir\nB) Ikki\nC) Uch\nD) To‘rt`;

  it('lays a long portrait card out smaller so that it ends above the subtitle band', () => {
    const W = 1080;
    const H = 1100;
    const with_ = layoutQuestionCard(olchagich(), girdi(card, { subtitr: 1 }, W, H));
    const without = layoutQuestionCard(olchagich(), girdi(card, {}, W, H));
    const band = quizSubtitleBox(W, H);
    expect(with_.panel.y + with_.panel.boyi).toBeCloseTo(band.kartaPast, 6);
    expect(with_.o).toBeLessThan(without.o);
    expect(with_.o).toBeGreaterThanOrEqual(0.04 * 0.95 * W * 0.55 - 1e-9);
    expect(without.panel.y + without.panel.boyi).toBeCloseTo(0.95 * H, 6);
  });

  it('takes a card with one answer line as an open question', () => {
    const l = layoutQuestionCard(olchagich(), girdi('Bu nima?\n= Bulut', {}));
    expect(l.ochiq).toBe(true);
    expect(l.javob?.satrlar).toEqual(['Bulut']);
    expect(l.variantlar).toEqual([]);
    // Landscape cards stand at the right, 0.41 W wide.
    expect(l.panel.x).toBeCloseTo(0.56 * 1920, 6);
  });

  it('puts two option columns in the bottom layout', () => {
    const l = layoutQuestionCard(olchagich(), girdi('S?\nA) a\nB) b\nC) c\nD) d', { joylashuv: 'past' }));
    expect(l.variantlar[0]!.y).toBe(l.variantlar[1]!.y);
    expect(l.variantlar[2]!.y).toBeGreaterThan(l.variantlar[0]!.y);
  });
});

describe('intro helpers', () => {
  it('reads starred words, joining punctuation and emphasising the longest word when none is starred', () => {
    expect(parseStarredWords('Siz *buni bilasizmi* ?')).toEqual([
      { soz: 'Siz', urgu: false }, { soz: 'buni', urgu: true }, { soz: 'bilasizmi', urgu: true }, { soz: '?', urgu: false },
    ]);
    expect(parseStarredWords('*Koinot*!')).toEqual([{ soz: 'Koinot!', urgu: true }]);
    expect(parseStarredWords('Eng qiziqarli savollar')).toEqual([
      { soz: 'Eng', urgu: false }, { soz: 'qiziqarli', urgu: true }, { soz: 'savollar', urgu: false },
    ]);
  });

  it('keeps the seeded look and card places stable, cards in a row at 0.72 H', () => {
    expect(quizIntroLook('abc')).toEqual(quizIntroLook('abc'));
    const cards = quizCardLayout(3, 's', 1920, 1080);
    expect(cards).toHaveLength(3);
    expect(cards[0]!.eni).toBeCloseTo(0.28, 10);
    for (const c of cards) expect(Math.abs(c.cy - 0.72)).toBeLessThanOrEqual(0.012 + 1e-9);
    expect(Math.sign(cards[0]!.burilish)).toBe(-Math.sign(cards[1]!.burilish));
    expect(quizCardLayout(9, 's', 1080, 1920)).toHaveLength(4);
  });

  it('reveals card i after 900 + 170 i ms: growing over 220 ms, then the cover fades over 260 ms', () => {
    expect(quizRevealState(1, 1000)).toEqual({ osish: 0, qopqoq: 1 });
    expect(quizRevealState(1, 1180).osish).toBeCloseTo(0.5, 10);
    expect(quizRevealState(1, 1420)).toEqual({ osish: 1, qopqoq: 0.5 });
    expect(quizRevealState(0, undefined)).toEqual({ osish: 1, qopqoq: 0 });
  });
});
