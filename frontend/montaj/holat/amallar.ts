// The editor's actions on the present project, as edits: split, add a text, delete, paste,
// duplicate and the magnetic main track. Each returns the same project when nothing changes.
import { clipEnd, getMainVideoTrack, isMagnetTrack } from '../../project/tahrir/asos';
import { splitClipsAt } from '../../project/tahrir/kesish';
import { deleteClips, pasteClips, type ClipBoard } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, rippleMainTrack } from '../../project/tahrir/magnit';
import { removeTransition } from '../../project/tahrir/otish';
import { addTextClip } from '../../project/tahrir/qoshish';
import type { ProjectDoc } from '../../project/turlar';

/** Splits the selected clips the playhead crosses; when none of them does, every clip it crosses. */
export function splitAtPlayhead(loyiha: ProjectDoc, tanlov: readonly string[], ms: number): ProjectDoc {
  const ustida = (id: string) => {
    const k = loyiha.kliplar.find((x) => x.id === id);
    return !!k && k.boshlanish < ms && clipEnd(k) > ms;
  };
  const tanlanganlar = tanlov.filter(ustida);
  return splitClipsAt(loyiha, ms, tanlanganlar.length > 0 ? tanlanganlar : undefined);
}

/**
 * A text clip at the playhead on a free text track; a track it has to add is named by the text
 * track word, a blank and the number of text tracks plus one.
 */
export function addTextAtPlayhead(loyiha: ProjectDoc, matn: string, ms: number, shablon: string, yolakSozi: string): { loyiha: ProjectDoc; id: string | null } {
  const soni = loyiha.yolaklar.filter((y) => y.tur === 'matn').length;
  return addTextClip(loyiha, matn, ms, shablon, `${yolakSozi} ${soni + 1}`);
}

/** Deletes the selection, or the selected transition when no clip is selected. */
export function deleteSelection(loyiha: ProjectDoc, tanlov: readonly string[], otish: string | null, yopib: boolean): ProjectDoc {
  if (tanlov.length > 0) return deleteClips(loyiha, tanlov, yopib);
  if (otish !== null) return removeTransition(loyiha, otish);
  return loyiha;
}

/** Pastes at the time; pasted clips that land on the magnetic main track are inserted by the main-track move. */
export function pasteAt(loyiha: ProjectDoc, bufer: ClipBoard, ms: number): { loyiha: ProjectDoc; idlar: string[] } {
  const { loyiha: qoyildi, idlar } = pasteClips(loyiha, bufer, ms);
  const asosiy = getMainVideoTrack(qoyildi);
  if (!asosiy || !isMagnetTrack(qoyildi, asosiy.id)) return { loyiha: qoyildi, idlar };
  const asosiyda = idlar.filter((id) => qoyildi.kliplar.find((k) => k.id === id)?.yolakId === asosiy.id);
  if (asosiyda.length === 0) return { loyiha: qoyildi, idlar };
  return { loyiha: moveMainTrackClips(qoyildi, asosiyda, ms), idlar };
}

/** The end of the copied clips: a duplicate is pasted right after it. */
export const clipboardEnd = (bufer: ClipBoard): number => Math.max(...bufer.kliplar.map(clipEnd));

/** Switches the magnetic main track; switched on, its gaps close. */
export function toggleMagnet(loyiha: ProjectDoc): ProjectDoc {
  const yangi = { ...loyiha, magnit: !loyiha.magnit };
  return yangi.magnit ? rippleMainTrack(yangi) : yangi;
}
