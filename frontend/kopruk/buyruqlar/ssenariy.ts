// The script pipeline and publishing texts: the script work document, topics, the prompt queue
// file, script files, SEO texts and thumbnails.
import { invokeCommand } from '../kopruk';
import { asBytes, upload } from './asos';
import { listDocuments, readListDocument, readListDocumentVersion, writeListDocumentBased } from './royxatlar';

/** The project's script work document `ssenariy/ish.json`, or null. */
export function invokeSsenariyOqi(papka: string): Promise<unknown> {
  return invokeCommand('ssenariy_oqi', { papka });
}

/** The stored `mavzular.json` with its version: {qiymat, versiya, yol}. */
export function invokeMavzularOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.mavzular);
}

/** Stores `mavzular.json` based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeMavzularYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.mavzular, malumot, asos);
}

/** The stored script work with its version: {qiymat, versiya, yol}. */
export function invokeSsenariyOqiVersiya(papka: string): Promise<unknown> {
  return invokeCommand('ssenariy_oqi', { papka, versiya: true });
}

/** Stores the script work based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeSsenariyYozAsos(papka: string, malumot: unknown, manbalar: string, asos: string): Promise<unknown> {
  return invokeCommand('ssenariy_yoz', { papka, malumot, manbalar, asos });
}

/** The stored `mavzular.json` (local storage outside a window), or null. */
export function invokeMavzularOqi(): Promise<unknown> {
  return readListDocument(listDocuments.mavzular);
}

/** Writes `promptlar.txt`; an existing file is replaced only with `ustiga`. Answers whether it was written. */
export function invokePromptlarYoz(papka: string, matn: string, ustiga = false): Promise<boolean> {
  return invokeCommand('promptlar_yoz', { papka, matn, ustiga });
}

/** The work folder of AI calls made outside a project. */
export function invokeUstaAiPapka(): Promise<string> {
  return invokeCommand('usta_ai_papka');
}

/** The bytes of a script file (.txt or .md). */
export function invokeSkriptOqi(yol: string): Promise<Uint8Array> {
  return asBytes(invokeCommand('skript_oqi', { yol }));
}

/** Lets the user choose script files; an empty list when cancelled. */
export function invokeSkriptTanla(sarlavha: string): Promise<string[]> {
  return invokeCommand('skript_tanla', { sarlavha });
}

/** A text of the project's `seo` folder, or null. */
export function invokeSeoOqi(papka: string, nom: string): Promise<string | null> {
  return invokeCommand('seo_oqi', { papka, nom });
}

export function invokeSeoYoz(papka: string, nom: string, matn: string): Promise<string> {
  return invokeCommand('seo_yoz', { papka, nom, matn });
}

/** A text of the project's `prevyu` folder, or null. */
export function invokePrevyuOqi(papka: string, nom: string): Promise<string | null> {
  return invokeCommand('prevyu_oqi', { papka, nom });
}

export function invokePrevyuYoz(papka: string, nom: string, matn: string): Promise<string> {
  return invokeCommand('prevyu_yoz', { papka, nom, matn });
}

/** Stores a thumbnail picture (PNG or JPEG) under `prevyu`; answers the written path. */
export function invokePrevyuRasmYoz(papka: string, nom: string, baytlar: Uint8Array | ArrayBuffer): Promise<string> {
  return upload('prevyu_rasm_yoz', baytlar, { papka, nom });
}

/** Shows a thumbnail in the file manager. */
export function invokePrevyuKorsat(papka: string, nom: string): Promise<null> {
  return invokeCommand('prevyu_korsat', { papka, nom });
}
