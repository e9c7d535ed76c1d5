import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { elementCatalogue } from '../katalog';
import { yozuvchiKontekst } from '../kompozitor/sinov/yozuvchiKontekst';
import type { RenderLayer } from '../reja/turlar';
import type { FaolQatlam, TezQatlam, YuklanganQatlam } from '../yuklovchi/turlar';
import { PreviewRenderer, type PreviewLoader } from './chizuvchi';
import type { PlayerWorkerEvent } from './turlar';

const video: RenderLayer = {
  id: 'v', turi: 'video', url: 'asset:v.mp4', boshlanish: 0, davomiylik: 60000, kesim: 0, tezlik: 1,
  kadr: { joyX: 0, joyY: 0, olcham: 1, burilish: 0 }, kesish: { chap: 0, ong: 0, tepa: 0, past: 0 },
  nuqtalar: [], harakat: null, element: null, sozlama: {}, matn: '', sozVaqt: undefined,
} as unknown as RenderLayer;

/** A loader whose exact loads wait until released, and whose quick frames are "yaqin". */
function slowLoader() {
  const kutayotgan: (() => void)[] = [];
  const aniqlar: number[] = [];
  const media = { rasm: {} as CanvasImageSource, eni: 640, boyi: 360 };
  const loader: PreviewLoader = {
    setEni: () => undefined,
    setEkran: () => undefined,
    qatlam: (klip, soniya, bekor) =>
      new Promise<YuklanganQatlam>((hal) =>
        kutayotgan.push(() => {
          if (!bekor?.()) aniqlar.push(soniya);
          hal({ klip, media });
        }),
      ),
    tezQatlamlar: async (faol: readonly FaolQatlam[]) => faol.map((f): TezQatlam => ({ qatlam: { klip: f.klip, media }, holat: 'yaqin' })),
    oldindan: () => undefined,
  };
  return { loader, kutayotgan, aniqlar };
}

describe('the preview worker\'s drawing loop', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function setup(loader: PreviewLoader) {
    const k = yozuvchiKontekst(640, 360);
    const xabarlar: PlayerWorkerEvent[] = [];
    const r = new PreviewRenderer({ ctx: k.ctx, eni: 640, boyi: 360, olcham: () => undefined }, loader, elementCatalogue, (x) => xabarlar.push(x), "Bu vaqtda klip yo'q");
    return { r, k, xabarlar, kadrlar: () => xabarlar.filter((x) => x.tur === 'kadr') as Extract<PlayerWorkerEvent, { tur: 'kadr' }>[] };
  }

  it('a fast scrub draws few frames and ends on the exact frame of the last position', async () => {
    const { loader, kutayotgan } = slowLoader();
    const { r, kadrlar } = setup(loader);
    r.setReja([video]);
    r.tayyorla();
    for (let ms = 0; ms <= 20000; ms += 1000) r.vaqt(ms, false);
    await vi.advanceTimersByTimeAsync(200);
    while (kutayotgan.length > 0) {
      kutayotgan.shift()!();
      await vi.advanceTimersByTimeAsync(200);
    }
    const chizilgan = kadrlar();
    expect(chizilgan.length).toBeLessThan(6);
    expect(chizilgan.at(-1)).toMatchObject({ ms: 20000, aniq: true, media: [['v', 640, 360]] });
  });

  it('a time with no clip shows the empty-time line', async () => {
    const { loader } = slowLoader();
    const { r, k, kadrlar } = setup(loader);
    r.setReja([video]);
    r.tayyorla();
    r.vaqt(70000, false);
    await vi.advanceTimersByTimeAsync(10);
    expect(kadrlar().at(-1)).toMatchObject({ ms: 70000, aniq: true });
    expect(k.faqat('fillText').map((c) => c.args[0])).toContain("Bu vaqtda klip yo'q");
  });

  it('nothing is drawn before the fonts are ready', async () => {
    const { loader } = slowLoader();
    const { r, kadrlar } = setup(loader);
    r.setReja([video]);
    r.vaqt(70000, false);
    await vi.advanceTimersByTimeAsync(10);
    expect(kadrlar()).toHaveLength(0);
  });
});
