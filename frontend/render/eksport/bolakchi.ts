// Helpers in pages of their own. A web view's engine may run the video encoders of all the workers
// of one page on a single thread, so helpers there do not add up; each helper then runs in a
// hidden page of its own (its own process) and talks to the export worker over broadcast channels
// of the page's origin: every helper announces itself on the export's channel, then has one
// channel in and one out, so no page receives another's pictures.
import type { ExportSettings } from './turlar';
import type { HelperEvent, HelperMessage, HelperWorker } from './yordamchi';

/** What is used of a BroadcastChannel. */
export interface Channel {
  postMessage(x: unknown): void;
  onmessage: ((e: MessageEvent) => void) | null;
  close(): void;
}

export type OpenChannel = (nom: string) => Channel;

type Announcement = { tur: 'tayyor'; hid: string };
type ToHelper = { tur: 'xabar'; x: HelperMessage } | { tur: 'yop' };
type FromHelper = { tur: 'xabar'; x: HelperEvent } | { tur: 'tirik' };

const inbox = (kanal: string, hid: string) => `${kanal}/${hid}/k`;
const outbox = (kanal: string, hid: string) => `${kanal}/${hid}/c`;

/** A helper page says it is alive this often, also while it encodes. */
export const heartbeatMs = 1000;
/** A helper silent this long is taken for gone (its page or process ended). */
export const silenceMs = 20_000;

/** A channel name or helper id: letters, digits and dashes, as the host accepts in the page's address. */
export function randomName(prefix: string): string {
  const b = crypto.getRandomValues(new Uint8Array(12));
  return prefix + Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
}

/**
 * The helper page's side: joins the export's channel `kanal` as helper `hid`, hands what comes in to
 * the helper that `start` makes, sends its answers back, and calls `done` when told to stop.
 */
export function serveAsHelper(
  kanal: string,
  hid: string,
  ochish: OpenChannel,
  start: (post: (x: HelperEvent) => void) => (x: HelperMessage) => void,
  done: () => void,
): void {
  const kirish = ochish(inbox(kanal, hid));
  const chiqish = ochish(outbox(kanal, hid));
  const elon = ochish(kanal);
  const yordamchi = start((x) => chiqish.postMessage({ tur: 'xabar', x } satisfies FromHelper));
  const tirik = setInterval(() => chiqish.postMessage({ tur: 'tirik' } satisfies FromHelper), heartbeatMs);
  kirish.onmessage = ({ data }: MessageEvent<ToHelper>) => {
    if (data.tur === 'xabar') {
      yordamchi(data.x);
      return;
    }
    clearInterval(tirik);
    for (const k of [kirish, chiqish, elon]) k.close();
    done();
  };
  elon.postMessage({ tur: 'tayyor', hid } satisfies Announcement);
}

/** The export worker's side of one helper page, as the helper worker interface. */
function remoteHelper(kanal: string, hid: string, ochish: OpenChannel): HelperWorker {
  const kirish = ochish(inbox(kanal, hid));
  const chiqish = ochish(outbox(kanal, hid));
  let oxirgi = Date.now();
  let yopildi = false;
  const w: HelperWorker = {
    onmessage: null,
    onerror: null,
    postMessage(x) {
      if (!yopildi) kirish.postMessage({ tur: 'xabar', x } satisfies ToHelper);
    },
    terminate() {
      if (yopildi) return;
      yopildi = true;
      clearInterval(qarovchi);
      kirish.postMessage({ tur: 'yop' } satisfies ToHelper);
      kirish.close();
      chiqish.close();
    },
  };
  chiqish.onmessage = ({ data }: MessageEvent<FromHelper>) => {
    oxirgi = Date.now();
    if (data.tur === 'xabar') w.onmessage?.({ data: data.x } as MessageEvent<HelperEvent>);
  };
  const qarovchi = setInterval(() => {
    if (Date.now() - oxirgi <= silenceMs) return;
    clearInterval(qarovchi);
    w.onerror?.({ message: "eksport yordamchisi to'xtadi" } as ErrorEvent);
  }, heartbeatMs);
  return w;
}

/**
 * Listens on the export's channel for helper pages. Start listening before the pages are asked
 * for, so that no announcement is missed.
 */
export function listenForHelpers(kanal: string, ochish: OpenChannel) {
  const elon = ochish(kanal);
  const kelgan: string[] = [];
  let yangi: (() => void) | null = null;
  let keyingisi: ((w: HelperWorker) => void) | null = null;
  let eng = Infinity;
  elon.onmessage = ({ data }: MessageEvent<Announcement>) => {
    if (data?.tur !== 'tayyor' || typeof data.hid !== 'string' || kelgan.includes(data.hid) || kelgan.length >= eng) return;
    kelgan.push(data.hid);
    if (keyingisi) keyingisi(remoteHelper(kanal, data.hid, ochish));
    yangi?.();
  };
  return {
    /** The helpers come so far, once `kerak` have come or `muddat` ms have passed. */
    async kut(kerak: number, muddat: number): Promise<HelperWorker[]> {
      const oxiri = Date.now() + muddat;
      while (kelgan.length < kerak && Date.now() < oxiri) {
        await new Promise<void>((f) => {
          const t = setTimeout(f, oxiri - Date.now());
          yangi = () => (clearTimeout(t), f());
        });
        yangi = null;
      }
      return kelgan.map((hid) => remoteHelper(kanal, hid, ochish));
    },
    /** Helpers that come later, up to `soni` in all, go to `f`. */
    keyingilar(soni: number, f: (w: HelperWorker) => void) {
      eng = soni;
      keyingisi = f;
    },
    yop() {
      keyingisi = null;
      elon.close();
    },
  };
}

/** A page's file address `<origin>/<token>/fayl/...` under another window's token, moved under `token`. */
function underToken(url: string, origin: string, token: string): string {
  const m = /^(https?:\/\/[^/]+)\/[0-9a-f]{64}\/fayl\//.exec(url);
  return m && m[1] === origin ? `${origin}/${token}/fayl/${url.slice(m[0].length)}` : url;
}

/** The settings with every file address the helper reads under its own page's token. */
export function withOwnToken(s: ExportSettings, origin: string, token: string): ExportSettings {
  return {
    ...s,
    reja: s.reja.map((q) => (q.url === null ? q : { ...q, url: underToken(q.url, origin, token) })),
    suv: s.suv?.logoUrl ? { ...s.suv, logoUrl: underToken(s.suv.logoUrl, origin, token) } : s.suv,
  };
}
