import { describe, expect, test } from 'vitest';
import type { Kontekst } from './asos';
import { DrawCache, drawScale, ReducedCopies, reductionLevel, smoothingFor, type Matritsa, type Tortburchak4 } from './chizmaKesh';
import { CopyCache } from './keshlar';

const birlik: Matritsa = { a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 };

interface Chizildi {
  manba: unknown;
  args: unknown[];
  m: Matritsa;
  sifat: string;
}

/** A context double that keeps its transform and records each drawImage with the transform it was made under. */
function kontekst(eni: number, boyi: number) {
  const chizildi: Chizildi[] = [];
  const stek: Matritsa[] = [];
  const ctx = {
    canvas: { width: eni, height: boyi },
    filter: 'none',
    shadowBlur: 0,
    shadowOffsetX: 0,
    shadowOffsetY: 0,
    imageSmoothingEnabled: true,
    imageSmoothingQuality: 'low' as ImageSmoothingQuality,
    m: { ...birlik },
    getTransform() {
      return { ...this.m };
    },
    setTransform(a: number, b: number, c: number, d: number, e: number, f: number) {
      this.m = { a, b, c, d, e, f };
    },
    save() {
      stek.push({ ...this.m });
    },
    restore() {
      this.m = stek.pop() ?? this.m;
    },
    drawImage(manba: unknown, ...args: unknown[]) {
      chizildi.push({ manba, args, m: { ...this.m }, sifat: this.imageSmoothingQuality });
    },
  };
  return { ctx, kontekst: ctx as unknown as Kontekst, chizildi };
}

/** A canvas maker that keeps every context it made. */
function canvasMaker() {
  const yasalgan: ReturnType<typeof kontekst>[] = [];
  const yarat = (eni: number, boyi: number) => {
    const k = kontekst(eni, boyi);
    yasalgan.push(k);
    return { width: eni, height: boyi, getContext: () => k.ctx } as unknown as OffscreenCanvas;
  };
  return { yarat, yasalgan };
}

function kesh() {
  const { yarat, yasalgan } = canvasMaker();
  return { kesh: new DrawCache(yarat), nusxalar: yasalgan };
}

const rasm = { nom: 'rasm' } as unknown as CanvasImageSource;
const s: Tortburchak4 = [0, 0, 400, 200];
const d: Tortburchak4 = [-100, -50, 200, 100];

describe('drawn-picture cache', () => {
  test('a picture drawn twice the same way is copied once into its footprint, then only copied onto the canvas', () => {
    const { kesh: k, nusxalar } = kesh();
    const { ctx, kontekst: c, chizildi } = kontekst(1920, 1080);
    ctx.m = { a: 1, b: 0, c: 0, d: 1, e: 960.5, f: 540 };
    k.chiz(c, rasm, s, d);
    expect(chizildi.map((x) => x.manba)).toEqual([rasm]);
    expect(k.yasaldi).toBe(0);

    k.chiz(c, rasm, s, d);
    expect(k.yasaldi).toBe(1);
    // Footprint x 860.5..1060.5, y 490..590: whole pixels 860..1061 and 490..590.
    const [nusxa] = nusxalar;
    expect([nusxa.ctx.canvas.width, nusxa.ctx.canvas.height]).toEqual([201, 100]);
    expect(nusxa.chizildi).toEqual([{ manba: rasm, args: [...s, ...d], m: { a: 1, b: 0, c: 0, d: 1, e: 100.5, f: 50 }, sifat: 'low' }]);
    expect(chizildi[1].args).toEqual([860, 490]);
    expect(chizildi[1].m).toEqual(birlik);
    expect(ctx.m.e).toBe(960.5);

    k.chiz(c, rasm, s, d);
    expect(k.yasaldi).toBe(1);
    expect(chizildi.map((x) => x.args)).toEqual([[...s, ...d], [860, 490], [860, 490]]);
  });

  test.each([
    ['another picture', (x: Holat) => (x.manba = { nom: 'boshqa' } as unknown as CanvasImageSource)],
    ['a moved picture', (x: Holat) => (x.m = { ...x.m, e: x.m.e + 0.25 })],
    ['a scaled picture', (x: Holat) => (x.m = { ...x.m, a: 1.01 })],
    ['another crop', (x: Holat) => (x.s = [1, 0, 399, 200])],
    ['another place', (x: Holat) => (x.d = [-100, -50, 201, 100])],
    ['another smoothing', (x: Holat) => (x.sifat = 'medium')],
    ['another canvas size', (x: Holat) => (x.olcham = [1280, 720])],
  ])('%s is drawn from the picture, never from an old copy', (_nom, ozgar) => {
    const { kesh: k } = kesh();
    const x: Holat = { manba: rasm, m: { a: 1, b: 0, c: 0, d: 1, e: 500, f: 300 }, s, d, sifat: 'low', olcham: [1920, 1080] };
    const chiz = () => {
      const { ctx, kontekst: c, chizildi } = kontekst(...x.olcham);
      ctx.m = x.m;
      ctx.imageSmoothingQuality = x.sifat;
      k.chiz(c, x.manba, x.s, x.d);
      return chizildi;
    };
    chiz();
    chiz();
    expect(k.yasaldi).toBe(1);
    ozgar(x);
    expect(chiz()).toEqual([{ manba: x.manba, args: [...x.s, ...x.d], m: x.m, sifat: x.sifat }]);
  });

  test('a moving picture is never copied', () => {
    const { kesh: k } = kesh();
    const { ctx, kontekst: c, chizildi } = kontekst(1920, 1080);
    for (let i = 0; i < 5; i++) {
      ctx.m = { ...birlik, e: 500 + i };
      k.chiz(c, rasm, s, d);
    }
    expect(k.yasaldi).toBe(0);
    expect(chizildi.every((x) => x.manba === rasm)).toBe(true);
  });

  test('a filter or a shadow draws the picture directly', () => {
    const { kesh: k } = kesh();
    for (const [maydon, qiymat] of [['filter', 'blur(2px)'], ['shadowBlur', 4], ['shadowOffsetY', 2]] as const) {
      const { ctx, kontekst: c, chizildi } = kontekst(1920, 1080);
      Object.assign(ctx, { [maydon]: qiymat });
      for (let i = 0; i < 3; i++) k.chiz(c, rasm, s, d);
      expect(chizildi.map((x) => x.manba)).toEqual([rasm, rasm, rasm]);
    }
    expect(k.yasaldi).toBe(0);
  });

  test('the copy is cut to the canvas, and a picture wholly off the canvas draws nothing once known', () => {
    const { kesh: k, nusxalar } = kesh();
    const { ctx, kontekst: c, chizildi } = kontekst(1920, 1080);
    ctx.m = { ...birlik, e: 10, f: 10 };
    k.chiz(c, rasm, s, d);
    k.chiz(c, rasm, s, d);
    expect([nusxalar[0].ctx.canvas.width, nusxalar[0].ctx.canvas.height]).toEqual([110, 60]);
    expect(chizildi[1].args).toEqual([0, 0]);

    ctx.m = { ...birlik, e: 5000, f: 10 };
    k.chiz(c, rasm, s, d);
    k.chiz(c, rasm, s, d);
    k.chiz(c, rasm, s, d);
    expect(chizildi).toHaveLength(3);
    expect(nusxalar).toHaveLength(1);
  });

  test('copies beyond the budget leave, the least recently used first', () => {
    const { kesh: k } = kesh();
    const { kontekst: c } = kontekst(1000, 1000);
    // Each copy covers the whole canvas (4 MB); the budget is at least 32 MiB, i.e. 8 of them.
    const rasmlar = Array.from({ length: 9 }, (_, i) => ({ i }) as unknown as CanvasImageSource);
    const katta: Tortburchak4 = [0, 0, 1000, 1000];
    for (const r of rasmlar) {
      k.chiz(c, r, katta, katta);
      k.chiz(c, r, katta, katta);
    }
    expect(k.yasaldi).toBe(9);
    k.chiz(c, rasmlar[8], katta, katta);
    expect(k.yasaldi).toBe(9);
    // The first went: it is drawn directly once more and copied again on its next draw.
    k.chiz(c, rasmlar[0], katta, katta);
    k.chiz(c, rasmlar[0], katta, katta);
    expect(k.yasaldi).toBe(10);
  });
});

interface Holat {
  manba: CanvasImageSource;
  m: Matritsa;
  s: Tortburchak4;
  d: Tortburchak4;
  sifat: ImageSmoothingQuality;
  olcham: [number, number];
}

describe('copy cache', () => {
  test('keeps copies within the budget, dropping the least recently used; the newest always stays', () => {
    const k = new CopyCache<string>(100);
    const [a, b, c] = [{}, {}, {}];
    k.qoy(a, 'x', 'a', 40);
    k.qoy(b, 'x', 'b', 40);
    expect(k.ol(a, 'x')).toBe('a');
    k.qoy(c, 'x', 'c', 40);
    expect([k.ol(a, 'x'), k.ol(b, 'x'), k.ol(c, 'x')]).toEqual(['a', undefined, 'c']);
    expect(k.jamiBayt).toBe(80);
    k.qoy(b, 'x', 'katta', 500);
    expect([k.soni, k.ol(b, 'x'), k.jamiBayt]).toEqual([1, 'katta', 500]);
  });

  test('a copy is named by its object and its key together', () => {
    const k = new CopyCache<string>(1000);
    const [a, b] = [{}, {}];
    k.qoy(a, 'x', 'ax', 1);
    k.qoy(a, 'y', 'ay', 1);
    k.qoy(b, 'x', 'bx', 1);
    expect([k.ol(a, 'x'), k.ol(a, 'y'), k.ol(b, 'x'), k.ol(b, 'y')]).toEqual(['ax', 'ay', 'bx', undefined]);
    k.qoy(a, 'x', 'ax2', 5);
    expect([k.ol(a, 'x'), k.jamiBayt]).toEqual(['ax2', 7]);
  });
});

describe('smoothing of a drawn picture', () => {
  test.each([
    ['enlarged', birlik, [0, 0, 100, 100], [0, 0, 150, 120], 1.2],
    ['drawn at its size', birlik, [0, 0, 100, 100], [0, 0, 100, 100], 1],
    ['shrunk in one direction', birlik, [0, 0, 100, 100], [0, 0, 150, 90], 0.9],
    ['enlarged by the transform', { ...birlik, a: 2, d: 2 }, [0, 0, 100, 100], [0, 0, 60, 60], 1.2],
    ['turned a quarter and enlarged', { a: 0, b: 1.5, c: -1.5, d: 0, e: 0, f: 0 }, [0, 0, 100, 100], [0, 0, 100, 100], 1.5],
    ['shrunk by the transform', { ...birlik, a: 0.5, d: 0.5 }, [0, 0, 100, 100], [0, 0, 150, 150], 0.75],
    ['from an empty crop', birlik, [0, 0, 0, 100], [0, 0, 100, 100], 0],
  ] as const)('%s: drawn at %s', (_nom, m, sr, dr, kutilgan) => {
    expect(drawScale(m, sr, dr)).toBeCloseTo(kutilgan, 9);
  });

  test.each([
    [1.5, 'low', 0],
    [1, 'low', 0],
    [0.7, 'medium', 0],
    [0.5, 'medium', 0],
    [0.49, 'medium', 1],
    [0.25, 'medium', 2],
    [0.2, 'medium', 2],
    [0.1, 'medium', 3],
    [0, 'medium', 0],
  ] as const)('at scale %s a video frame is smoothed %j and a still drawn from the copy halved %s times', (olcham, silliq, daraja) => {
    expect([smoothingFor(olcham), reductionLevel(olcham)]).toEqual([silliq, daraja]);
  });
});

describe('halved copies of stills', () => {
  function nusxalar() {
    const { yarat, yasalgan } = canvasMaker();
    return { r: new ReducedCopies(yarat), yasalgan };
  }

  test('a picture not halved is drawn itself', () => {
    const { r, yasalgan } = nusxalar();
    expect(r.ol(rasm, 1000, 600, s, 0)).toEqual({ manba: rasm, s });
    expect(yasalgan).toEqual([]);
  });

  test('a copy halved twice is made once with reduced-copy smoothing; the crop is found in it', () => {
    const { r, yasalgan } = nusxalar();
    const birinchi = r.ol(rasm, 1000, 600, [100, 40, 400, 200], 2);
    expect([yasalgan.length, yasalgan[0].ctx.canvas.width, yasalgan[0].ctx.canvas.height]).toEqual([1, 250, 150]);
    expect(yasalgan[0].chizildi).toEqual([{ manba: rasm, args: [0, 0, 250, 150], m: birlik, sifat: 'medium' }]);
    expect(birinchi.s).toEqual([25, 10, 100, 50]);
    expect(r.ol(rasm, 1000, 600, [0, 0, 1000, 600], 2).manba).toBe(birinchi.manba);
    expect(yasalgan).toHaveLength(1);
  });

  test.each([
    ['another picture', { nom: 'boshqa' } as unknown as CanvasImageSource, 1000, 600, 2],
    ['another level', rasm, 1000, 600, 1],
    ['another size of the same object', rasm, 800, 600, 2],
  ] as const)('%s gets its own copy', (_nom, manba, eni, boyi, daraja) => {
    const { r, yasalgan } = nusxalar();
    const birinchi = r.ol(rasm, 1000, 600, s, 2).manba;
    const ikkinchi = r.ol(manba, eni, boyi, s, daraja).manba;
    expect(ikkinchi).not.toBe(birinchi);
    expect(yasalgan).toHaveLength(2);
  });
});
