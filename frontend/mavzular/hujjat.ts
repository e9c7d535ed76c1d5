// The topics document as the screens read and change it. Every change is laid onto `mavzular.json`
// as it is when the change is written, read fresh: never a copy a screen read before its request,
// so a topic or a history entry written meanwhile (by a run that ended) stays.
import { invokeLoyihaOqi, invokeMavzularOqi, invokeMavzularOqiVersiya, invokeMavzularYozAsos, invokeSonggilarOqi, invokeSsenariyOqi, storeTopicsInBrowser } from '../kopruk/buyruqlar';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { isDesktopShell } from '../kopruk/kopruk';
import { parseRecentProjects } from '../project';
import { readStored, writeStored } from '../ui/xotira';
import { addTopicHistory, backfillTopicHistory, readTopicsDoc, topicHistoryHasProject, topicsDocForSave, type TopicHistoryEntry, type TopicsDoc, type TopicsFile } from './mavzular';

let backfilled = false;

/** The stored document; the first read of a program run also takes in the topics of earlier projects. */
export async function loadTopicsDoc(): Promise<TopicsDoc> {
  const doc = readTopicsDoc(await invokeMavzularOqi());
  if (backfilled || doc.yangiroq) return doc;
  backfilled = true;
  try {
    const tarix = await backfillTopicHistory(doc.fayl.tarix, {
      songgilar: async () => parseRecentProjects(await invokeSonggilarOqi()),
      loyiha: invokeLoyihaOqi,
      ish: invokeSsenariyOqi,
    });
    if (tarix === doc.fayl.tarix) return doc;
    const topilgan = tarix.filter((h) => !doc.fayl.tarix.includes(h));
    return await changeTopicsDoc((now) => ({ ...now, tarix: topilgan.reduce((t, h) => (topicHistoryHasProject(t, h.loyiha) ? t : addTopicHistory(t, h)), now.tarix) }));
  } catch {
    return doc;
  }
}

/** One change of the topics document: the stored one in, the changed one out (the same one: no change). */
export type TopicsChange = (now: TopicsFile) => TopicsFile;

// Inside a window of the program the host keeps the document with its version; a plain browser keeps
// it in local storage, written by this page alone.
const localPath = 'mavzular.json';
const topicsDocument: DocumentAccess<TopicsDoc> = {
  kalit: 'mavzular',
  readRaw: async () => (isDesktopShell() ? invokeMavzularOqiVersiya() : { qiymat: await invokeMavzularOqi(), versiya: '', yol: localPath }),
  writeRaw: async (doc, asos) => {
    if (isDesktopShell()) return invokeMavzularYozAsos(topicsDocForSave(doc.fayl), asos);
    storeTopicsInBrowser(topicsDocForSave(doc.fayl));
    return { qiymat: null, versiya: '', yol: localPath };
  },
  parse: readTopicsDoc,
};

/**
 * Lays `ozgarish` onto the stored document as it is, based on the version read (read and laid again
 * when another page wrote meanwhile), and writes it when it changed; a document a newer program wrote
 * is left alone. Answers the document as it is then.
 */
export async function changeTopicsDoc(ozgarish: TopicsChange): Promise<TopicsDoc> {
  const w = await changeDocument(topicsDocument, (doc) => {
    if (doc.yangiroq) return doc;
    const fayl = ozgarish(doc.fayl);
    return fayl === doc.fayl ? doc : { fayl, yangiroq: false };
  });
  return w.qiymat;
}

/** Adds a project's topic to the history (one entry per project). */
export async function recordTopic(entry: Omit<TopicHistoryEntry, 'sana'>): Promise<void> {
  const sana = new Date().toISOString();
  await changeTopicsDoc((now) => ({ ...now, tarix: addTopicHistory(now.tarix, { ...entry, sana }) }));
}

/** Removes one of the channel's own topics. */
export function removeOwnTopic(id: string): Promise<TopicsDoc> {
  return changeTopicsDoc((now) => (now.oz.some((t) => t.id === id) ? { ...now, oz: now.oz.filter((t) => t.id !== id) } : now));
}

const seedKey = 'zentovira:mavzuUrug';

/** The gallery's order seed without a channel: a random base-36 text kept for this user. */
export function gallerySeed(): string {
  const saved = readStored(seedKey);
  if (saved !== null && saved !== '') return saved;
  let urug = '';
  while (urug.length < 10) urug += Math.floor(Math.random() * 36).toString(36);
  writeStored(seedKey, urug);
  return urug;
}
