// The page of the frame tests: it asks its drawing worker for frames and compares pictures.
const ishchi = new Worker(new URL('./ishchi.ts', import.meta.url), { type: 'module' });
let keyingi = 0;
const kutilmoqda = new Map<number, (javob: Record<string, unknown>) => void>();
ishchi.onmessage = (e: MessageEvent<Record<string, unknown>>) => {
  kutilmoqda.get(e.data.id as number)?.(e.data);
  kutilmoqda.delete(e.data.id as number);
};

function sora(xabar: Record<string, unknown>): Promise<Record<string, unknown>> {
  const id = keyingi++;
  return new Promise((hal, rad) => {
    kutilmoqda.set(id, (javob) => (javob.xato ? rad(new Error(String(javob.xato))) : hal(javob)));
    ishchi.postMessage({ ...xabar, id });
  });
}

function toBase64(baytlar: ArrayBuffer): string {
  const u = new Uint8Array(baytlar);
  let s = '';
  for (let i = 0; i < u.length; i += 0x8000) s += String.fromCharCode(...u.subarray(i, i + 0x8000));
  return btoa(s);
}

async function pixels(base64: string): Promise<ImageData> {
  const baytlar = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const rasm = await createImageBitmap(new Blob([baytlar], { type: 'image/png' }));
  const c = new OffscreenCanvas(rasm.width, rasm.height);
  const k = c.getContext('2d')!;
  k.drawImage(rasm, 0, 0);
  return k.getImageData(0, 0, rasm.width, rasm.height);
}

const kadrSinov = {
  /** The named frame (or a plan given whole) as a PNG in Base64. */
  chiz: async (nom: unknown, eni?: number, boyi?: number) => toBase64((await sora({ tur: 'chiz', nom, eni, boyi })).png as ArrayBuffer),
  /** How many pixels differ by more than a small tolerance in any channel; -1 for different sizes. */
  solishtir: async (a: string, b: string, chegara = 40) => {
    const [x, y] = await Promise.all([pixels(a), pixels(b)]);
    if (x.width !== y.width || x.height !== y.height) return { farq: -1, jami: x.width * x.height };
    let farq = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]), Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (d > chegara) farq++;
    }
    return { farq, jami: x.width * x.height };
  },
  /** The colour of one pixel as [r, g, b]. */
  piksel: async (base64: string, x: number, y: number) => {
    const d = await pixels(base64);
    const i = (y * d.width + x) * 4;
    return [d.data[i], d.data[i + 1], d.data[i + 2]];
  },
  olchov: (ms: number) => sora({ tur: 'olchov', ms }),
  /** Ms per frame of each part of the benchmark frame. */
  tarkib: (ms: number) => sora({ tur: 'tarkib', ms }),
};

Object.assign(globalThis, { kadrSinov });
document.body.dataset.tayyor = '1';
