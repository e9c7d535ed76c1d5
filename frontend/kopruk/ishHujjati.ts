// A project's work documents in its `aqlli` folder (the assistant's conversation, the marks file, the
// automatic mode's steps...) as versioned documents: their stored text, null when there is none.
import { invokeAqlliOqiVersiya, invokeAqlliYozAsos } from './buyruqlar/loyiha';
import { changeDocument, type DocumentAccess } from './hujjatlar';

/** The work document `nom` of `papka`; the writes of one document go one after another in the page. */
export function workDocument(papka: string, nom: string): DocumentAccess<string | null> {
  return {
    kalit: `aqlli:${papka}:${nom}`,
    readRaw: () => invokeAqlliOqiVersiya(papka, nom),
    writeRaw: (matn, asos) => invokeAqlliYozAsos(papka, nom, matn ?? '', asos),
    parse: (qiymat) => (typeof qiymat === 'string' ? qiymat : null),
  };
}

/** Lays a change of the text onto the document as it is, based on the version read; answers the text then. */
export async function changeWorkText(papka: string, nom: string, ozgarish: (matn: string | null) => string | null): Promise<string | null> {
  return (await changeDocument(workDocument(papka, nom), ozgarish)).qiymat;
}

/** Writes `matn` as a new work document only when there is none yet (based on no file); answers whether it was written. */
export async function createWorkText(papka: string, nom: string, matn: string): Promise<boolean> {
  let yozildi = false;
  await changeWorkText(papka, nom, (now) => {
    yozildi = now === null;
    return now === null ? matn : now;
  });
  return yozildi;
}

/** How a work document's text is read and written as a value. */
export interface WorkJson<T> {
  /** The stored text as a value; null when the text must be left alone (a newer program's). */
  oqi(matn: string | null): T | null;
  yoz(hujjat: T): string;
}

/**
 * Lays a change of the value onto the work document as it is (read fresh, based on the version read)
 * and writes it when its text changed; a text `f.oqi` leaves alone is never written. Answers the value
 * as stored then (null: left alone).
 */
export async function changeWorkJson<T>(papka: string, nom: string, f: WorkJson<T>, ozgarish: (now: T) => T): Promise<T | null> {
  const matn = await changeWorkText(papka, nom, (now) => {
    const hujjat = f.oqi(now);
    if (hujjat === null) return now;
    const yangi = ozgarish(hujjat);
    if (yangi === hujjat) return now;
    const text = f.yoz(yangi);
    return text === now ? now : text;
  });
  return f.oqi(matn);
}
