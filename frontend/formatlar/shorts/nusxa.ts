// Which files a Short copies into its own folder: the scene pictures and videos under their names,
// and the sound files that live inside the source project under a name free in "ovoz".
import { getFreeFileName, joinPath, getBaseName } from '../../project/nomlar';
import type { Clip, MediaKind, ProjectDoc } from '../../project/turlar';

export interface FileCopy {
  manba: string;
  ichki: 'rasm' | 'video' | 'ovoz';
  nom: string;
}

const sep = (yol: string) => yol.replace(/\\/gu, '/');

function insideFolder(yol: string, papka: string): boolean {
  const ildiz = sep(papka).replace(/\/+$/u, '') + '/';
  return sep(yol).startsWith(ildiz);
}

function splitName(nom: string): [string, string] {
  const i = nom.lastIndexOf('.');
  return i > 0 ? [nom.slice(0, i), nom.slice(i + 1)] : [nom, ''];
}

/**
 * The copies a Short needs. Scene media keep their names (each name once); a sound file whose name
 * is already taken in "ovoz" by another source gets the next free name.
 */
export function planShortCopies(
  loyiha: ProjectDoc,
  manbaPapka: string,
  klipFayli: (klip: Clip) => { yol: string; turi: MediaKind } | null,
): FileCopy[] {
  const nusxalar: FileCopy[] = [];
  const rasmNomlari = new Set<string>();
  const ovozNomlari: string[] = [];
  const ovozManba = new Set<string>();
  for (const k of loyiha.kliplar) {
    if (k.manba?.tur === 'sahna') {
      const f = klipFayli(k);
      if (!f || f.turi === 'ovoz') continue;
      const nom = getBaseName(f.yol);
      if (rasmNomlari.has(nom.toLowerCase())) continue;
      rasmNomlari.add(nom.toLowerCase());
      nusxalar.push({ manba: f.yol, ichki: f.turi, nom });
    } else if (k.manba?.tur === 'fayl' && k.turi === 'ovoz' && insideFolder(k.manba.yol, manbaPapka)) {
      const yol = k.manba.yol;
      if (ovozManba.has(yol)) continue;
      ovozManba.add(yol);
      const [ildiz, kengaytma] = splitName(getBaseName(yol));
      const nom = kengaytma === '' ? getBaseName(yol) : getFreeFileName(ildiz, kengaytma, ovozNomlari);
      ovozNomlari.push(nom);
      nusxalar.push({ manba: yol, ichki: 'ovoz', nom });
    }
  }
  return nusxalar;
}

/** Points the sound clips (and media list entries) of copied files at their copies. */
export function rewriteCopiedSounds(loyiha: ProjectDoc, yangiPapka: string, nusxalandi: readonly FileCopy[]): ProjectDoc {
  const yangi = new Map(nusxalandi.filter((n) => n.ichki === 'ovoz').map((n) => [n.manba, joinPath(joinPath(yangiPapka, 'ovoz'), n.nom)]));
  if (yangi.size === 0) return loyiha;
  return {
    ...loyiha,
    kliplar: loyiha.kliplar.map((k) => {
      const y = k.manba?.tur === 'fayl' && k.turi === 'ovoz' ? yangi.get(k.manba.yol) : undefined;
      return y ? { ...k, manba: { tur: 'fayl', yol: y } } : k;
    }),
    media: loyiha.media.map((m) => {
      const y = yangi.get(m.yol);
      return y ? { ...m, yol: y } : m;
    }),
  };
}
