// Projects and media files: the project folder, its work documents, recent projects, the video
// archive, media import and the file and folder pickers.
import { invokeCommand } from '../kopruk';
import { listDocuments, readListDocument, readListDocumentVersion, writeListDocumentBased } from './royxatlar';
import type { FileFacts, FolderStatus, PromptPackage, RecentProject, ZipImport } from './turlar';

/** The stored `loyiha.json`, or null when the folder holds no project. */
export function invokeLoyihaOqi(papka: string): Promise<unknown> {
  return invokeCommand('loyiha_oqi', { papka });
}

/** The stored `loyiha.json` with its version: {qiymat, versiya, yol}. */
export function invokeLoyihaOqiVersiya(papka: string): Promise<unknown> {
  return invokeCommand('loyiha_oqi', { papka, versiya: true });
}

export function invokeLoyihaYarat(papka: string, malumot: unknown): Promise<null> {
  return invokeCommand('loyiha_yarat', { papka, malumot });
}

/**
 * Saves the project based on the stored version `asos` (refused when it moved on); answers {qiymat,
 * versiya, yol}. `qoy`, a holder's id, lets go of its editing hold once the write has been handled
 * (a page that is going).
 */
export function invokeLoyihaSaqlaAsos(papka: string, malumot: unknown, asos: string, qoy?: string): Promise<unknown> {
  return invokeCommand('loyiha_saqla', qoy === undefined ? { papka, malumot, asos } : { papka, malumot, asos, qoy });
}

export function invokePapkaHolati(papka: string): Promise<FolderStatus> {
  return invokeCommand('papka_holati', { papka });
}

/** Reads a prompt package folder. */
export function invokePaketOqi(papka: string): Promise<PromptPackage> {
  return invokeCommand('paket_oqi', { papka });
}

/** Copies a file into the project's `rasm`, `video` or `ovoz` folder under `nom`; answers the stored name. */
export function invokeSahnaNusxa(papka: string, manba: string, ichki: string, nom: string): Promise<string> {
  return invokeCommand('sahna_nusxa', { papka, manba, ichki, nom });
}

/** A work document of the project's `aqlli` folder, or null when it does not exist. */
export function invokeAqlliOqi(papka: string, nom: string): Promise<string | null> {
  return invokeCommand('aqlli_oqi', { papka, nom });
}

/** A work document's text with its version: {qiymat, versiya, yol}. */
export function invokeAqlliOqiVersiya(papka: string, nom: string): Promise<unknown> {
  return invokeCommand('aqlli_oqi', { papka, nom, versiya: true });
}

/** Writes a work document based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeAqlliYozAsos(papka: string, nom: string, matn: string, asos: string): Promise<unknown> {
  return invokeCommand('aqlli_yoz', { papka, nom, matn, asos });
}

/** Opens an HTML work document in the user's browser. */
export function invokeAqlliOch(papka: string, nom: string): Promise<null> {
  return invokeCommand('aqlli_och', { papka, nom });
}

/** The stored video archive `video-arxiv.json` (local storage outside a window), or null. */
export function invokeArxivOqi(): Promise<unknown> {
  return readListDocument(listDocuments.arxiv);
}

/** The stored video archive with its version: {qiymat, versiya, yol}. */
export function invokeArxivOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.arxiv);
}

/**
 * Stores the video archive based on the stored version `asos` (refused when it moved on) and, inside
 * a window, its Markdown text beside it; answers {qiymat: the Markdown file's path ("" outside a
 * window), versiya, yol}.
 */
export function invokeArxivYozAsos(malumot: unknown, md: string, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.arxiv, malumot, asos, { md });
}

/** Shows `video-arxiv.md` in the file manager. */
export function invokeArxivKorsat(): Promise<null> {
  return invokeCommand('arxiv_korsat');
}

/** The stored recent-projects document (local storage outside a window), or null. */
export function invokeSonggilarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.songgilar);
}

/** The stored recent-projects document with its version: {qiymat, versiya, yol}. */
export function invokeSonggilarOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.songgilar);
}

/** Stores the recent projects as {versiya 1, loyihalar} based on the stored version `asos`; answers {qiymat, versiya, yol}. */
export function invokeSonggilarYozAsos(loyihalar: readonly RecentProject[], asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.songgilar, { versiya: 1, loyihalar }, asos);
}

/** The default work folder inside Downloads. */
export function invokeStandartJoy(): Promise<string> {
  return invokeCommand('standart_joy');
}

export function invokeFaylIzi(yol: string): Promise<FileFacts> {
  return invokeCommand('fayl_izi', { yol });
}

/** Lets the user choose media or ZIP files; an empty list when cancelled. */
export function invokeFayllarTanla(sarlavha: string): Promise<string[]> {
  return invokeCommand('fayllar_tanla', { sarlavha });
}

/** Lets the user choose a folder; null when cancelled. */
export function invokePapkaTanla(sarlavha: string): Promise<string | null> {
  return invokeCommand('papka_tanla', { sarlavha });
}

/** Unpacks the media of a ZIP file into the project's folders. */
export function invokeZipOch(yol: string, papka: string): Promise<ZipImport> {
  return invokeCommand('zip_och', { yol, papka });
}
