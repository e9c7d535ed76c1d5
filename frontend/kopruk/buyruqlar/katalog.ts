// Channels, templates, styles and characters: four list documents and the channel logos.
import { invokeCommand } from '../kopruk';
import { listDocuments, readListDocument, writeListDocument } from './royxatlar';

/** The stored `kanallar.json` (local storage outside a window), or null. */
export function invokeKanallarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.kanallar);
}

export async function invokeKanallarYoz(malumot: unknown): Promise<void> {
  await writeListDocument(listDocuments.kanallar, malumot);
}

/** Copies a picture into the logo folder for a channel; answers the stored path. */
export function invokeLogoSaqla(id: string, manba: string): Promise<string> {
  return invokeCommand('logo_saqla', { id, manba });
}

/** The stored `shablonlar.json` (local storage outside a window), or null. */
export function invokeShablonlarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.shablonlar);
}

export async function invokeShablonlarYoz(malumot: unknown): Promise<void> {
  await writeListDocument(listDocuments.shablonlar, malumot);
}

/** The stored `uslublar.json` (local storage outside a window), or null. */
export function invokeUslublarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.uslublar);
}

export async function invokeUslublarYoz(malumot: unknown): Promise<void> {
  await writeListDocument(listDocuments.uslublar, malumot);
}

/** The stored `personajlar.json` (local storage outside a window), or null. */
export function invokePersonajlarOqi(): Promise<unknown> {
  return readListDocument(listDocuments.personajlar);
}

export async function invokePersonajlarYoz(malumot: unknown): Promise<void> {
  await writeListDocument(listDocuments.personajlar, malumot);
}
