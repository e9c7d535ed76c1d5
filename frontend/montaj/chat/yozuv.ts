// The conversation document's write path: every change (the messages a reply adds, a result, the
// instructions it remembers) is laid onto `chat.json` as it is when the change is written, based on
// the version read, never a whole copy an editor read earlier. An editor closed during a job, the
// one opened after it and an editor in another page all write here, and each open editor hears them.
import { type DocumentWatch, watchDocument } from '../../kopruk/hujjatlar';
import { changeWorkText, workDocument } from '../../kopruk/ishHujjati';
import { chatFileName, parseSmartChat, serializeSmartChat, type SmartChat } from './hujjat';

/** One change of the conversation: the document as it is now in, the changed one out (the same one: no change). */
export type ChatChange = (now: SmartChat) => SmartChat;

/** Lays `ozgarish` onto the folder's stored conversation and writes it when it changed; answers the document as it is then. */
export async function changeChat(papka: string, ozgarish: ChatChange): Promise<SmartChat> {
  const matn = await changeWorkText(papka, chatFileName, (matn) => {
    const now = parseSmartChat(matn);
    const next = ozgarish(now);
    return next === now ? matn : serializeSmartChat(next);
  });
  return parseSmartChat(matn);
}

/** Hears the folder's conversation: as first read, then every write of it in this page or another. */
export function watchChat(papka: string, deliver: (chat: SmartChat) => void): DocumentWatch<string | null> {
  return watchDocument(workDocument(papka, chatFileName), (matn) => deliver(parseSmartChat(matn)));
}
