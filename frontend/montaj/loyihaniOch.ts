// Opening a project folder into the editor: its stored project, the channel it names (watermark
// subtitle template and music), and the folder first in the recent-projects list.
import { parseProject } from '../project/hujjat';
import { recordRecentProject } from '../project/songgilarYozuv';
import type { ProjectDoc } from '../project/turlar';
import { normalizeChannelsDoc, watermarkFromChannel } from '../kutubxona/kanal';
import type { WatermarkSettings } from '../render/kompozitor';
import { errorText, toMediaUrl } from '../kopruk/buyruqlar/asos';
import { invokeKanallarOqi } from '../kopruk/buyruqlar/katalog';
import { invokeLoyihaOqi } from '../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { uiText } from '../matnlar';
import { mediaPaths } from './useMediaRefresh';

export interface OpenedProject {
  papka: string;
  loyiha: ProjectDoc;
  kanalSuvi: WatermarkSettings | null;
  yozuvShabloni: string;
  /** The channel's genre template and music volume (0..1), for the music panel. */
  kanalMusiqa: { shablon: string; balandlik: number } | null;
}

/** The project of a folder, or the sentence that says why it cannot be opened. */
export async function openProjectFolder(papka: string): Promise<OpenedProject | string> {
  let qiymat: unknown;
  try {
    qiymat = await invokeLoyihaOqi(papka);
  } catch (x) {
    return errorText(x);
  }
  const { loyiha, yangiroq } = parseProject(qiymat);
  if (yangiroq) return uiText('loyiha.yangiroq');
  if (!loyiha) return uiText('loyiha.jsonYoq', { papka });

  let kanalSuvi: WatermarkSettings | null = null;
  let yozuvShabloni = 'oddiy';
  let kanalMusiqa: OpenedProject['kanalMusiqa'] = null;
  if (loyiha.kanalId !== null) {
    try {
      const kanal = normalizeChannelsDoc(await invokeKanallarOqi()).kanallar.find((k) => k.id === loyiha.kanalId);
      const suv = watermarkFromChannel(kanal, true, toMediaUrl);
      kanalSuvi = suv === null ? null : suv.tur === 'matn' ? { ...suv, matn: suv.matn ?? undefined } : suv;
      if (kanal) {
        yozuvShabloni = kanal.subtitr;
        kanalMusiqa = { shablon: kanal.shablon, balandlik: kanal.musiqaBalandlik / 100 };
      }
    } catch {
      // Without the channel list the project opens without its watermark.
    }
  }
  // The editor asks for its pictures and sounds as it mounts: the files are served only once granted.
  await invokeMediaRuxsat(mediaPaths(papka, loyiha)).catch(() => []);
  try {
    await recordRecentProject(papka, loyiha.nom, new Date());
  } catch {
    // The recent list is a convenience; the project opens without it.
  }
  return { papka, loyiha, kanalSuvi, yozuvShabloni, kanalMusiqa };
}
