// Channels, templates, styles and characters: four list documents and the channel logos.
import { invokeCommand } from '../kopruk';
import { listDocuments, readListDocument, readListDocumentVersion, writeListDocumentBased } from './royxatlar';

/** The stored `kanallar.json` (local storage outside a window), or null. */
export function invokeKanallarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.kanallar);
}

/** The stored `kanallar.json` with its version: {qiymat, versiya, yol}. */
export function invokeKanallarOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.kanallar);
}

/** Stores `kanallar.json` based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeKanallarYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.kanallar, malumot, asos);
}

/** Copies a picture into the logo folder for a channel; answers the stored path. */
export function invokeLogoSaqla(id: string, manba: string): Promise<string> {
  return invokeCommand('logo_saqla', { id, manba });
}

/** The stored `shablonlar.json` (local storage outside a window), or null. */
export function invokeShablonlarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.shablonlar);
}

/** The stored `shablonlar.json` with its version: {qiymat, versiya, yol}. */
export function invokeShablonlarOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.shablonlar);
}

/** Stores `shablonlar.json` based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeShablonlarYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.shablonlar, malumot, asos);
}

/** The stored `uslublar.json` (local storage outside a window), or null. */
export function invokeUslublarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.uslublar);
}

/** The stored `uslublar.json` with its version: {qiymat, versiya, yol}. */
export function invokeUslublarOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.uslublar);
}

/** Stores `uslublar.json` based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeUslublarYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.uslublar, malumot, asos);
}

/** The stored `personajlar.json` (local storage outside a window), or null. */
export function invokePersonajlarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.personajlar);
}

/** The stored `personajlar.json` with its version: {qiymat, versiya, yol}. */
export function invokePersonajlarOqiVersiya(): Promise<unknown> {
  return readListDocumentVersion(listDocuments.personajlar);
}

/** Stores `personajlar.json` based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokePersonajlarYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return writeListDocumentBased(listDocuments.personajlar, malumot, asos);
}
