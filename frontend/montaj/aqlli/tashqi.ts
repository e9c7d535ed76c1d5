// The smart montage's outside work shared by the editor's window and the automatic mode: the scene
// pictures sent to a service, the scene videos that stand still, and the project's montage-step mark.
import { changeWorkJson } from '../../kopruk/ishHujjati';
import { getMediaKind } from '../../project/manbalar';
import { groupSceneFiles, joinPath } from '../../project/nomlar';
import { getMainVideoTrack } from '../../project/tahrir/asos';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { parseMontageSteps, serializeMontageSteps } from '../../project/yol';
import { findStillLikeVideos, loadScenePicture, loadSceneVideoFrame, type ScenePicture } from './sahnaRasmi';

const montageStepsName = 'montaj-qadam.json';

/** A clip's file on disk, or null. */
export type ClipPath = (k: Clip) => string | null;

/** The scene's picture clip, else a frame of its video clip, else its first picture or video file in the folder. */
export async function scenePicture(
  o: { loyiha: ProjectDoc; papka: string; klipYoli: ClipPath; rasmlar: readonly string[]; videolar: readonly string[] },
  sahna: string,
  xizmat: string,
  model: string,
): Promise<ScenePicture | null> {
  const kliplar = o.loyiha.kliplar.filter((k) => (k.turi === 'rasm' || k.turi === 'video') && k.manba?.tur === 'sahna' && k.manba.sahnaId === sahna);
  for (const klip of [...kliplar.filter((k) => k.turi === 'rasm'), ...kliplar.filter((k) => k.turi === 'video')]) {
    const yol = o.klipYoli(klip);
    if (yol === null) continue;
    return getMediaKind(yol) === 'video' ? loadSceneVideoFrame(yol, klip, xizmat, model) : loadScenePicture(yol, xizmat, model);
  }
  const rasm = groupSceneFiles(o.rasmlar).sahnalar[sahna]?.rasm[0];
  if (rasm) return loadScenePicture(joinPath(joinPath(o.papka, 'rasm'), rasm), xizmat, model);
  const video = groupSceneFiles(o.videolar).sahnalar[sahna]?.video[0];
  return video ? loadSceneVideoFrame(joinPath(joinPath(o.papka, 'video'), video), null, xizmat, model) : null;
}

/** Main-track scene videos that barely move: the camera and transitions treat them as pictures. */
export async function stillLikePredicate(l: ProjectDoc, klipYoli: ClipPath): Promise<(k: Clip) => boolean> {
  const asosiy = getMainVideoTrack(l);
  const yollar = l.kliplar
    .filter((k) => k.yolakId === asosiy?.id && k.turi === 'video' && k.manba?.tur === 'sahna')
    .map((k) => klipYoli(k))
    .filter((y): y is string => y !== null && getMediaKind(y) === 'video');
  const still = await findStillLikeVideos(yollar);
  return (k: Clip) => {
    const yol = klipYoli(k);
    return yol !== null && still.has(yol);
  };
}

/** Records in the project's montage steps that the smart montage was applied (laid onto them as stored). */
export async function markSmartApplied(papka: string): Promise<void> {
  const json = { oqi: parseMontageSteps, yoz: serializeMontageSteps };
  await changeWorkJson(papka, montageStepsName, json, (h) => (h.aqlliQollandi ? h : { ...h, aqlliQollandi: true }));
}
