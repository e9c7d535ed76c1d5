// The conversation document's write path: every change (the messages a reply adds, a result, the
// instructions it remembers) is laid onto `chat.json` as it is when the change is written, never a
// whole copy an editor read earlier. An editor closed during a job and the one opened after it both
// write here; the writes of one folder go one after another, and every open editor hears them.
import { invokeAqlliOqi, invokeAqlliYoz } from '../../kopruk/buyruqlar/loyiha';
import { chatFileName, parseSmartChat, serializeSmartChat, type SmartChat } from './hujjat';

/** One change of the conversation: the document as it is now in, the changed one out (the same one: no change). */
export type ChatChange = (now: SmartChat) => SmartChat;

type Listener = (papka: string, chat: SmartChat) => void;

const queues = new Map<string, Promise<unknown>>();
const listeners = new Set<Listener>();

/** Lays `ozgarish` onto the folder's stored conversation, writes it when it changed and tells every listener; answers the document as it is then. */
export function changeChat(papka: string, ozgarish: ChatChange): Promise<SmartChat> {
  const before = queues.get(papka) ?? Promise.resolve();
  const run = before.then(
    () => layChange(papka, ozgarish),
    () => layChange(papka, ozgarish),
  );
  const tail = run.catch(() => undefined);
  queues.set(papka, tail);
  void tail.then(() => {
    if (queues.get(papka) === tail) queues.delete(papka);
  });
  return run;
}

async function layChange(papka: string, ozgarish: ChatChange): Promise<SmartChat> {
  const oldin = parseSmartChat(await invokeAqlliOqi(papka, chatFileName));
  const chat = ozgarish(oldin);
  if (chat === oldin) return chat;
  await invokeAqlliYoz(papka, chatFileName, serializeSmartChat(chat));
  for (const f of [...listeners]) {
    try {
      f(papka, chat);
    } catch {
      // A view's failure to show the change does not undo the write.
    }
  }
  return chat;
}

/** Hears every written conversation; answers the function that stops listening. */
export function onChatWritten(f: Listener): () => void {
  listeners.add(f);
  return () => void listeners.delete(f);
}
