// Opening a project folder into the editor: its stored project, the channel it names (watermark
// subtitle template and music), and the folder first in the recent-projects list.
import { parseProject } from '../project/hujjat';
import { recordRecentProject } from '../project/songgilarYozuv';
import type { ProjectDoc } from '../project/turlar';
import { normalizeChannelsDoc, watermarkFromChannel, type ChannelProfile } from '../kutubxona/kanal';
import type { WatermarkSettings } from '../render/kompozitor';
import { errorText, toMediaUrl } from '../kopruk/buyruqlar/asos';
import { invokeKanallarOqi } from '../kopruk/buyruqlar/katalog';
import { invokeLoyihaOqi } from '../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { uiText } from '../matnlar';
import { mediaPaths } from './useMediaRefresh';

/** What the editor takes from the project's channel. */
export interface ChannelLook {
  kanalSuvi: WatermarkSettings | null;
  yozuvShabloni: string;
  /** The channel's genre template and music volume (0..1), for the music panel. */
  kanalMusiqa: { shablon: string; balandlik: number } | null;
}

export interface OpenedProject extends ChannelLook {
  papka: string;
  loyiha: ProjectDoc;
}

/** The look of the channel `kanalId` in `kanallar` (none without a channel or when it is gone). */
export function channelLookOf(kanallar: readonly ChannelProfile[], kanalId: string | null): ChannelLook {
  const kanal = kanalId === null ? undefined : kanallar.find((k) => k.id === kanalId);
  const suv = watermarkFromChannel(kanal, true, toMediaUrl);
  return {
    kanalSuvi: suv === null ? null : suv.tur === 'matn' ? { ...suv, matn: suv.matn ?? undefined } : suv,
    yozuvShabloni: kanal?.subtitr ?? 'oddiy',
    kanalMusiqa: kanal ? { shablon: kanal.shablon, balandlik: kanal.musiqaBalandlik / 100 } : null,
  };
}

/**
 * The look of the channel `kanalId` in `kanallar`, its logo granted to the page first: the channel
 * list names the logo, so the logo is granted from it here, whatever screen was opened before.
 */
export async function grantedChannelLook(kanallar: readonly ChannelProfile[], kanalId: string | null): Promise<ChannelLook> {
  const kanal = kanalId === null ? undefined : kanallar.find((k) => k.id === kanalId);
  // A logo the program cannot grant (missing) fails where it is read, with its reason.
  if (kanal?.suvTur === 'logo' && kanal.suvLogo !== '') await invokeMediaRuxsat([kanal.suvLogo]).catch(() => []);
  return channelLookOf(kanallar, kanalId);
}

/** The channel's look as the channel list holds it now (none without a channel or when it is gone); fails when the list cannot be read. */
export async function readChannelLook(kanalId: string | null): Promise<ChannelLook> {
  if (kanalId === null) return channelLookOf([], null);
  return grantedChannelLook(normalizeChannelsDoc(await invokeKanallarOqi()).kanallar, kanalId);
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

  // Without the channel list the project opens without its watermark.
  const look = await readChannelLook(loyiha.kanalId).catch((): ChannelLook => ({ kanalSuvi: null, yozuvShabloni: 'oddiy', kanalMusiqa: null }));
  // The editor asks for its pictures and sounds as it mounts: the files are served only once granted.
  await invokeMediaRuxsat(mediaPaths(papka, loyiha)).catch(() => []);
  try {
    await recordRecentProject(papka, loyiha.nom, new Date());
  } catch {
    // The recent list is a convenience; the project opens without it.
  }
  return { papka, loyiha, ...look };
}
