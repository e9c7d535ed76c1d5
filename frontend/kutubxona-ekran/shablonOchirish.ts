// Deleting a user template: channels that use it first move to the fallback genre, but only when
// the channels document was read cleanly; otherwise the delete is refused and nothing is written.
import { type ChannelProfile, type VideoTemplate, defaultTemplateId, reassignTemplate } from '../kutubxona';
import { errorText } from '../kopruk/buyruqlar';

export interface TemplateDeleteIo {
  readChannels(): Promise<{ kanallar: ChannelProfile[]; yangiroq: boolean }>;
  writeChannels(list: readonly ChannelProfile[]): Promise<void>;
  writeTemplates(list: readonly VideoTemplate[]): Promise<void>;
}

export type TemplateDeleteResult =
  | { ok: true; shablonlar: VideoTemplate[]; kanallar: string[] }
  | { ok: false; kalit: string; qiymatlar: Record<string, string> };

export async function deleteTemplate(io: TemplateDeleteIo, templates: readonly VideoTemplate[], id: string): Promise<TemplateDeleteResult> {
  let channels: { kanallar: ChannelProfile[]; yangiroq: boolean };
  try {
    channels = await io.readChannels();
  } catch (e) {
    return { ok: false, kalit: 'kanallar.buzilgan', qiymatlar: { xato: errorText(e) } };
  }
  if (channels.yangiroq) return { ok: false, kalit: 'kanallar.yangiroq', qiymatlar: {} };
  const { kanallar, ozgargan } = reassignTemplate(channels.kanallar, id, defaultTemplateId);
  if (ozgargan.length > 0) await io.writeChannels(kanallar);
  const shablonlar = templates.filter((t) => t.id !== id);
  await io.writeTemplates(shablonlar);
  return { ok: true, shablonlar, kanallar: ozgargan };
}
