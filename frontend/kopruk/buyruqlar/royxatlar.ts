// The seven per-user list documents. Inside a window of the program they are the host's files;
// in a plain browser the page keeps them in local storage as compact JSON text.
import { invokeCommand, isDesktopShell } from '../kopruk';

interface ListDocument {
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

/** Stores the document; `qoshimcha` are further arguments that only the host's command takes. */
export async function writeListDocument(hujjat: ListDocument, malumot: unknown, qoshimcha: Record<string, unknown> = {}): Promise<unknown> {
  if (isDesktopShell()) return invokeCommand(hujjat.yozish, { malumot, ...qoshimcha });
  localStorage.setItem(hujjat.kalit, JSON.stringify(malumot));
  return undefined;
}
