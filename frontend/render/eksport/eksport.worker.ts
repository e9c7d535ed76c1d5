/// <reference lib="webworker" />
// The export worker: one per export and one per speed measurement. It never touches the disk; its
// file goes to the page in chunks, each written before the next is made. An export worker may start
// further instances of this script as helpers that draw and encode runs of frames for it, or have
// the host open hidden helper pages whose instance of this script serves the export's channel.
import { randomName, serveAsHelper, withOwnToken } from './bolakchi';
import { runBenchmarkJob, runExportJob } from './ishchi';
import { helperPlatform, workerPlatform } from './ishchiPlatforma';
import { errorMessage } from './kodlash';
import type { ExportWorkerEvent, ExportWorkerMessage } from './turlar';
import { runHelper, type HelperEvent, type HelperMessage } from './yordamchi';
import { PageRequests } from './yozuvchi';

/** From a hidden helper page to its worker: serve the export's channel; answered by "yopildi" once told to stop. */
export type HelperPageMessage = { tur: 'bolakchi'; kanal: string };

const scope = self as unknown as DedicatedWorkerGlobalScope;
const send = (xabar: ExportWorkerEvent, kochir: Transferable[] = []) => scope.postMessage(xabar, kochir);
const sahifa = new PageRequests(send);
const platforma = workerPlatform(sahifa);
let yordamchi: ((x: HelperMessage) => void) | null = null;

/** The helper of a hidden page: the files it reads go under its own page's token. */
function serveChannel(kanal: string) {
  const token = scope.location.pathname.split('/')[1] ?? '';
  serveAsHelper(
    kanal,
    randomName('y'),
    (nom) => new BroadcastChannel(nom),
    (post) => {
      const ish = runHelper({ postMessage: (x: HelperEvent) => post(x) }, helperPlatform());
      return (x) => ish(x.tur === 'yordamchi' ? { ...x, sozlama: withOwnToken(x.sozlama, scope.location.origin, token) } : x);
    },
    () => scope.postMessage({ tur: 'yopildi' }),
  );
}

scope.onmessage = (hodisa: MessageEvent<ExportWorkerMessage | HelperMessage | HelperPageMessage>) => {
  const xabar = hodisa.data;
  if (xabar.tur === 'bolakchi') {
    serveChannel(xabar.kanal);
    return;
  }
  if (xabar.tur === 'yordamchi' || xabar.tur === 'bolak') {
    yordamchi ??= runHelper({ postMessage: (x: HelperEvent, kochir: Transferable[]) => scope.postMessage(x, kochir) }, helperPlatform());
    yordamchi(xabar);
    return;
  }
  if (xabar.tur === 'javob') {
    sahifa.javob(xabar.id, xabar.soni);
    return;
  }
  const ish = xabar.tur === 'olchov' ? runBenchmarkJob(xabar.sozlama, platforma, send) : runExportJob(xabar.sozlama, platforma, send, sahifa);
  ish.catch((xato: unknown) => send({ tur: 'xato', matn: errorMessage(xato) }));
};
