import { describe, expect, it, vi } from 'vitest';
import type { SpeechRequest } from '../kopruk/buyruqlar/turlar';
import {
  buildTtsRequests,
  chooseTtsService,
  fallbackVoice,
  findTooShortChunks,
  runNarration,
  runTtsSequence,
  sampleText,
  splitLimitPrefix,
  splitTextForTts,
  type NarrationIo,
  type NarrationPlan,
} from './sintez';

/** `n` characters of sentences "Aaaa aaaa." with single spaces between them. */
function sentences(n: number, harf = 'a'): string {
  const gap = `${harf.toUpperCase()}${harf.repeat(8)}.`;
  let s = gap;
  while (s.length + 1 + gap.length <= n) s += ' ' + gap;
  return s;
}

describe('chunking the script', () => {
  it.each<[string, string, number | undefined, number[]]>([
    ['paragraphs of 1000 and 300: the first closed at its end', `${sentences(1000)}\n\n${sentences(300, 'b')}`, undefined, [1000, 296]],
    ['paragraphs of 500 and 300: one chunk joined by a blank line', `${sentences(500)}\n\n${sentences(300, 'b')}`, undefined, [792]],
    ['one 4000-character word', 'x'.repeat(4000), undefined, [1500, 1500, 1000]],
    ['a long paragraph of short sentences', sentences(4000), undefined, [1495, 1495, 1000]],
    ['small limit: paragraph close at 0.6', 'Aaaa bbbb. Cccc.\n\nDddd.', 10, [10, 5, 5]],
  ])('%s', (_, matn, chegara, uzunliklar) => {
    const b = splitTextForTts(matn, chegara);
    expect(b.map((x) => x.length)).toEqual(uzunliklar);
  });

  it('cuts only between sentences, keeps every word and joins paragraphs by a blank line', () => {
    const matn = `${sentences(500)}\r\n  \r\n${sentences(300, 'b')}`;
    const [bolak] = splitTextForTts(matn);
    expect(bolak).toBe(`${sentences(500)}\n\n${sentences(300, 'b')}`);
    for (const b of splitTextForTts(sentences(4000))) expect(b).toMatch(/^Aaaaaaaaa\..*Aaaaaaaaa\.$/);
  });

  it('splits an overlong sentence at commas first, then at words', () => {
    expect(splitTextForTts('one two, three four five', 12)).toEqual(['one two,', 'three four', 'five']);
    expect(splitTextForTts('Bir, ikki; uch: tort — besh', 9)).toEqual(['Bir,', 'ikki;', 'uch:', 'tort —', 'besh']);
  });

  it.each([
    ['a closing quote', 'Aa «b.» Cc dd', ['Aa «b.»', 'Cc dd']],
    ['a closing bracket', 'Aa (b.) Cc dd', ['Aa (b.)', 'Cc dd']],
    ['an ellipsis', 'Aa bb… Cc dd', ['Aa bb…', 'Cc dd']],
    ['a line break', 'Aa bb\nCc dd', ['Aa bb', 'Cc dd']],
    ['no sentence end: packed by words', 'Aa bb Cc dd', ['Aa bb Cc', 'dd']],
  ])('ends a sentence after %s', (_, matn, kutilgan) => {
    expect(splitTextForTts(matn, 10)).toEqual(kutilgan);
  });

  it('counts UTF-16 units, so an emoji takes two, and never cuts one in half', () => {
    const ikki = `${'😀'.repeat(4)} ${'😀'.repeat(4)}`;
    expect(splitTextForTts(ikki, 17)).toEqual([ikki]);
    expect(splitTextForTts(ikki, 16)).toEqual(['😀'.repeat(4), '😀'.repeat(4)]);
    expect(splitTextForTts('😀'.repeat(10), 5)).toEqual(Array(5).fill('😀😀'));
  });

  it('gives nothing for an empty or blank script', () => {
    expect(splitTextForTts('')).toEqual([]);
    expect(splitTextForTts(' \n\n \r\n ')).toEqual([]);
  });
});

describe('the sample text', () => {
  it.each([
    ['stops once it reached 60 characters', `${sentences(40)} ${sentences(40, 'b')} ${sentences(40, 'c')}`, `${sentences(40)} ${sentences(40, 'b')}`],
    ['stops before a piece that would pass 200', `Qisqa. ${'soz '.repeat(62)}`, 'Qisqa.'],
    ['a long first sentence is cut at 200 by words', 'soz '.repeat(100), 'soz '.repeat(50).trim().slice(0, 199)],
  ])('%s', (_, matn, kutilgan) => {
    expect(sampleText(matn)).toBe(kutilgan);
  });
});

describe('building requests', () => {
  const bolaklar = ['Birinchi.', 'Ikkinchi 😀.', 'Uchinchi.'];

  it('gives Gemini only the chunk and the style direction', () => {
    const s = buildTtsRequests({ xizmat: 'gemini', model: 'gemini-3.8-flash-tts', ovoz: 'Kore', til: 'uz', uslub: 'hikoyachi' }, bolaklar);
    expect(s).toHaveLength(3);
    expect(s[1]).toEqual({ xizmat: 'gemini', model: 'gemini-3.8-flash-tts', ovoz: 'Kore', matn: 'Ikkinchi 😀.', uslub: expect.stringMatching(/^a calm, warm storyteller/) });
  });

  it('gives ElevenLabs the language, neighbour texts and the style settings', () => {
    const s = buildTtsRequests({ xizmat: 'elevenlabs', model: 'eleven_v4', ovoz: 'v1', til: 'uz', uslub: 'jonli' }, bolaklar);
    expect(s.map((r) => [r.oldingi, r.keyingi])).toEqual([
      ['', 'Ikkinchi 😀.'],
      ['Birinchi.', 'Uchinchi.'],
      ['Ikkinchi 😀.', ''],
    ]);
    expect(s[0]).toMatchObject({ til: 'uz', sozlama: { stability: 0.35, style: 0.6, speed: 1.05 } });
    expect(s[0].uslub).toBeUndefined();
  });

  it('cuts neighbour texts at 300 code points, never inside an emoji', () => {
    const uzun = '😀'.repeat(400);
    const [a, b] = buildTtsRequests({ xizmat: 'elevenlabs', model: 'eleven_v4', ovoz: 'v1', til: 'en', uslub: null }, [uzun, uzun]);
    expect(Array.from(a.keyingi ?? '')).toHaveLength(300);
    expect(b.oldingi).toBe('😀'.repeat(300));
    expect(a.sozlama).toBeUndefined();
  });
});

describe('service choice and the backup', () => {
  const kalit = (gemini: boolean, elevenlabs: boolean) => ({ gemini, elevenlabs });
  it.each([
    ['elevenlabs', kalit(true, false), 'elevenlabs'],
    ['fayl', kalit(false, true), 'elevenlabs'],
    ['fayl', kalit(true, true), 'gemini'],
    [null, kalit(false, false), 'gemini'],
  ] as const)('source %s with keys %j', (manba, k, xizmat) => {
    expect(chooseTtsService(manba, k)).toBe(xizmat);
  });

  it('offers the other service only with its key and a valid voice', () => {
    expect(fallbackVoice('elevenlabs', kalit(true, true), { gemini: '', elevenlabs: 'x' })).toEqual({ xizmat: 'gemini', ovoz: 'Kore' });
    expect(fallbackVoice('gemini', kalit(true, true), { gemini: 'Kore', elevenlabs: '  v-1 ' })).toEqual({ xizmat: 'elevenlabs', ovoz: 'v-1' });
    expect(fallbackVoice('gemini', kalit(true, true), { gemini: 'Kore', elevenlabs: 'bad id' })).toBeNull();
    expect(fallbackVoice('gemini', kalit(true, false), { gemini: 'Kore', elevenlabs: 'v1' })).toBeNull();
  });

  it('reads the quota prefix off an error', () => {
    expect(splitLimitPrefix('[limit] Kvota tugadi.')).toEqual({ limit: true, matn: 'Kvota tugadi.' });
    expect(splitLimitPrefix('Tarmoq xatosi.')).toEqual({ limit: false, matn: 'Tarmoq xatosi.' });
  });

  it('names chunks under 0.4 of their expected length', () => {
    // 150 characters are expected to take 10 s.
    const matn = 'a'.repeat(150);
    expect(findTooShortChunks([{ matn, uzunlik: 3999 }, { matn, uzunlik: 4000 }, { matn, uzunlik: 100 }])).toEqual([1, 3]);
  });
});

describe('the synthesis sequence', () => {
  it('stops before the next chunk once aborted, keeping the paths made', async () => {
    const bekor = new AbortController();
    const qadam = vi.fn();
    const r = await runTtsSequence(
      [1, 2, 3].map((i) => ({ matn: String(i) }) as SpeechRequest),
      async (s) => {
        if (s.matn === '2') bekor.abort();
        return { yol: `/${s.matn}.wav` };
      },
      { bekor: bekor.signal, qadam },
    );
    expect(r).toEqual({ yollar: ['/1.wav', '/2.wav'], tugadi: false });
    expect(qadam.mock.calls).toEqual([[1], [2]]);
  });
});

describe('a narration run', () => {
  const bolaklar = Array.from({ length: 12 }, (_, i) => `Bo'lak ${i + 1}.`);
  const reja = (avto: boolean): NarrationPlan => ({
    xizmat: 'gemini',
    sorovlar: buildTtsRequests({ xizmat: 'gemini', model: 'gemini-3.8-flash-tts', ovoz: 'Kore', til: 'uz', uslub: null }, bolaklar),
    zaxira: { xizmat: 'elevenlabs', sorovlar: buildTtsRequests({ xizmat: 'elevenlabs', model: 'eleven_v4', ovoz: 'v1', til: 'uz', uslub: null }, bolaklar) },
    avto,
  });

  /** A synthesiser whose Gemini quota runs out at chunk 5; every chunk audio lasts 1 s. */
  function fake(limitDa = 5, boshqaXato: string | null = null) {
    const sorandi: string[] = [];
    const qoshildi: { yol: string; uzunlik: number }[][] = [];
    const holat: unknown[] = [];
    const io: NarrationIo = {
      yarat: async (s, kutishda) => {
        const n = Number(/\d+/.exec(s.matn)?.[0]);
        sorandi.push(`${s.xizmat}:${n}`);
        if (s.xizmat === 'gemini' && n === limitDa) throw new Error('[limit] Gemini kvotasi tugadi.');
        if (s.xizmat === 'elevenlabs' && boshqaXato !== null && n === 3) {
          kutishda(4);
          throw new Error(boshqaXato);
        }
        return { yol: `/p/ovoz/tts/${s.xizmat}-${n}` };
      },
      ruxsat: async () => {},
      uzunlik: async () => 1000,
      qosh: (f) => {
        qoshildi.push(f);
        return null;
      },
      holat: (h) => holat.push(h),
    };
    return { io, sorandi, qoshildi, holat };
  }

  it('with automatic backup re-reads all 12 chunks with the other service and shows no error', async () => {
    const f = fake();
    const r = await runNarration(reja(true), f.io, new AbortController().signal);
    expect(r).toMatchObject({ tur: 'tayyor', jami: 12, xizmat: 'elevenlabs', zaxiraIshladi: true, taklif: null });
    expect(f.sorandi).toEqual([...[1, 2, 3, 4, 5].map((i) => `gemini:${i}`), ...bolaklar.map((_, i) => `elevenlabs:${i + 1}`)]);
    expect(f.qoshildi).toHaveLength(1);
    expect(f.qoshildi[0].every((x) => x.yol.includes('elevenlabs-'))).toBe(true);
  });

  it('without automatic backup stops with the error and an offer', async () => {
    const f = fake();
    const r = await runNarration(reja(false), f.io, new AbortController().signal);
    expect(r).toMatchObject({ tur: 'xato', xato: 'Gemini kvotasi tugadi.', n: 4, jami: 12, taklif: { xizmat: 'elevenlabs', bor: 4, jami: 12 } });
    expect(f.qoshildi).toHaveLength(0);
  });

  it('a backup run that meets a limit shows its error and offers nothing further', async () => {
    const f = fake(5, '[limit] ElevenLabs krediti tugadi.');
    const r = await runNarration(reja(true), f.io, new AbortController().signal);
    expect(r).toMatchObject({ tur: 'xato', xato: 'ElevenLabs krediti tugadi.', limit: true, n: 2, xizmat: 'elevenlabs', zaxiraIshladi: true, taklif: null });
    expect(f.holat).toContainEqual({ kutish: 4 });
  });

  it('another failure offers no backup', async () => {
    const f = fake(0);
    f.io.yarat = async () => {
      throw new Error('Tarmoq xatosi.');
    };
    const r = await runNarration(reja(true), f.io, new AbortController().signal);
    expect(r).toMatchObject({ tur: 'xato', xato: 'Tarmoq xatosi.', limit: false, n: 0, taklif: null });
  });

  it('reports progress before each chunk and stops when aborted', async () => {
    const f = fake(0);
    const bekor = new AbortController();
    const yarat = f.io.yarat;
    f.io.yarat = async (s, k) => {
      if (s.matn === "Bo'lak 3.") bekor.abort();
      return yarat(s, k);
    };
    const r = await runNarration(reja(true), f.io, bekor.signal);
    expect(r).toMatchObject({ tur: 'toxtadi', n: 3, jami: 12 });
    expect(f.holat.slice(0, 3)).toEqual([
      { ulush: 0, n: 1, jami: 12 },
      { ulush: 1 / 12, n: 2, jami: 12 },
      { ulush: 2 / 12, n: 3, jami: 12 },
    ]);
  });

  it('a stop that ends the chunk in flight with "bekor" is a stop, not an error', async () => {
    const f = fake(0);
    const bekor = new AbortController();
    f.io.yarat = async () => {
      bekor.abort();
      throw new Error('bekor');
    };
    expect(await runNarration(reja(true), f.io, bekor.signal)).toMatchObject({ tur: 'toxtadi', n: 0 });
  });

  it('fails on unreadable files and names the too-short chunks', async () => {
    const f = fake(0);
    f.io.uzunlik = async (yol) => (yol.endsWith('-2') || yol.endsWith('-7') ? null : 1000);
    expect(await runNarration(reja(false), f.io, new AbortController().signal)).toMatchObject({ tur: 'oqilmadi', raqamlar: [2, 7] });
    f.io.uzunlik = async (yol) => (yol.endsWith('-3') ? 100 : 1000);
    expect(await runNarration(reja(false), f.io, new AbortController().signal)).toMatchObject({ tur: 'tayyor', qisqa: [3] });
  });

  it('the dialog refusing the files fails the run', async () => {
    const f = fake(0);
    f.io.qosh = () => 'Kerakli yo\u2018lak qulflangan.';
    expect(await runNarration(reja(false), f.io, new AbortController().signal)).toMatchObject({ tur: 'xato', xato: 'Kerakli yo\u2018lak qulflangan.', limit: false });
  });
});
