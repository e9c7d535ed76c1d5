// The colour grades a drawing style may name as its frame filter, as canvas filter texts. The
// filters are the catalogue's own: the registry hands its filter table over once it is built.
import type { FiltrElementi } from '../elementTurlari';

let filtrlar: ReadonlyMap<string, FiltrElementi> = new Map();

/** Called by the catalogue with its filters; element modules cannot import the registry that loads them. */
export function setFrameFilters(jadval: ReadonlyMap<string, FiltrElementi>): void {
  filtrlar = jadval;
}

/** The filter text of a frame filter id; empty for none or an unknown id. */
export function frameFilterText(id: string | null | undefined): string {
  return (id ? filtrlar.get(id)?.css({}) : undefined) ?? '';
}
