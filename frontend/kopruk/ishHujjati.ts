// A project's work documents in its `aqlli` folder (the assistant's conversation, the marks file) as
// versioned documents: their stored text, null when there is none.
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
