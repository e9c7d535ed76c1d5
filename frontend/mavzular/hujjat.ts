// The topics document as the screens read and save it.
import { invokeMavzularOqi, invokeMavzularYoz } from '../kopruk/buyruqlar';
import { readTopicsDoc, topicsDocForSave, type TopicsDoc, type TopicsFile } from './mavzular';

export async function loadTopicsDoc(): Promise<TopicsDoc> {
  return readTopicsDoc(await invokeMavzularOqi());
}

/** Saves the document unless a newer program wrote the stored one. */
export async function saveTopicsDoc(doc: TopicsDoc, fayl: TopicsFile): Promise<TopicsDoc> {
  if (doc.yangiroq) return doc;
  await invokeMavzularYoz(topicsDocForSave(fayl));
  return { fayl, yangiroq: false };
}

const seedKey = 'zentovira:mavzuUrug';

/** The gallery's order seed without a channel: a random base-36 text kept for this user. */
export function gallerySeed(): string {
  const saved = localStorage.getItem(seedKey);
  if (saved !== null && saved !== '') return saved;
  let urug = '';
  while (urug.length < 10) urug += Math.floor(Math.random() * 36).toString(36);
  localStorage.setItem(seedKey, urug);
  return urug;
}
