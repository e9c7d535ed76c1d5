// The size-comparison document read and written in the project's `aqlli` folder, and its montage
// laid onto the stored project.
import { invokeAqlliOqi, invokeAqlliYoz, invokeLoyihaOqi, invokeLoyihaSaqla } from '../../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { findSoundEffect } from '../../katalog';
import { uiText } from '../../matnlar';
import { parseProject } from '../../project';
import { parseSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
import { buildSizeMontage, sizeMontageTiming, sizeScreenTexts, type SizeMontageResult } from './montaj';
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
