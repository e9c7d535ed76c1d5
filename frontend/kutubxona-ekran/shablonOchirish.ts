// Deleting a user template: channels that use it first move to the fallback genre, laid onto the
// channels document as it is stored, but only when it was read cleanly; otherwise the delete is
// refused and nothing is written. Then the template leaves the templates document as it is stored.
import { type ChannelProfile, type LibraryChange, type VideoTemplate, channelsDocument, defaultTemplateId, dropEntry, reassignTemplate, templatesDocument } from '../kutubxona';
import { changeStoredList, type ListChange } from './hujjat';

export interface TemplateDeleteIo {
  changeChannels(change: LibraryChange<ChannelProfile>): Promise<ListChange<ChannelProfile>>;
  changeTemplates(change: LibraryChange<VideoTemplate>): Promise<ListChange<VideoTemplate>>;
}

/** The stored documents. */
export const storedTemplateDelete: TemplateDeleteIo = {
  changeChannels: (change) => changeStoredList(channelsDocument, change),
  changeTemplates: (change) => changeStoredList(templatesDocument, change),
};

export type TemplateDeleteResult = { ok: true; shablonlar: VideoTemplate[]; kanallar: string[] } | { ok: false; xato: string };

export async function deleteTemplate(io: TemplateDeleteIo, id: string): Promise<TemplateDeleteResult> {
  let ozgargan: string[] = [];
  const kanallar = await io.changeChannels((now) => {
    const r = reassignTemplate(now, id, defaultTemplateId);
    ozgargan = r.ozgargan;
    return r.ozgargan.length > 0 ? r.kanallar : now;
  });
  if (!kanallar.ok) return kanallar;
  const shablonlar = await io.changeTemplates(dropEntry<VideoTemplate>(id));
  if (!shablonlar.ok) return shablonlar;
  return { ok: true, shablonlar: shablonlar.royxat, kanallar: ozgargan };
}
