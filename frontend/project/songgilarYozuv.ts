// The recent-projects list as the page changes it: one change (a project opened, a card taken off)
// laid onto `songgi-loyihalar.json` as it is when written, based on the version read, so that a
// change another page made meanwhile stays.
import { invokeSonggilarOqiVersiya, invokeSonggilarYozAsos } from '../kopruk/buyruqlar/loyiha';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { folderKey } from './nomlar';
import { addRecentProject, parseRecentProjects, type RecentProject } from './songgilar';

export const recentProjectsDocument: DocumentAccess<RecentProject[]> = {
  kalit: 'songgilar',
  readRaw: invokeSonggilarOqiVersiya,
  writeRaw: (loyihalar, asos) => invokeSonggilarYozAsos(loyihalar, asos),
  parse: parseRecentProjects,
};

/** Lays `ozgarish` onto the stored list (the same list: nothing written); answers the list then. */
export async function changeRecentProjects(ozgarish: (now: RecentProject[]) => RecentProject[]): Promise<RecentProject[]> {
  return (await changeDocument(recentProjectsDocument, ozgarish)).qiymat;
}

/** Puts the opened project first with the time. */
export function recordRecentProject(papka: string, nom: string, vaqt: Date): Promise<RecentProject[]> {
  return changeRecentProjects((now) => addRecentProject(now, papka, nom, vaqt));
}

/** Takes a project's card off the list. */
export function dropRecentProject(papka: string): Promise<RecentProject[]> {
  const kalit = folderKey(papka);
  return changeRecentProjects((now) => (now.some((l) => folderKey(l.yol) === kalit) ? now.filter((l) => folderKey(l.yol) !== kalit) : now));
}
