// Media brought into an open project: ZIP archives are unpacked into its folders, the other files
// and the archives' sounds join its media list.
import { addMediaFiles, getBaseName, type ProjectDoc } from '../project';
import { uiText } from '../matnlar';
import type { ZipImport } from '../kopruk/buyruqlar';

export interface MediaImportBackend {
  zipOch(yol: string, papka: string): Promise<ZipImport>;
  /** The lengths of the files in ms (null where none could be read), measured as the editor measures them. */
  olch(yollar: readonly string[]): Promise<(number | null)[]>;
  /** Lays a change onto the stored project as it is; answers the document before and after. */
  loyihaOzgartir(papka: string, ozgarish: (now: ProjectDoc) => ProjectDoc): Promise<{ oldin: ProjectDoc; loyiha: ProjectDoc }>;
}

export interface MediaImported {
  loyiha: ProjectDoc;
  xabarlar: string[];
}

/**
 * Imports the chosen files in order; the files join the media list of the project as it is stored
 * then (not a copy a screen holds), saved once when the list grew.
 */
export async function importMediaFiles(b: MediaImportBackend, papka: string, yollar: readonly string[]): Promise<MediaImported> {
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
  const uzunliklar = await b.olch(fayllar.map((f) => f.yol));
  const olchangan = fayllar.map((f, i) => ({ yol: f.yol, uzunlik: uzunliklar[i] ?? null }));
  let rad: readonly string[] = [];
  const r = await b.loyihaOzgartir(papka, (now) => {
    const qoshildi = addMediaFiles(now, olchangan);
    rad = qoshildi.rad;
    return qoshildi.loyiha;
  });
  if (rad.length > 0) xabarlar.push(uiText('media.rad', { nomlar: rad.join(', ') }));
  return { loyiha: r.loyiha, xabarlar };
}
