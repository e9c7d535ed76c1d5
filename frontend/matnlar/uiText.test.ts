import { describe, it, expect, afterEach, vi } from 'vitest';
import { uiText, setUiTextDefaults, uiTextDefaults, uiDictionary, type UiTextParams } from './index.ts';

afterEach(() => setUiTextDefaults('Lumivar', 'Tizmor'));

describe('uiText fills placeholders', () => {
  const cases: ReadonlyArray<[string, UiTextParams | undefined, string]> = [
    ['versiya', { versiya: '0.10.3' }, 'Versiya 0.10.3'],
    ['versiya', undefined, 'Versiya {versiya}'],
    ['tn.qadam', { n: 2, jami: 5 }, '2-qadam, jami 5'],
    ['sana.kunOldin', { kun: 0 }, '0 kun oldin'],
    ['sana.kunOldin', {}, '{kun} kun oldin'],
    ['eksport.kutish', { vaqt: '1:05', fps: 2.5 }, 'Taxminiy vaqt: ~1:05 (2.5 kadr/s)'],
    ['eksport.jarayon', { foiz: 0.1, yol: 'Protsessor' }, '0.1% · Protsessor'],
    // a value is inserted as it is: neither scanned again nor read as a replacement pattern
    ['tn.qadam', { n: '{soni}', jami: 5, soni: 3 }, '{soni}-qadam, jami 5'],
    ['yangilanish.yangi', { versiya: '{joriy}', joriy: '0.10.3' }, 'Yangi versiya {joriy} (sizda 0.10.3)'],
    ['versiya', { versiya: "$& $1 $$" }, "Versiya $& $1 $$"],
    // an empty text removes the placeholder; null and undefined count as absent
    ['haqida.matnYoq', { litsenziya: '' }, "Paketda alohida litsenziya fayli yo'q, litsenziyasi: ."],
    ['yangilanish.yangi', { versiya: null, joriy: undefined }, 'Yangi versiya {versiya} (sizda {joriy})'],
    // names are case-sensitive and unknown names are ignored
    ['versiya', { Versiya: '1', boshqa: '2' }, 'Versiya {versiya}'],
    ['shablon.bobFonlariIzoh', undefined,
      "Prefiksdagi {{BG}} o'rniga qo'yiladi: birinchisi hook va xulosa uchun, qolganlari boblarga navbat bilan."],
    ['shablon.bobFonlariIzoh', { BG: 'fon' },
      "Prefiksdagi {fon} o'rniga qo'yiladi: birinchisi hook va xulosa uchun, qolganlari boblarga navbat bilan."],
    ['ai.paramJoy', undefined, '{"temperature": 0.7, "max_tokens": 8000}'],
  ];

  it.each(cases)('%s with %j', (key, params, expected) => {
    expect(uiText(key, params)).toBe(expected);
  });

  it('reads keys whose last part is a value with "-", ":" or "."', () => {
    expect(uiText('format.16:9')).toBe('16:9 (gorizontal)');
    expect(uiText('format.9:16')).toBe('9:16 (vertikal, Shorts)');
    expect(uiText('suvJoy.chap-yuqori')).toBe('Chap yuqori');
    expect(uiText('rasmAi.model.gemini-nano-banana-2.1')).toBe('Nano Banana 2.1 (tez, arzon)');
    expect(uiText('tayyor.karaoke-plashka')).toBe('Plashkali karaoke');
  });

  it('raises an error naming a key the table lacks, also for names of object members', () => {
    // Keys the compiler sees only as open text reach the run-time check.
    const open = (key: string) => key;
    expect(() => uiText(open('nav.yoqKalit'))).toThrow(/nav\.yoqKalit/);
    expect(() => uiText(open('constructor'))).toThrow(/constructor/);
    expect(() => uiText(open(''))).toThrow();
  });

  it('refuses to compile a key the dictionary lacks, also one built from a closed set of reasons', () => {
    // tsc checks these lines: each @ts-expect-error fails the build once its line compiles.
    const reason = 'qulf' as 'qulf' | 'sahna';
    const step = 'sozVaqti' as 'sahnalar' | 'sozVaqti';
    const count = 2 as number;
    expect(() => {
      // @ts-expect-error a literal key the dictionary lacks
      uiText('nav.yoqKalit');
      // @ts-expect-error `sahnaMoslash.sahna` is not a text
      uiText(`sahnaMoslash.${reason}`);
    }).toThrow();
    expect(uiText(`yigish.qadam.${step}`)).toBe("So'z vaqti hisoblanmoqda…");
    expect(() => uiText(`fy.q${count * 50}`)).toThrow(/fy\.q100/);
  });

  it('splits the sample answer options into four, the first "Yupiter"', () => {
    const options = uiText('qzg.namuna.variantlar').split('|');
    expect(options).toEqual(['Yupiter', 'Saturn', 'Neptun', 'Yer']);
  });

  it('keeps the line break of the two-line samples', () => {
    expect(uiText('qzg.namuna.intro')).toBe('10 ta savol\nNechtasini topa olasiz?');
    expect(uiText('uslub.namunaPlashka')).toBe('Samarqand\nRegiston maydoni');
  });
});

describe('the application-wide names', () => {
  it('start as "Lumivar" and "Tizmor"', () => {
    expect(uiTextDefaults).toEqual({ dastur: 'Lumivar', kengaytma: 'Tizmor' });
    expect(uiText('tn.salom.nom')).toBe('Lumivarga xush kelibsiz');
    expect(uiText('loyiha.promptlarYozildi')).toBe("promptlar.txt yozildi: uni Tizmor'da ochish mumkin.");
  });

  it('change for every later call once the brand is applied, and a passed value wins for its call', () => {
    const before = uiText('loyiha.joyIzoh');
    setUiTextDefaults('Kadrchi', 'Kadrchi Flow');
    expect(uiTextDefaults).toEqual({ dastur: 'Kadrchi', kengaytma: 'Kadrchi Flow' });
    expect(uiText('tn.salom.nom')).toBe('Kadrchiga xush kelibsiz');
    expect(uiText('tn.salom.nom', { dastur: 'Boshqa' })).toBe('Boshqaga xush kelibsiz');
    expect(uiText('loyiha.joyIzoh')).toBe(
      "Kadrchi Flow'da loyiha nomi shu papka nomi bilan bir xil bo'lsa, rasmlar shu yerga o'zi tushadi.",
    );
    expect(uiText('loyiha.joyIzoh', { kengaytma: 'X' })).toMatch(/^X'da loyiha/);
    expect(before).toMatch(/^Tizmor'da loyiha/);
  });

  it('stay at their initial values in another copy of the module, as in a worker', async () => {
    setUiTextDefaults('Kadrchi', 'Kadrchi Flow');
    vi.resetModules();
    const worker = await import('./index.ts');
    expect(worker.uiTextDefaults.kengaytma).toBe('Tizmor');
    expect(worker.uiText('loyiha.tizmor')).toMatch(/ni Tizmor'da oching/);
    expect(uiText('loyiha.tizmor')).toMatch(/ni Kadrchi Flow'da oching/);
  });
});

describe('the texts drawn inside the workers', () => {
  it('hold no placeholder', () => {
    const workerKey = (key: string) =>
      /^(olg|qzg)\./.test(key) || /^plashka\./.test(key) ||
      ['emoji.izoh', 'shakl.notanish', 'pleyer.oqilmadi', 'montaj.boshKadr'].includes(key);
    const keys = [...uiDictionary.keys()].filter(workerKey);
    expect(keys.length).toBeGreaterThan(80);
    for (const key of keys) expect(uiText(key), key).not.toMatch(/\{[A-Za-z0-9_]+\}/);
  });
});
