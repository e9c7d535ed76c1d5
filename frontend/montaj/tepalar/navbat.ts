// The page's one waveform worker: requests are served one at a time, the worker is made on the
// first request and ended as soon as nothing waits; answers (null included) are cached per url for
// the page's lifetime, and a second request for a waiting url joins the first.

export interface PeakWorker {
  postMessage(xabar: { id: number; url: string }): void;
  onmessage: ((e: MessageEvent<{ tur: 'javob'; id: number; url: string; tepalar: Uint8Array | null; oqilmadi?: boolean; kanallarKop?: boolean }>) => void) | null;
  onerror: ((e: ErrorEvent) => void) | null;
  terminate(): void;
}

export function createPeakQueue(yarat: () => PeakWorker) {
  const kesh = new Map<string, Uint8Array | null>();
  const oqilmadi = new Set<string>();
  const kanallarKop = new Set<string>();
  const kutayotgan = new Map<string, ((t: Uint8Array | null) => void)[]>();
  let ishchi: PeakWorker | null = null;
  let zanjir: Promise<void> = Promise.resolve();
  let keyingiId = 1;
  let navbatda = 0;

  const birini = (url: string) =>
    new Promise<Uint8Array | null>((hal) => {
      ishchi ??= yarat();
      const id = keyingiId++;
      ishchi.onmessage = (e) => {
        if (e.data.id !== id) return;
        if (e.data.oqilmadi) oqilmadi.add(url);
        if (e.data.kanallarKop) kanallarKop.add(url);
        hal(e.data.tepalar ?? null);
      };
      // A worker that fails is replaced for the next request.
      ishchi.onerror = () => {
        ishchi?.terminate();
        ishchi = null;
        hal(null);
      };
      ishchi.postMessage({ id, url });
    });

  function requestPeaks(url: string): Promise<Uint8Array | null> {
    if (kesh.has(url)) return Promise.resolve(kesh.get(url)!);
    return new Promise((hal) => {
      const royxat = kutayotgan.get(url);
      if (royxat) {
        royxat.push(hal);
        return;
      }
      kutayotgan.set(url, [hal]);
      navbatda++;
      zanjir = zanjir.then(async () => {
        const tepalar = await birini(url);
        kesh.set(url, tepalar);
        const chaqiruvlar = kutayotgan.get(url) ?? [];
        kutayotgan.delete(url);
        navbatda--;
        if (navbatda === 0) {
          ishchi?.terminate();
          ishchi = null;
        }
        for (const c of chaqiruvlar) c(tepalar);
      });
    });
  }

  return {
    requestPeaks,
    cached: (url: string) => kesh.get(url),
    /** Whether the file's sound could not be read (its peaks are then null). */
    unreadable: (url: string) => oqilmadi.has(url),
    /** Whether the file's sound has more channels than this engine hands over (it is then unreadable). */
    tooManyChannels: (url: string) => kanallarKop.has(url),
  };
}
