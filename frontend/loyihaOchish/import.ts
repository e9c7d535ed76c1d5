// Media brought into an open project: ZIP archives are unpacked into its folders, the other files
// and the archives' sounds join its media list.
import { addMediaFiles, getBaseName, type ProjectDoc } from '../project';
import { uiText } from '../matnlar';
import type { ZipImport } from '../kopruk/buyruqlar';

export interface MediaImportBackend {
  zipOch(yol: string, papka: string): Promise<ZipImport>;
  loyihaSaqla(papka: string, malumot: unknown): Promise<null>;
}

export interface MediaImported {
  loyiha: ProjectDoc;
  xabarlar: string[];
}

/** Imports the chosen files in order; the project is saved once when its media list grew. */
export async function importMediaFiles(b: MediaImportBackend, papka: string, loyiha: ProjectDoc, yollar: readonly string[]): Promise<MediaImported> {
  const xabarlar: string[] = [];
  const fayllar: { yol: string }[] = [];
  for (const yol of yollar) {
    if (!getBaseName(yol).toLowerCase().endsWith('.zip')) {
      fayllar.push({ yol });
      continue;
    }
    const z = await b.zipOch(yol, papka);
    xabarlar.push(uiText('media.zip', { rasm: z.rasm, video: z.video, ovoz: z.ovoz.length, otkazildi: z.otkazildi }));
    fayllar.push(...z.ovoz.map((o) => ({ yol: o })));
  }
  const qoshildi = addMediaFiles(loyiha, fayllar);
  if (qoshildi.rad.length > 0) xabarlar.push(uiText('media.rad', { nomlar: qoshildi.rad.join(', ') }));
  if (qoshildi.loyiha !== loyiha) await b.loyihaSaqla(papka, qoshildi.loyiha);
  return { loyiha: qoshildi.loyiha, xabarlar };
}
