import { describe, expect, it } from 'vitest';
import { parseChapterList, parseMontageCsv, readCsvRows } from './paket';
import { cleanScriptText } from './skriptMatni';

const header = 'id,bob,tur,davomiylik_s,fayl,narration';

describe('parseMontageCsv', () => {
  it('reads columns in any order with quotes, extras and a byte-order mark', () => {
    const csv =
      '\uFEFF Narration ,ID,tur,davomiylik_s,fayl,bob,extra,sfx,montaj_harakat,caption,boshlanish\r\n' +
      '"He said ""go"",\nthen left",s001,Hero,2.5,video\\S001.mp4,Kirish,x," whoosh, ,boom ",,Boshlanish,0:00\r\n' +
      ',,,,,,,,,,\r\n' +
      'Second,S002,still,1,rasm/S002.png,Kirish,,,zoom-in,,0:02.5\n';
    const r = parseMontageCsv(csv);
    expect(r.xatolar).toEqual([]);
    expect(r.ogohlantirishlar).toEqual([]);
    expect(r.sahnalar).toEqual([
      { id: 'S001', bob: 'Kirish', tur: 'hero', davomiylik: 2500, caption: 'Boshlanish', harakat: '', sfx: ['whoosh', 'boom'], fayl: 'video/S001.mp4', matn: 'He said "go",\nthen left', boshlanish: 0 },
      { id: 'S002', bob: 'Kirish', tur: 'still', davomiylik: 1000, caption: '', harakat: 'zoom-in', sfx: [], fayl: 'rasm/S002.png', matn: 'Second', boshlanish: 2500 },
    ]);
  });

  it.each<[string, string, string[], string[]]>([
    ['a missing column', 'id,bob,tur,davomiylik_s,fayl\nS001,a,still,1,x\n', ["montaj.csv da ustun yo'q: narration"], []],
    ['no rows', `${header}\n`, ["montaj.csv da birorta ham sahna yo'q"], []],
    ['the same id twice in other case', `${header}\ns001,a,still,1,x,n\nS001,a,still,1,x,n\n`, ['S001 ikki marta uchradi'], []],
    ['a bad length', `${header}\nS001,a,still,0,x,n\nS002,a,still,abc,x,n\n`, ["S001: davomiylik noto'g'ri («0»)", "S002: davomiylik noto'g'ri («abc»)"], []],
    ['a bad id', `${header}\nScene-number-one-that-is-long,a,still,1,x,n\nS01,a,still,1,x,n\nS0001,a,still,1,x,n\n`, [], ["Noto'g'ri sahna id'si, qator o'tkazildi: «Scene-number-one-tha»", "Noto'g'ri sahna id'si, qator o'tkazildi: «S01»"]],
    ['start times off the running sum, warned once', `${header},boshlanish\nS001,a,still,2,x,n,0:00\nS002,a,still,2,x,n,0:09\nS003,a,still,2,x,n,1:00:00\n`, [], ["S002: csv dagi vaqt 0:09, davomiyliklar yig'indisi 2.0 s"]],
  ])('%s', (_, csv, xatolar, ogohlantirishlar) => {
    const r = parseMontageCsv(csv);
    expect(r.xatolar).toEqual(xatolar);
    expect(r.ogohlantirishlar).toEqual(ogohlantirishlar);
  });

  it('ends rows at CR alone and keeps an unterminated last row', () => {
    expect(readCsvRows('a,b\rc,"d\re"')).toEqual([['a', 'b'], ['c', 'd\re']]);
  });
});

it('reads chapters of two or three time groups, sorted, ignoring other lines', () => {
  expect(parseChapterList('1:02:03 Oxiri\n# Boblar\n0:00  Kirish \n12:5 Ikkinchi\n3:005 yaroqsiz\n0:30\n')).toEqual([
    { boshlanish: 0, nom: 'Kirish' },
    { boshlanish: 725000, nom: 'Ikkinchi' },
    { boshlanish: 3723000, nom: 'Oxiri' },
  ]);
});

it.each<[string, string, string, string]>([
  ['Markdown headings and rules dropped', '\uFEFF# Skript\r\n\r\n## Kirish\r\nBir.  \r\n---\r\n\r\n\r\n\r\nIkki.\r\n', '01-skript.md', 'Bir.\n\nIkki.'],
  ['fenced blocks under a deep heading', '## Bo\'lim\n### Matn\n```\nAytiladigan gap\n```\nIzoh\n### Yana\n```text\nIkkinchi\n```\n', 'a.md', 'Aytiladigan gap\n\nIkkinchi'],
  ['the part after a text marker', 'meta\n--- TEXT ---\n# kept\nso\'z\n', 'a.md', "# kept\nso'z"],
  ['plain text keeps headings', '# Not a heading here\nline\n', 'a.txt', '# Not a heading here\nline'],
])('cleanScriptText: %s', (_, text, name, expected) => {
  expect(cleanScriptText(text, name)).toBe(expected);
});
