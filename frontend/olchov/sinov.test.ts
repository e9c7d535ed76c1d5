import { describe, expect, it } from 'vitest';
import type { AiAnswer, AiRequest } from '../kopruk/buyruqlar/turlar';
import type { TestResults } from './olchov';
import { runObjectTest, type ObjectTestIo, type TestedService, type TestProgress } from './sinov';

const reja = [
  { fayl: 'rasm/S001.png', obyektlar: ['moon'] },
  { fayl: 'rasm/S002.png', obyektlar: ['car', 'tree'] },
];
const answer = (matn: string, keshdan = false) => ({ matn, manbalar: [], kesildi: false, keshdan, zaxira: null, qidiruvsiz: false }) as unknown as AiAnswer;

function fakeIo(ai: (s: AiRequest, n: number) => AiAnswer) {
  const fayllar = new Map<string, string>();
  const sorovlar: AiRequest[] = [];
  let soat = 0;
  let pauza = 0;
  const io: ObjectTestIo = {
    rasm: async () => ({ rasm: { tur: 'image/jpeg', data: 'AA==' }, w: 1000, h: 500, aslW: 2000, aslH: 1000 }),
    ai: async (s) => {
      sorovlar.push(s);
      soat += 1500;
      return ai(s, sorovlar.length);
    },
    yoz: async (nom, matn) => void fayllar.set(nom, matn),
    soniya: async () => void pauza++,
    hozir: () => soat,
  };
  return { io, fayllar, sorovlar, pauzalar: () => pauza };
}

const run = (io: ObjectTestIo, xizmatlar: TestedService[] = [{ xizmat: 'gemini', model: 'g', format: 'box2d' }], toxtadimi = () => false) => {
  const holatlar: TestProgress[] = [];
  return runObjectTest({ io, reja, xizmatlar, loyiha: 'Tushlar', vaqt: '14.12.2026', pauza: 6, holat: (h) => holatlar.push(h), toxtadimi }).then((r) => ({ ...r, holatlar }));
};

describe('object-finding test run', () => {
  it('stores each answer with its boxes, pauses only after uncached answers, and writes both files', async () => {
    const f = fakeIo((s, n) =>
      s.matn.includes('moon') ? answer('{"objects":[{"name":"moon","box_2d":[100,200,300,600]}]}') : answer(n === 2 ? 'no json' : '[]', true),
    );
    const r = await run(f.io);
    expect(f.sorovlar[0]).toMatchObject({ xizmat: 'gemini', tizim: '', qidiruv: false });
    expect(f.sorovlar[0].matn).not.toContain('free_side');
    const [a, b] = r.natija.rasmlar;
    expect(a.javoblar.gemini).toMatchObject({ topilgan: [{ nom: 'moon', quti: [0.2, 0.1, 0.4, 0.2] }], xato: null, ms: 1500, olcham: { w: 1000, h: 500 } });
    expect([a.w, a.h]).toEqual([2000, 1000]);
    expect(b.javoblar.gemini).toMatchObject({ topilgan: null, xato: 'javob tushunilmadi', keshdan: true });
    // One pause of 6 s after the first (uncached) answer; none after the cached last one.
    expect(f.pauzalar()).toBe(6);
    expect(JSON.parse(f.fayllar.get('olchov.json')!) as TestResults).toEqual(r.natija);
    expect(f.fayllar.get('olchov.html')).toContain('<title>Obyekt topish sinovi</title>');
    expect([r.javoblar, r.toxtadi]).toEqual([2, null]);
  });

  it('a spent quota stops the whole test and keeps what was answered', async () => {
    const f = fakeIo(() => {
      throw new Error('Xizmat limiti tugadi. 429');
    });
    const r = await run(f.io, [
      { xizmat: 'gemini', model: 'g', format: 'box2d' },
      { xizmat: 'chatgpt', model: 'c', format: 'piksel' },
    ]);
    expect(r.toxtadi).toEqual({ limit: 'Xizmat limiti tugadi. 429' });
    expect(f.sorovlar).toHaveLength(1);
    expect(r.natija.rasmlar.map((x) => x.javoblar.gemini?.xato)).toEqual(['Xizmat limiti tugadi. 429']);
  });

  it('a stop ends before the next request; only answered pictures are stored', async () => {
    let n = 0;
    const f = fakeIo(() => answer('[]'));
    const r = await run(f.io, undefined, () => n++ > 0);
    expect(r.toxtadi).toBe('stop');
    expect(r.natija.rasmlar.map((x) => x.fayl)).toEqual(['rasm/S001.png']);
  });
});
