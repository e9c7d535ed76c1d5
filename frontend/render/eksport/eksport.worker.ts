/// <reference lib="webworker" />
// The export worker: one per export and one per speed measurement. It never touches the disk; its
// file goes to the page in chunks, each written before the next is made. An export worker may start
// further instances of this script as helpers that draw and encode runs of frames for it.
import { runRequest } from './ishchi';
import { helperPlatform, workerPlatform } from './ishchiPlatforma';
import type { ExportWorkerEvent, ExportWorkerMessage } from './turlar';
import { runHelper, type HelperEvent, type HelperMessage } from './yordamchi';
import { PageRequests } from './yozuvchi';

const scope = self as unknown as DedicatedWorkerGlobalScope;
const send = (xabar: ExportWorkerEvent, kochir: Transferable[] = []) => scope.postMessage(xabar, kochir);
const sahifa = new PageRequests(send);
const platforma = workerPlatform();
let yordamchi: ((x: HelperMessage) => void) | null = null;

scope.onmessage = (hodisa: MessageEvent<ExportWorkerMessage | HelperMessage>) => {
  const xabar = hodisa.data;
  if (xabar.tur === 'yordamchi' || xabar.tur === 'bolak') {
    yordamchi ??= runHelper({ postMessage: (x: HelperEvent, kochir: Transferable[]) => scope.postMessage(x, kochir) }, helperPlatform());
    yordamchi(xabar);
    return;
  }
  if (xabar.tur === 'javob') {
    sahifa.javob(xabar.id);
    return;
  }
  void runRequest(xabar, platforma, send, sahifa);
};
