// The built-in sound library as the editor reads it: the catalogue's sounds in the library folder.
import { sfxCatalogue } from '../katalog/sfx';
import type { LibraryAccess, LibrarySound } from '../project/manbalar';

export const librarySounds: readonly LibrarySound[] = sfxCatalogue.bandlar;
const byId = new Map(librarySounds.map((t) => [t.id, t]));

/** A library sound's name, for clip labels. */
export const librarySoundName = (id: string): string | undefined => byId.get(id)?.nom;

export function libraryAccess(papka: string): LibraryAccess {
  return { papka, topish: (id) => byId.get(id) };
}
