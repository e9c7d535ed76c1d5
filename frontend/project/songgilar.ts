// The recent-projects list `songgi-loyihalar.json`: read leniently, newest first, at most 30.
import { folderKey, getBaseName } from './nomlar';
import { isRecord } from './qiymat';
import type { RecentProject } from '../kopruk/buyruqlar/turlar';

export type { RecentProject };

export const recentProjectsLimit = 30;

/** The stored list, most recent first, each folder once; any stored value reads. */
export function parseRecentProjects(qiymat: unknown): RecentProject[] {
  const royxat = isRecord(qiymat) ? qiymat.loyihalar : undefined;
  if (!Array.isArray(royxat)) return [];
  const korilgan = new Set<string>();
  const natija: RecentProject[] = [];
  for (const q of royxat) {
    if (!isRecord(q)) continue;
    const { yol, nom, ochilgan } = q;
    if (typeof yol !== 'string' || yol === '' || korilgan.has(folderKey(yol))) continue;
    korilgan.add(folderKey(yol));
    natija.push({
      yol,
      nom: typeof nom === 'string' && nom !== '' ? nom : getBaseName(yol),
      ochilgan: typeof ochilgan === 'string' ? ochilgan : '',
    });
    if (natija.length === recentProjectsLimit) break;
  }
  return natija;
}

/** The list after opening a project: it goes first with the time, without its older entry. */
export function addRecentProject(royxat: readonly RecentProject[], papka: string, nom: string, vaqt: Date): RecentProject[] {
  const kalit = folderKey(papka);
  return [{ yol: papka, nom, ochilgan: vaqt.toISOString() }, ...royxat.filter((l) => folderKey(l.yol) !== kalit)].slice(0, recentProjectsLimit);
}
