// The size-comparison document read and written in the project's `aqlli` folder, and its montage
// laid onto the stored project.
import { invokeAqlliOqi, invokeAqlliYoz, invokeLoyihaOqi, invokeLoyihaSaqla } from '../../kopruk/buyruqlar/loyiha';
import { invokePromptlarYoz } from '../../kopruk/buyruqlar/ssenariy';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { findSoundEffect } from '../../katalog';
import { uiText } from '../../matnlar';
import { parseProject, type ProjectDoc } from '../../project';
import { parseSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
import { buildSizeMontage, sizeMontageTiming, sizeScreenTexts, type SizeMontageResult } from './montaj';
import { placeSizeScenes, sizeImagePrompts, sizePromptQueue } from './rasm';
import type { SizeDoc } from './turlar';

export async function readSizeDoc(papka: string): Promise<{ ish: SizeDoc | null; yangiroq: boolean }> {
  return parseSizeDoc(await invokeAqlliOqi(papka, sizeDocName));
}

export async function writeSizeDoc(papka: string, doc: SizeDoc): Promise<void> {
  await invokeAqlliYoz(papka, sizeDocName, serializeSizeDoc(doc));
}

/** Lays the montage onto the stored project and saves it; refusals come back unsaved. */
export async function buildAndSaveSizeMontage(papka: string, doc: SizeDoc): Promise<SizeMontageResult> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
  const s = doc.sozlama;
  const natija = buildSizeMontage(loyiha, {
    papka,
    ish: doc,
    turish: s.turish,
    fon: s.sahnaFon,
    matnlar: sizeScreenTexts(doc),
    ovozlar: null,
    ...(s.sfx ? { sfx: { [sizeMontageTiming.sfx]: findSoundEffect(sizeMontageTiming.sfx)?.uzunlik ?? null } } : {}),
    suv: null,
    nomlar: {
      obyekt: uiText('ol.s.yolakObyekt'),
      yorliq: uiText('ol.s.yolakYorliq'),
      fon: uiText('ol.s.yolakFon'),
      sarlavha: uiText('ol.s.yolakSarlavha'),
      chizgich: uiText('ol.s.yolakChizgich'),
      ramka: uiText('ol.s.yolakRamka'),
      ramkaRasm: uiText('ol.s.yolakRamkaRasm'),
      bosqich: uiText('ol.s.yolakBosqich'),
      ovoz: 'Ovoz',
      sfx: 'SFX',
    },
  });
  if (!natija.ok) return natija;
  await invokeMediaRuxsat(natija.loyiha.media.map((m) => m.yol));
  await invokeLoyihaSaqla(papka, natija.loyiha);
  return natija;
}

/** The project's frame shape and whether it already holds a size-comparison montage. */
export async function readSizeProjectState(papka: string): Promise<{ nisbat: string; montaj: boolean }> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  return { nisbat: loyiha?.nisbat ?? '16:9', montaj: loyiha !== null && loyiha.kliplar.some((k) => k.sozlama.ol === 1) };
}

export type SizePictureWrite = { bor: true } | { bor: false; soni: number; sahnalar: boolean; loyiha: ProjectDoc };

/** Writes `promptlar.txt` (asking before replacing one) and, when no clip shows a scene, the scenes. */
export async function writeSizePictures(papka: string, doc: SizeDoc, ustiga: boolean): Promise<SizePictureWrite> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
  const prompts = sizeImagePrompts(doc);
  if (!(await invokePromptlarYoz(papka, sizePromptQueue(loyiha.nom, loyiha.nisbat, prompts), ustiga))) return { bor: true };
  const placed = placeSizeScenes(loyiha, doc);
  if (placed.qoyildi) await invokeLoyihaSaqla(papka, placed.loyiha);
  return { bor: false, soni: prompts.length, sahnalar: placed.qoyildi, loyiha: placed.loyiha };
}
