// The export runner on the page: it starts the export worker, writes the worker's chunks through
// the back end's file sink strictly one after another, acknowledges each only once it is on disk,
// keeps the screen awake, and leaves no unfinished file behind when anything goes wrong.
import { invokeEksportBekor, invokeEksportOch, invokeEksportYop, invokeEksportYoz } from '../../kopruk/buyruqlar/eksport';
import { createExportWorker } from './ishchiYarat';
import type { Benchmark, ExportClosed, ExportProgressEvent, ExportResult, ExportSettings, ExportWorkerEvent, ExportWorkerMessage } from './turlar';

/** The user stopped the export. */
export class ExportCancelled extends Error {
  constructor() {
    super('bekor');
    this.name = 'ExportCancelled';
  }
}

/** No H.264 encoder works on this machine. */
export class NoEncoderError extends Error {
  constructor() {
    super('yolYoq');
    this.name = 'NoEncoderError';
  }
}

/** The sound file of a clip cannot be read (`kanallarKop`: it has more channels than this engine hands over). */
export class UnreadableSoundError extends Error {
  constructor(
    readonly klip: string,
    readonly kanallarKop = false,
  ) {
    super("ovoz o'qilmadi");
    this.name = 'UnreadableSoundError';
  }
}

/** The error a worker's failure message stands for. */
function workerFailure(x: Extract<ExportWorkerEvent, { tur: 'xato' }>): Error {
  if ('kod' in x) return new NoEncoderError();
  if ('ovozOqilmadi' in x) return new UnreadableSoundError(x.ovozOqilmadi, x.kanallarKop);
  return new Error(x.matn);
}

function workerStopped(e: ErrorEvent): Error {
  return new Error(e.message || "eksport ishchisi to'xtadi");
}

/** What the runner needs of a worker. */
export interface ExportWorker {
  postMessage(xabar: ExportWorkerMessage): void;
  terminate(): void;
  onmessage: ((hodisa: MessageEvent<ExportWorkerEvent>) => void) | null;
  onerror: ((hodisa: ErrorEvent) => void) | null;
}

/** The back end's file sink for the export target. */
export interface ExportSink {
  och(yol: string): Promise<unknown>;
  yoz(pozitsiya: number, baytlar: Uint8Array): Promise<unknown>;
  yop(): Promise<ExportClosed>;
  bekor(): Promise<unknown>;
}

export interface RunnerDeps {
  ishchi: () => ExportWorker;
  fayl: ExportSink;
  uygoq: () => () => void;
  hozir: () => number;
}

export function defaultRunnerDeps(): RunnerDeps {
  return {
    ishchi: () => createExportWorker() as ExportWorker,
    fayl: { och: invokeEksportOch, yoz: invokeEksportYoz, yop: invokeEksportYop, bekor: invokeEksportBekor },
    uygoq: () => holdScreenAwake(),
    hozir: () => performance.now(),
  };
}

/**
 * Exports to `yol` (an ".mp4" path). Resolves with the written file; rejects with ExportCancelled,
 * NoEncoderError, UnreadableSoundError or an error carrying the failure's text. Every failure deletes the working file.
 */
export function runExport(
  yol: string,
  sozlama: Omit<ExportSettings, 'sinovXato'>,
  hodisa: (x: ExportProgressEvent) => void,
  signal?: AbortSignal,
  deps: RunnerDeps = defaultRunnerDeps(),
): Promise<ExportResult> {
  return new Promise<ExportResult>((resolve, reject) => {
    const bosh = deps.hozir();
    const uygoqniQoy = deps.uygoq();
    const ishchi = deps.ishchi();
    let tugadi = false;
    // One chain for every file command: a step starts only when the one before has finished.
    let zanjir: Promise<unknown> = Promise.resolve();

    const yakunla = () => {
      uygoqniQoy();
      signal?.removeEventListener('abort', toxtat);
      ishchi.onmessage = null;
      ishchi.onerror = null;
      ishchi.terminate();
    };
    const fail = (xato: unknown) => {
      if (tugadi) return;
      tugadi = true;
      yakunla();
      // The cancel waits for a file command already on its way, so it cannot be overtaken by an
      // open that would leave a fresh working file behind.
      void zanjir
        .catch(() => undefined)
        .then(() => deps.fayl.bekor())
        .catch(() => undefined)
        .then(() => reject(xato));
    };
    const toxtat = () => fail(new ExportCancelled());
    const navbat = <T>(ish: () => Promise<T>, keyin: (javob: T) => void) => {
      const qadam = zanjir.then(ish);
      zanjir = qadam;
      qadam.then((javob) => {
        if (!tugadi) keyin(javob);
      }, fail);
    };
    const javobBer = (id: number) => ishchi.postMessage({ tur: 'javob', id });

    if (signal?.aborted) {
      toxtat();
      return;
    }
    signal?.addEventListener('abort', toxtat);

    ishchi.onmessage = ({ data: x }) => {
      if (tugadi) return;
      switch (x.tur) {
        case 'yoz':
          navbat(
            () => deps.fayl.yoz(x.pozitsiya, x.malumot),
            () => javobBer(x.id),
          );
          return;
        case 'qayta':
          hodisa({ tur: 'almashdi', yol: x.yol, sabab: x.sabab });
          navbat(
            () => deps.fayl.och(yol),
            () => javobBer(x.id),
          );
          return;
        case 'tugadi':
          // The file is complete; only its closing is left, which a stop must not undo.
          signal?.removeEventListener('abort', toxtat);
          navbat(
            () => deps.fayl.yop(),
            (yopildi) => {
              tugadi = true;
              yakunla();
              resolve({ fayl: yopildi.fayl, baytlar: yopildi.baytlar, yol: x.yol, kodek: x.kodek, oqilmadi: x.oqilmadi, sarfMs: deps.hozir() - bosh });
            },
          );
          return;
        case 'xato':
          fail(workerFailure(x));
          return;
        case 'olchov':
          return;
        default:
          hodisa(x);
      }
    };
    ishchi.onerror = (e) => {
      e.preventDefault?.();
      fail(workerStopped(e));
    };

    navbat(
      () => deps.fayl.och(yol),
      () => ishchi.postMessage({ tur: 'boshla', sozlama: { ...sozlama, sinovXato: null } }),
    );
  });
}

/**
 * Measures draw and encode speed for the estimate. Resolves with the measurement, null when aborted;
 * a failure (a logo that cannot be read, a worker that stopped) rejects with the error the export
 * itself would fail with for that cause.
 */
export function runExportBenchmark(
  sozlama: Omit<ExportSettings, 'sinovXato'>,
  signal?: AbortSignal,
  ishchiYarat: () => ExportWorker = () => createExportWorker() as ExportWorker,
): Promise<Benchmark | null> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      resolve(null);
      return;
    }
    const ishchi = ishchiYarat();
    const tamom = (yakun: () => void) => {
      signal?.removeEventListener('abort', bekor);
      ishchi.onmessage = null;
      ishchi.onerror = null;
      ishchi.terminate();
      yakun();
    };
    const bekor = () => tamom(() => resolve(null));
    signal?.addEventListener('abort', bekor);
    ishchi.onmessage = ({ data: x }) => {
      if (x.tur === 'olchov') tamom(() => resolve({ karta: x.karta, cpu: x.cpu, kartaXato: x.kartaXato, cpuXato: x.cpuXato, chizishMs: x.chizishMs }));
      else if (x.tur === 'xato') tamom(() => reject(workerFailure(x)));
    };
    ishchi.onerror = (e) => {
      e.preventDefault?.();
      tamom(() => reject(workerStopped(e)));
    };
    ishchi.postMessage({ tur: 'olchov', sozlama: { ...sozlama, sinovXato: null } });
  });
}

interface WakeLockLike {
  release(): Promise<void>;
}

/** Keeps the screen on until the returned function is called; re-asks whenever the page shows again. */
export function holdScreenAwake(
  nav: { wakeLock?: { request(tur: 'screen'): Promise<WakeLockLike> } } = globalThis.navigator as never,
  doc: Pick<Document, 'visibilityState' | 'addEventListener' | 'removeEventListener'> | undefined = globalThis.document,
): () => void {
  const wakeLock = nav?.wakeLock;
  if (!wakeLock || !doc) return () => undefined;
  let qulf: WakeLockLike | null = null;
  let qoyildi = false;
  const sora = () => {
    if (qoyildi || doc.visibilityState === 'hidden') return;
    wakeLock.request('screen').then(
      (yangi) => {
        if (qoyildi) void yangi.release().catch(() => undefined);
        else qulf = yangi;
      },
      () => undefined,
    );
  };
  const korindi = () => {
    if (doc.visibilityState === 'visible') sora();
  };
  doc.addEventListener('visibilitychange', korindi);
  sora();
  return () => {
    qoyildi = true;
    doc.removeEventListener('visibilitychange', korindi);
    void qulf?.release().catch(() => undefined);
    qulf = null;
  };
}
