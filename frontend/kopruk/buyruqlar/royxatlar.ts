// The seven per-user list documents. Inside a window of the program they are the host's files;
// in a plain browser the page keeps them in local storage as compact JSON text. More than one page
// writes them, so a write names the version it was based on: the host's version in a window, the
// stored text itself in local storage.
import { invokeCommand, isDesktopShell } from '../kopruk';
import { staleBaseRejection } from '../hujjatlar';

export interface ListDocument {
  oqish: string;
  yozish: string;
  kalit: string;
}

export const listDocuments = {
  kanallar: { oqish: 'kanallar_oqi', yozish: 'kanallar_yoz', kalit: 'zentovira:kanallar' },
  shablonlar: { oqish: 'shablonlar_oqi', yozish: 'shablonlar_yoz', kalit: 'zentovira:shablonlar' },
  uslublar: { oqish: 'uslublar_oqi', yozish: 'uslublar_yoz', kalit: 'zentovira:uslublar' },
  personajlar: { oqish: 'personajlar_oqi', yozish: 'personajlar_yoz', kalit: 'zentovira:personajlar' },
  mavzular: { oqish: 'mavzular_oqi', yozish: 'mavzular_yoz', kalit: 'zentovira:mavzular' },
  arxiv: { oqish: 'arxiv_oqi', yozish: 'arxiv_yoz', kalit: 'zentovira:video-arxiv' },
  songgilar: { oqish: 'songgilar_oqi', yozish: 'songgilar_yoz', kalit: 'zentovira:songgi' },
} satisfies Record<string, ListDocument>;

/** The stored document, or null when there is none. A broken stored text rejects with the parser's error. */
export async function readListDocument(hujjat: ListDocument): Promise<unknown> {
  if (isDesktopShell()) return invokeCommand(hujjat.oqish);
  return JSON.parse(localStorage.getItem(hujjat.kalit) ?? 'null');
}

/** The stored document with its version: {qiymat, versiya, yol}; the version is "" when there is none. */
export async function readListDocumentVersion(hujjat: ListDocument): Promise<unknown> {
  if (isDesktopShell()) return invokeCommand(hujjat.oqish, { versiya: true });
  const matn = localStorage.getItem(hujjat.kalit);
  return { qiymat: JSON.parse(matn ?? 'null'), versiya: matn ?? '', yol: hujjat.kalit };
}

/**
 * Stores the document based on the version `asos`, refused (nothing stored) when the stored one has
 * moved on; answers {qiymat: the host's answer, versiya, yol}. `qoshimcha` are further arguments that
 * only the host's command takes.
 */
export async function writeListDocumentBased(hujjat: ListDocument, malumot: unknown, asos: string, qoshimcha: Record<string, unknown> = {}): Promise<unknown> {
  if (isDesktopShell()) return invokeCommand(hujjat.yozish, { malumot, ...qoshimcha, asos });
  if ((localStorage.getItem(hujjat.kalit) ?? '') !== asos) throw new Error(staleBaseRejection);
  const matn = JSON.stringify(malumot);
  localStorage.setItem(hujjat.kalit, matn);
  return { qiymat: null, versiya: matn, yol: hujjat.kalit };
}
