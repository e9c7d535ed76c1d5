// The topics document as the screens read and save it.
import { invokeLoyihaOqi, invokeMavzularOqi, invokeMavzularYoz, invokeSonggilarOqi, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import { parseRecentProjects } from '../project';
import { readStored, writeStored } from '../ui/xotira';
import { addTopicHistory, backfillTopicHistory, readTopicsDoc, topicsDocForSave, type TopicHistoryEntry, type TopicsDoc, type TopicsFile } from './mavzular';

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
    return tarix === doc.fayl.tarix ? doc : await saveTopicsDoc(doc, { ...doc.fayl, tarix: [...tarix] });
  } catch {
    return doc;
  }
}

/** Saves the document unless a newer program wrote the stored one. */
export async function saveTopicsDoc(doc: TopicsDoc, fayl: TopicsFile): Promise<TopicsDoc> {
  if (doc.yangiroq) return doc;
  await invokeMavzularYoz(topicsDocForSave(fayl));
  return { fayl, yangiroq: false };
}

/** Adds a project's topic to the history (one entry per project) and saves the document. */
export async function recordTopic(entry: Omit<TopicHistoryEntry, 'sana'>): Promise<void> {
  const doc = await loadTopicsDoc();
  await saveTopicsDoc(doc, { ...doc.fayl, tarix: addTopicHistory(doc.fayl.tarix, { ...entry, sana: new Date().toISOString() }) });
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
