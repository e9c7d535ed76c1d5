import { describe, expect, it } from 'vitest';
import { buildSubtitleLines, type PlacedWord } from './satrlar';

/** Words spoken one after another, each `qadam` ms apart, in one continuous speech piece. */
function speech(matn: string, qadam = 300, bolakOxiri?: number): PlacedWord[] {
  const sozlar = matn.split(' ');
  const oxir = bolakOxiri ?? sozlar.length * qadam;
  return sozlar.map((soz, i) => ({ soz, boshlanish: i * qadam, bolakOxiri: oxir }));
}

const texts = (w: PlacedWord[], u: 'qisqa' | 'orta' | 'uzun', n: '16:9' | '9:16') => buildSubtitleLines(w, u, n).map((s) => s.matn);

describe('subtitle line breaks', () => {
  it.each([
    ['a sentence end closes the line', speech('Salom dunyo. Bu test.'), 'orta', '16:9', ['Salom dunyo.', 'Bu test.']],
    ['six words fill an orta line at 16:9', speech('bir ikki uch tort besh olti yetti'), 'orta', '16:9', ['bir ikki uch tort besh olti', 'yetti']],
    ['four words at 9:16', speech('bir ikki uch tort besh'), 'orta', '9:16', ['bir ikki uch tort', 'besh']],
    ['qisqa 16:9 stops at 22 letters', speech('aaaaaaaa bbbbbbbb cccccc'), 'qisqa', '16:9', ['aaaaaaaa bbbbbbbb', 'cccccc']],
    ['a clause end closes a line at half its letters', speech('birinchi ikkinchi uchinchi, tort besh'), 'orta', '16:9', ['birinchi ikkinchi uchinchi,', 'tort besh']],
    ['a clause end early in a line does not', speech('ha, mayli endi'), 'orta', '16:9', ['ha, mayli endi']],
  ] as const)('%s', (_, sozlar, uzunlik, nisbat, kutilgan) => {
    expect(texts([...sozlar], uzunlik, nisbat)).toEqual(kutilgan);
  });

  it('a word 350 ms after the end of the speech piece holding the previous word starts a new line', () => {
    const w: PlacedWord[] = [
      { soz: 'bir', boshlanish: 0, bolakOxiri: 400 },
      { soz: 'ikki', boshlanish: 200, bolakOxiri: 400 },
      { soz: 'uch', boshlanish: 750, bolakOxiri: 1500 },
    ];
    expect(texts(w, 'orta', '16:9')).toEqual(['bir ikki', 'uch']);
  });

  it('at uzun 16:9 a line breaks before the first word 6000 ms after its first word', () => {
    const w = speech('a b c d e f g h i j', 700);
    // Word 9 starts at 6300 ms.
    expect(texts(w, 'uzun', '16:9')).toEqual(['a b c d e f g h i', 'j']);
  });

  it('a sentence-ending word may stretch a line to 1.25 times its letters, except the very last word', () => {
    // 16:9 qisqa: 3 words, 22 letters. "aaaaaaa bbbbbbb " is 16 letters; a 9-letter word gives 25 <= 27.5.
    expect(texts(speech('aaaaaaa bbbbbbb ccccccccc. dd'), 'qisqa', '16:9')).toEqual(['aaaaaaa bbbbbbb ccccccccc.', 'dd']);
    expect(texts(speech('aaaaaaa bbbbbbb ccccccccc.'), 'qisqa', '16:9')).toEqual(['aaaaaaa bbbbbbb', 'ccccccccc.']);
    expect(texts(speech('aaaaaaa bbbbbbb cccccccccccc. dd'), 'qisqa', '16:9')).toEqual(['aaaaaaa bbbbbbb', 'cccccccccccc.', 'dd']);
  });
});

describe('subtitle line timing', () => {
  it('a line shows from its first word to the speech end plus the tail, with word offsets', () => {
    const [s] = buildSubtitleLines(speech('bir ikki uch', 300, 1000), 'orta', '16:9');
    expect(s).toEqual({ boshlanish: 0, davomiylik: 1200, matn: 'bir ikki uch', sozVaqt: [0, 300, 600] });
  });

  it('a line ends where the next begins when the gap would be under 500 ms, and never past its voice clip', () => {
    const w: PlacedWord[] = [
      { soz: 'Bir.', boshlanish: 0, bolakOxiri: 800 },
      { soz: 'Ikki.', boshlanish: 1300, bolakOxiri: 2500, klipOxiri: 2000 },
    ];
    expect(buildSubtitleLines(w, 'orta', '16:9').map((s) => [s.boshlanish, s.davomiylik])).toEqual([[0, 1300], [1300, 700]]);
  });

  it('a line shorter than 300 ms is merged into the next', () => {
    const w: PlacedWord[] = [
      { soz: 'Ha.', boshlanish: 0, bolakOxiri: 100, klipOxiri: 250 },
      { soz: 'Keyin', boshlanish: 2000, bolakOxiri: 3000 },
    ];
    expect(buildSubtitleLines(w, 'orta', '16:9')).toEqual([{ boshlanish: 0, davomiylik: 3000, matn: 'Ha. Keyin', sozVaqt: [0, 2000] }]);
  });
});
