// Pictures of a size comparison: one image prompt per confirmed object on a flat background, the
// still scenes they fill, and which picture file each cut-out comes from.
import { writePromptQueue } from '../../project/promptNavbati';
import type { ProjectDoc, Scene } from '../../project';
import { sizeSceneId } from './montaj';
import { confirmedSizeObjects } from './tahrir';
import { isLivingSizeType, sizeLimits, type SizeDoc, type SizeObject, type SizeSettings } from './turlar';

const looks: Record<SizeSettings['uslub'], string> = {
  real3d: 'Photorealistic 3D render, detailed realistic textures, soft even studio lighting, like a high-quality size comparison video.',
  multfilm3d: 'Stylized 3D cartoon render, friendly rounded shapes, bright clean colours, soft even lighting, like an animated film.',
  flat2d: 'Clean flat 2D vector illustration, bold simple shapes, smooth solid colours, thin dark outline.',
};

const colours: Record<SizeSettings['fon'], string> = {
  pushti: 'pure magenta (#FF00FF)',
  yashil: 'pure chroma-key green (#00FF00)',
  oq: 'pure white (#FFFFFF)',
};

const angles: Record<SizeSettings['korinish'], string> = {
  chorak:
    'Camera angle: three-quarter front view — the subject is turned about 35 degrees towards the camera, so both its face and the side of its body are visible, as in a size comparison line-up. Eye-level camera, not from above.',
  yon: 'Camera angle: exact side profile view, eye-level camera.',
  old: 'Camera angle: straight front view facing the camera, eye-level camera.',
};

const measures: Record<SizeObject['olchov'], string> = {
  boy: 'The whole {name} is visible from the very bottom to the very top',
  diametr: 'The whole {name} is visible from edge to edge, complete and not cropped',
  uzunlik: 'The whole {name} is visible from one end to the other (nose to tail), its full length clearly readable',
};

const eyesLine = 'The creature has distinctly glowing, bright red eyes, clearly visible, like small light sources.';

export interface SizeImagePrompt {
  /** Scene id. */
  id: string;
  obyekt: string;
  sorov: string;
}

export function sizeImagePrompt(doc: SizeDoc, o: SizeObject): string {
  const s = doc.sozlama;
  const nom = o.nom.trim() || 'object';
  const tavsif = o.rasm.replace(/\s+/g, ' ').trim() || o.nom.trim();
  const parts = [
    looks[s.uslub],
    `Subject: ${o.nom.trim()}. ${tavsif}`,
    angles[s.korinish],
    measures[o.olchov].replace('{name}', nom) +
      ', standing on nothing, centered, filling about 85% of the frame, with a small empty margin on every side — nothing is cut off by the frame edges.',
    `Background: one perfectly flat, uniform ${colours[o.fon ?? s.fon]} colour everywhere, the same exact colour in the corners and in the centre, no gradient, no vignette, no floor, no ground line, no shadow, no reflection, no scenery, no other objects.`,
  ];
  if (s.sahnaUslub === 'soya' && s.kozlar && isLivingSizeType(s.tur)) parts.push(eyesLine);
  parts.push('The subject itself does not use the background colour. No text, letters, numbers, labels, rulers or logos.');
  return parts.join(' ');
}

export function sizeImagePrompts(doc: SizeDoc): SizeImagePrompt[] {
  return confirmedSizeObjects(doc).map((o) => ({ id: sizeSceneId(o.id), obyekt: o.id, sorov: sizeImagePrompt(doc, o) }));
}

/** The prompt-queue file of the pictures. */
export function sizePromptQueue(projectName: string, shape: string, prompts: readonly SizeImagePrompt[]): string {
  return writePromptQueue({
    loyiha: projectName.replace(/[[\],\r\n]/g, ' ').trim(),
    nisbat: shape,
    sorovlar: prompts.map((p) => ({ id: p.id, sorov: p.sorov })),
  });
}

export const sizeChapter = "O'lcham";

/** One still scene per confirmed object, unless a clip already shows a scene. */
export function placeSizeScenes(project: ProjectDoc, doc: SizeDoc): { loyiha: ProjectDoc; qoyildi: boolean } {
  if (project.kliplar.some((k) => k.manba?.tur === 'sahna')) return { loyiha: project, qoyildi: false };
  const sahnalar: Scene[] = confirmedSizeObjects(doc).map((o) => {
    const id = sizeSceneId(o.id);
    return { id, bob: sizeChapter, tur: 'still', davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: `rasm/${id}.png`, matn: o.nom };
  });
  return { loyiha: { ...project, sahnalar, boblar: [] }, qoyildi: true };
}

/** The project's size scenes are exactly the prompts' scene ids. */
export function sizeScenesCurrent(project: ProjectDoc, doc: SizeDoc): boolean {
  const have = project.sahnalar.filter((s) => s.bob === sizeChapter).map((s) => s.id);
  const want = sizeImagePrompts(doc).map((p) => p.id);
  return have.length === want.length && have.every((id, i) => id === want[i]);
}

export type CutoutStateName = 'yoq' | 'kesilmagan' | 'eski' | 'tayyor';

const pictureName = /^(S\d{3,4})(?:-(\d+))?\.(png|jpe?g|webp)$/i;

/** The object's current picture (the highest variant of its scene id) and its cut-out's state. */
export function cutoutState(o: SizeObject, pictures: readonly string[]): { holat: CutoutStateName; manba: string | null } {
  const scene = sizeSceneId(o.id).toUpperCase();
  let best: { nom: string; n: number } | null = null;
  for (const nom of pictures) {
    const m = pictureName.exec(nom);
    if (!m || m[1]!.toUpperCase() !== scene) continue;
    const n = m[2] === undefined ? 1 : Number(m[2]);
    if (best === null || n > best.n) best = { nom, n };
  }
  if (best === null) return { holat: 'yoq', manba: null };
  if (!o.kesik) return { holat: 'kesilmagan', manba: best.nom };
  return { holat: o.kesik.manba === best.nom ? 'tayyor' : 'eski', manba: best.nom };
}

/** An object's cut-out settings: the stored ones, else sensitivity 40 and enclosed background removed unless on white. */
export function cutoutSettings(doc: SizeDoc, o: SizeObject): { sezgirlik: number; ichki: boolean } {
  if (o.kesik) return { sezgirlik: o.kesik.sezgirlik, ichki: o.kesik.ichki };
  return { sezgirlik: sizeLimits.sezgirlik, ichki: (o.fon ?? doc.sozlama.fon) !== 'oq' };
}

/** Cut-out and silhouette file names of an object, in the project's `olcham` folder. */
export function cutoutFileNames(objectId: string): { kesik: string; soya: string } {
  const s = sizeSceneId(objectId).toLowerCase();
  return { kesik: `${s}.png`, soya: `${s}-soya.png` };
}
