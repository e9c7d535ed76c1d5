import { describe, expect, it } from 'vitest';
import {
  emptyScriptWork,
  newScriptWork,
  planFingerprint,
  readCameraMove,
  readScriptWork,
  scriptWorkDoc,
  sourcesMarkdown,
  textFingerprint,
  type ScriptWork,
} from './ish';

const read = (value: unknown) => readScriptWork(value).ish as ScriptWork;

describe('reading the stored work', () => {
  it('shows a newer program\'s document as newer and reads a non-numeric version as current', () => {
    expect(readScriptWork({ versiya: 3.5, mavzu: 'x' })).toEqual({ ish: null, yangiroq: true });
    expect(readScriptWork({ versiya: 4 })).toEqual({ ish: null, yangiroq: true });
    expect(readScriptWork({ versiya: '9', mavzu: ' Uyqu ' }).ish?.mavzu).toBe('Uyqu');
    expect(readScriptWork({ versiya: 2 }).yangiroq).toBe(false);
    for (const bad of [null, 'matn', 7, [1, 2]]) expect(readScriptWork(bad)).toEqual({ ish: null, yangiroq: false });
  });

  it('turns damaged fields into defaults and never fails', () => {
    const w = read({
      versiya: 3,
      mavzu: 12,
      sozlama: { til: 'xx', davomiylik: 99.6, xizmat: 'bard', qidiruv: 'ha', muharrirAvto: 0, madaniyat: 'mars' },
      goyalar: [{ sarlavha: '  ' }, { sarlavha: 'A', nega: 5 }, 'x'],
      reja: 'plan',
      skript: ['x'],
      kesildi: 'true',
      manbalar: { goyalar: [{ url: 'ftp://a' }, { url: ' HTTPS://a.uz ', nom: 'A' }, { url: 'HTTPS://a.uz', nom: 'B' }], reja: 'x' },
      buzuq: { qadam: 'oyla', bob: 40.2, javob: 5, muammo: { kod: 'nimadir' } },
      sahnalar: [null, 3, { sarlavha: ' H ', izi: ' t ', sahnalar: [{ tur: 'HERO', matn: ' a ' }, 'x'] }],
      tekshiruv: { iz: '  ' },
      yashirin: ['a', 'a', '', 5, 'b'],
      qahramonlar: [{ rol: 'B', personajId: 'b' }, { rol: 'C', personajId: 'c' }, { rol: 'MAIN', personajId: ' m ' }, { rol: 'B', personajId: 'b2' }, { rol: 'A' }],
    });
    expect(w.mavzu).toBe('');
    expect(w.sozlama).toEqual({
      shablon: '', til: 'en', davomiylik: 20, xizmat: 'qolda', model: '', qidiruv: true, muharrirModel: '', muharrirAvto: true, madaniyat: 'avto',
    });
    expect(w.goyalar).toEqual([{ sarlavha: 'A', nega: '', burchak: '' }]);
    expect(w.reja).toBeNull();
    expect(w.skript).toBe('');
    expect(w.kesildi).toBe(false);
    expect(w.manbalar).toEqual({ goyalar: [{ url: 'HTTPS://a.uz', nom: 'A' }], reja: [], skript: [] });
    expect(w.buzuq).toEqual({ qadam: 'skript', bob: 32, javob: '', muammo: { kod: 'json' } });
    expect(w.sahnalar).toHaveLength(3);
    expect(w.sahnalar[0]).toBeNull();
    expect(w.sahnalar[1]).toBeNull();
    expect(w.sahnalar[2]).toMatchObject({ sarlavha: 'H', izi: ' t ', tuzatildi: false });
    expect(w.sahnalar[2]?.sahnalar).toEqual([expect.objectContaining({ matn: 'a', tur: 'still', main: true, montaj: 'slow push-in' })]);
    expect(w.tekshiruv).toBeNull();
    expect(w.yashirin).toEqual(['a', 'b']);
    expect(w.qahramonlar).toEqual([
      { rol: 'MAIN', personajId: 'm', ism: '' },
      { rol: 'B', personajId: 'b', ism: '' },
    ]);
  });

  it('keeps the script untrimmed and cuts texts and lists at their limits', () => {
    const w = read({
      skript: '  ## Hook\n\nmatn  ',
      mavzu: 'x'.repeat(600),
      goyalar: Array.from({ length: 12 }, (_, i) => ({ sarlavha: `G${i}` })),
      sahnalar: Array.from({ length: 70 }, () => null),
      prevyular: [{ scene: 'a' }, { scene: 'b', main: false }, {}, {}],
    });
    expect(w.skript).toBe('  ## Hook\n\nmatn  ');
    expect(w.mavzu).toHaveLength(500);
    expect(w.goyalar).toHaveLength(10);
    expect(w.sahnalar).toHaveLength(60);
    expect(w.prevyular.map((p) => p.main)).toEqual([true, false, true]);
  });

  it('keeps five titles and clamps the chosen one; reads genders and ages in several words', () => {
    const w = read({
      reja: {
        sarlavhalar: ['1', '2', ' ', '3', '4', '5', '6'],
        tanlangan: 9,
        personajlar: [
          { ism: 'Ali', jins: 'Male', yosh: 'elderly' },
          { ism: 'Vali', jins: 'robot', yosh: 'CHILD' },
          { tasvir: 'no name' },
          { ism: 'Gul', jins: 'woman' },
          { ism: 'Ortiqcha' },
        ],
      },
    });
    expect(w.reja?.sarlavhalar).toEqual(['1', '2', '3', '4', '5']);
    expect(w.reja?.tanlangan).toBe(4);
    expect(w.reja?.personajlar).toEqual([
      { ism: 'Ali', tasvir: '', jins: 'erkak', yosh: 'keksa' },
      { ism: 'Vali', tasvir: '', yosh: 'bola' },
      { ism: 'Gul', tasvir: '', jins: 'ayol' },
    ]);
  });

  it.each([
    [['A', 'MAIN', 'C', 'B'], { main: true, qahramonlar: ['MAIN', 'A'] }],
    [['MAIN'], { main: true }],
    [[], { main: false }],
    [['B'], { main: false, qahramonlar: ['B'] }],
  ])('a scene with the roles %j keeps %j', (roles, kept) => {
    const scene = read({ sahnalar: [{ sahnalar: [{ qahramonlar: roles, main: true }] }] }).sahnalar[0]!.sahnalar[0];
    expect({ main: scene.main, ...(scene.qahramonlar ? { qahramonlar: scene.qahramonlar } : {}) }).toEqual(kept);
  });

  it.each([
    ['PAN LEFT→RIGHT (follow the ball)', 'pan left→right'],
    ['pan right->left', 'pan right→left'],
    ['Pan Left-&gt;Right', 'pan left→right'],
    ['Hold (punchline)', 'hold (punchline)'],
    ['push-in', 'push-in + shake on impact'],
    ['zoom', 'slow push-in'],
    [7, 'slow push-in'],
  ])('the camera move %j reads as %j', (value, move) => {
    expect(readCameraMove(value)).toBe(move);
  });

  it('keeps a report only with a fingerprint, its score clamped and fact issues marked', () => {
    const w = read({
      tekshiruv: {
        iz: ' 5:abc ',
        baho: 12.4,
        kamchiliklar: [{ muammo: 'x', tur: 'fakt', fakt: true, jiddiy: 'yes' }, { tur: 'til' }],
      },
    });
    expect(w.tekshiruv).toEqual({
      iz: '5:abc',
      baho: 10,
      xulosa: '',
      kamchiliklar: [{ bolim: '', tur: 'fakt', jiddiy: false, iqtibos: '', muammo: 'x', taklif: '', fakt: true }],
    });
    expect(read({ tekshiruv: { iz: 'x', baho: 'a', faktXulosa: '' } }).tekshiruv).toMatchObject({ baho: null, faktXulosa: '' });
  });

  it('reads every answer problem with its own fields and anything else as a JSON problem', () => {
    const problem = (muammo: unknown) => read({ buzuq: { muammo } }).buzuq?.muammo;
    expect(problem({ kod: 'son', bor: 1200, kerak: 4.4 })).toEqual({ kod: 'son', bor: 999, kerak: 4 });
    expect(problem({ kod: 'tartib', sarlavha: ' Bob ' })).toEqual({ kod: 'tartib', sarlavha: 'Bob' });
    expect(problem({ kod: 'matn', foiz: -3 })).toEqual({ kod: 'matn', foiz: 0 });
    expect(problem({ kod: 'sahnaYoq', foiz: 3 })).toEqual({ kod: 'sahnaYoq' });
    expect(problem('bosh')).toEqual({ kod: 'json' });
  });

  it('reads its own stored form back unchanged', () => {
    const w = read({
      mavzu: 'Uyqu',
      reja: { sarlavhalar: ['T'], hook: 'H', boblar: [{ nom: 'A', goya: 'g', joy: '' }] },
      skript: '## Hook\n\nSalom',
      tekshiruv: { iz: textFingerprint('## Hook\n\nSalom'), baho: 7, kamchiliklar: [] },
    });
    expect(read(JSON.parse(JSON.stringify(scriptWorkDoc(w))))).toEqual(w);
    expect(scriptWorkDoc(w).versiya).toBe(3);
  });
});

describe('new works', () => {
  it('takes the template, language and service; a service without web search or no service asks none', () => {
    const w = newScriptWork({ shablon: { id: 'o-1', davomiylik: 7 }, til: 'ru', xizmat: 'gemini', madaniyat: 'ru' });
    expect(w.sozlama).toMatchObject({ shablon: 'o-1', til: 'ru', davomiylik: 7, xizmat: 'gemini', qidiruv: true, madaniyat: 'ru' });
    expect(newScriptWork({ xizmat: 'boshqa' }).sozlama).toMatchObject({ qidiruv: false, til: 'en', davomiylik: 10, madaniyat: 'avto' });
    expect(newScriptWork({ xizmat: null }).sozlama).toMatchObject({ xizmat: 'qolda', qidiruv: false });
    expect(emptyScriptWork({ til: 'uz' }).sozlama.til).toBe('uz');
  });
});

describe('the sources text', () => {
  const headings = { goyalar: "G'oyalar", reja: 'Reja', skript: 'Skript', manbalar: 'Manbalar' };
  it('lists each address once under the first stage that found it, names without brackets', () => {
    const w = emptyScriptWork();
    w.mavzu = 'Uyqu';
    w.manbalar = {
      goyalar: [],
      reja: [{ url: 'https://a.uz', nom: '[A] b' }, { url: 'https://b.uz', nom: '' }],
      skript: [{ url: 'https://a.uz', nom: 'A' }, { url: 'http://c.uz', nom: 'C' }],
    };
    expect(sourcesMarkdown(w, headings)).toBe(
      '# Uyqu\n\n## Reja\n\n- [A b](https://a.uz)\n- [https://b.uz](https://b.uz)\n\n## Skript\n\n- [C](http://c.uz)\n',
    );
  });
  it('is empty without sources and titled "Manbalar" without a topic', () => {
    const w = emptyScriptWork();
    expect(sourcesMarkdown(w, headings)).toBe('');
    w.manbalar.goyalar = [{ url: 'https://a.uz', nom: 'A' }];
    expect(sourcesMarkdown(w, headings)).toBe("# Manbalar\n\n## G'oyalar\n\n- [A](https://a.uz)\n");
  });
});

describe('fingerprints', () => {
  it('the plan fingerprint adds the story only when there is one, and a place only when set', () => {
    const plan = read({ reja: { sarlavhalar: ['A', 'B'], tanlangan: 1, hook: 'h', boblar: [{ nom: 'n', goya: 'g' }, { nom: 'm', goya: 'i', joy: 'uy' }] } }).reja;
    expect(planFingerprint(plan)).toBe('["B","h","",[["n","g"],["m","i","uy"]],"",""]');
    expect(planFingerprint({ ...plan!, burilish: 't' })).toBe('["B","h","",[["n","g"],["m","i","uy"]],"","",[],[],"t"]');
    expect(planFingerprint(null)).toBe('');
  });
  it('the text fingerprint ignores line-end style and surrounding white space', () => {
    expect(textFingerprint('a\r\nb ')).toBe(textFingerprint('\na\nb'));
    expect(textFingerprint('')).toBe('0:45h');
    expect(textFingerprint('ab')).not.toBe(textFingerprint('ba'));
  });
});
