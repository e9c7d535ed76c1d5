// Where a thumbnail's base picture comes from: the clip under the editor's play head, the project's
// and the source package's thumbnail pictures ("T" names); and the "T" ids of new AI concepts.
import { compareNames, getBaseName, getMediaKind, joinPath, type Clip, type ProjectDoc } from '../project';
import type { ThumbnailConcept } from '../ssenariy';
import type { ThumbBase, ThumbConcept } from './muqova';

const thumbPicture = /^T(\d+)(?:-[^/\\]+)?\.(?:png|jpe?g|webp)$/iu;

/** The "T" number of a thumbnail picture's name, or null for any other name. */
export function thumbPictureNumber(nom: string): number | null {
  const m = thumbPicture.exec(nom);
  return m && nom.startsWith('T') ? Number(m[1]) : null;
}

/** The thumbnail pictures of the project's and the package's picture folders, in natural order. */
export function thumbPictures(folders: readonly { papka: string; rasm: readonly string[] }[]): string[] {
  const out: { nom: string; yol: string }[] = [];
  for (const f of folders) {
    for (const nom of f.rasm) if (thumbPictureNumber(nom) !== null) out.push({ nom, yol: joinPath(joinPath(f.papka, 'rasm'), nom) });
  }
  return out.sort((a, b) => compareNames(a.nom, b.nom)).map((x) => x.yol);
}

export type ClipFile = (k: Clip) => { yol: string; turi: 'rasm' | 'video' | 'ovoz' } | null;

/** The first picture or video clip under the play head on an open video track, with its frame time. */
export function baseAtPlayhead(loyiha: Pick<ProjectDoc, 'yolaklar' | 'kliplar'>, ms: number, resolve: ClipFile): ThumbBase | null {
  for (const track of loyiha.yolaklar) {
    if (track.tur !== 'video' || !track.ochiq) continue;
    const under = loyiha.kliplar
      .filter((k) => k.yolakId === track.id && (k.turi === 'rasm' || k.turi === 'video') && k.boshlanish <= ms && ms < k.boshlanish + k.davomiylik)
      .sort((a, b) => a.boshlanish - b.boshlanish);
    for (const k of under) {
      const file = resolve(k);
      if (file === null || file.turi === 'ovoz') continue;
      if (file.turi === 'rasm') return { yol: file.yol, video: false, vaqt: 0 };
      const vaqt = Math.round(k.kesim + (ms - k.boshlanish) * k.tezlik);
      return { yol: file.yol, video: true, vaqt: Math.min(86_400_000, Math.max(0, vaqt)) };
    }
  }
  return null;
}

/** A chosen file as a base: pictures and videos (from their first frame); anything else null. */
export function baseOfFile(yol: string): ThumbBase | null {
  const kind = getMediaKind(yol);
  if (kind === 'rasm') return { yol, video: false, vaqt: 0 };
  if (kind === 'video') return { yol, video: true, vaqt: 0 };
  return null;
}

/**
 * New concepts with the lowest "T" numbers that no kept concept and no thumbnail picture uses, placed
 * before the kept ones; at most nine in all.
 */
export function addConcepts(kept: readonly ThumbConcept[], fresh: readonly ThumbnailConcept[], pictureNames: readonly string[]): { konseptlar: ThumbConcept[]; soni: number } {
  const used = new Set<number>(kept.map((c) => Number(c.id.slice(1))));
  for (const nom of pictureNames) {
    const n = thumbPictureNumber(getBaseName(nom));
    if (n !== null) used.add(n);
  }
  const added: ThumbConcept[] = [];
  let n = 1;
  for (const c of fresh.slice(0, 9)) {
    while (used.has(n)) n++;
    if (n > 9999) break;
    used.add(n);
    added.push({ ...c, id: `T${n}` });
  }
  return { konseptlar: [...added, ...kept].slice(0, 9), soni: added.length };
}
