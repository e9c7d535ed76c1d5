// The size-comparison document read and written in the project's `aqlli` folder, and its montage
// laid onto the stored project.
import { isAiServiceReady, pickAiService, supportsWebSearch, type AiTextService } from '../../ai/sozlamaModeli';
import { invokeAiSozlamaOqi, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import { invokeAqlliOqi, invokeLoyihaOqi } from '../../kopruk/buyruqlar/loyiha';
import { createWorkText } from '../../kopruk/ishHujjati';
import { layJobDoc, readBack, watchJobDoc, type JobDocCodec, jobDocDraftKind, putJobDraft } from '../jobRebase';
import { changeProject, ownChanges } from '../../project/yozuv';
import { invokePromptlarYoz } from '../../kopruk/buyruqlar/ssenariy';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { findSoundEffect } from '../../katalog';
import { uiText } from '../../matnlar';
import { joinPath, parseProject, type ProjectDoc } from '../../project';
import { readChannels } from '../../kutubxona';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { probeMediaDurationBounded } from '../../ui/mediaPrevyu';
import { defaultMusicVolume, isMood, placeGeneratedMusic, readGeneratedMusicClip } from '../../montaj/musiqa/musiqa';
import { makeMusicFile, musicStopped } from '../../montaj/musiqa/musiqaFayl';
import type { Mood } from '../../montaj/musiqa/sintez';
import { alignSizeService, newSizeDoc, parseSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
import { buildSizeMontage, sizeMontageTiming, sizeScreenTexts, type NarrationPiece, type SizeMontageResult, type VoiceMap } from './montaj';
import { placeSizeScenes, sizeImagePrompts, sizePromptQueue } from './rasm';
import { sizeLimits, type SizeDoc } from './turlar';
import { withProjectHold } from '../../project/ishTutishi';

export async function readSizeDoc(papka: string): Promise<{ ish: SizeDoc | null; yangiroq: boolean }> {
  return parseSizeDoc(await invokeAqlliOqi(papka, sizeDocName));
}

const sizeCodec: JobDocCodec<SizeDoc> = {
  nom: sizeDocName,
  parse: parseSizeDoc,
  serialize: serializeSizeDoc,
  toliq: (d) => (d.obyektlar.length > sizeLimits.saqlanadi ? uiText('ol.toliq', { soni: sizeLimits.saqlanadi }) : null),
};

/** The document as it reads once stored: what the studio's checks, jobs and montage use. */
export function sizeDocAsRead(doc: SizeDoc): SizeDoc {
  return readBack(sizeCodec, doc);
}

/** Merges the studio's change from `base` to `mine` into the stored document (see `layJobDoc`). */
export function writeSizeDoc(papka: string, base: SizeDoc | null, mine: SizeDoc): Promise<void> {
  return layJobDoc(papka, sizeCodec, base, mine);
}

/** The studio's drafts, written by the next page through the same merge. */
export const sizeDraftKind = jobDocDraftKind(sizeCodec);

/** Puts what the studio has not written as a draft, at once (the page is going). */
export function putSizeDraft(papka: string, pending: { base: SizeDoc; doc: SizeDoc } | null): void {
  putJobDraft('olcham', papka, sizeCodec, pending);
}

/** Follows the stored document's writes from this page and others; answers the function that stops. */
export function watchSizeDoc(papka: string, deliver: (doc: SizeDoc) => void): () => void {
  return watchJobDoc(papka, sizeCodec, deliver);
}

/** Writes a new project's size document only when there is none yet. */
export async function createSizeDoc(papka: string, doc: SizeDoc): Promise<void> {
  await createWorkText(papka, sizeDocName, serializeSizeDoc(doc));
}

/**
 * The studio's document: a missing or unreadable one is made anew in the channel's language with the
 * best ready AI service; the service follows the keys there are, and a change is stored.
 */
export async function openSizeDoc(papka: string): Promise<{ ish: SizeDoc | null; yangiroq: boolean }> {
  const r = await readSizeDoc(papka);
  if (r.yangiroq) return r;
  const [kalitlar, sozlama] = await Promise.all([invokeKalitHolati(), invokeAiSozlamaOqi()]).catch(() => [null, null] as const);
  const ready = (x: AiTextService) => kalitlar !== null && sozlama !== null && isAiServiceReady(x, kalitlar[x], sozlama);
  const best = kalitlar !== null && sozlama !== null ? pickAiService(kalitlar, sozlama) : null;
  let ish = r.ish;
  if (ish === null) {
    const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
    const kanal = loyiha ? await readSizeChannel(loyiha).catch(() => null) : null;
    ish = newSizeDoc({ til: kanal?.til ?? 'uz', xizmat: best ?? 'qolda', qidiruv: best !== null && supportsWebSearch(best) });
  } else {
    const aligned = alignSizeService(ish, ready, best);
    if (aligned === ish) return r;
    ish = aligned;
  }
  await writeSizeDoc(papka, r.ish, ish);
  return { ish, yangiroq: false };
}

/** The project's channel watermark for the montage: its corner and width as a share of the frame. */
export function sizeWatermark(profil: ChannelProfile | null): { joy: string; olcham: number } | null {
  if (!profil || profil.suvTur === 'yoq') return null;
  return { joy: profil.suvJoy, olcham: profil.suvOlcham / 100 };
}

/** The project's channel profile, or null without one. */
export async function readSizeChannel(loyiha: ProjectDoc): Promise<ChannelProfile | null> {
  if (!loyiha.kanalId) return null;
  const { kanallar } = await readChannels();
  return kanallar.find((k) => k.id === loyiha.kanalId) ?? null;
}

/** Every narration piece's file from the voice folder, granted and measured. */
export async function measureSizeVoices(folder: string, pieces: readonly NarrationPiece[], bor: Record<string, string>): Promise<{ ovozlar: NonNullable<VoiceMap> } | { yoq: string[] }> {
  const yoq = pieces.filter((x) => bor[x.id] === undefined).map((x) => x.id);
  if (yoq.length > 0) return { yoq };
  const yollar = pieces.map((x) => joinPath(folder, bor[x.id]!));
  await invokeMediaRuxsat(yollar);
  const ovozlar: NonNullable<VoiceMap> = {};
  for (const [i, x] of pieces.entries()) {
    const uzunlik = await probeMediaDurationBounded(yollar[i]!, 'ovoz');
    if (uzunlik === null || !(uzunlik > 0)) throw new Error(uiText('ol.s.uzunlikYoq', { bolak: x.id }));
    ovozlar[x.id] = { yol: yollar[i]!, uzunlik };
  }
  return { ovozlar };
}

/** Lays the montage onto the stored project and saves it; refusals come back unsaved. */
export async function buildAndSaveSizeMontage(papka: string, doc: SizeDoc, ovozlar: VoiceMap = null): Promise<SizeMontageResult & { kanal?: ChannelProfile | null }> {
  return withProjectHold(papka, async () => {
    const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
    if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
    const s = doc.sozlama;
    const kanal = await readSizeChannel(loyiha).catch(() => null);
    const natija = buildSizeMontage(loyiha, {
      papka,
      ish: doc,
      turish: s.turish,
      fon: s.sahnaFon,
      matnlar: sizeScreenTexts(doc),
      ovozlar,
      ...(s.sfx ? { sfx: { [sizeMontageTiming.sfx]: findSoundEffect(sizeMontageTiming.sfx)?.uzunlik ?? null } } : {}),
      suv: sizeWatermark(kanal),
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
    // The montage's own changes are laid onto the project as it is now: what was written during the build stays.
    const w = await changeProject(papka, ownChanges(loyiha, natija.loyiha));
    return { ...natija, loyiha: w.loyiha, kanal };
  });
}

/** The music mood of the document, or null when music is off. */
export function sizeMusicMood(doc: SizeDoc): Mood | null {
  if (!doc.sozlama.musiqa) return null;
  return isMood(doc.sozlama.kayfiyat) ? doc.sozlama.kayfiyat : 'quvnoq';
}

/** Generated music is needed: none yet, another mood, or a length more than 500 ms off. */
export function sizeMusicNeeded(loyiha: ProjectDoc, kayfiyat: Mood, uzunlik: number): boolean {
  const bor = readGeneratedMusicClip(loyiha);
  return bor === null || bor.kayfiyat !== kayfiyat || Math.abs(bor.uzunlik - uzunlik) > 500;
}

/**
 * Makes and places the music under the whole scene of the project as it is once the file is made
 * (`_loyiha`, the caller's copy, is not written); answers the saved project.
 */
export async function placeSizeMusic(
  papka: string,
  _loyiha: ProjectDoc,
  kayfiyat: Mood,
  uzunlik: number,
  kanal: ChannelProfile | null | undefined,
  signal?: AbortSignal,
): Promise<ProjectDoc> {
  return withProjectHold(papka, async () => {
    const yol = await makeMusicFile(papka, kayfiyat, 0, uzunlik, signal);
    if (signal?.aborted) throw new Error(musicStopped);
    const balandlik = kanal ? kanal.musiqaBalandlik / 100 : defaultMusicVolume;
    // The music is placed onto the project as it is once the file is made, not onto the copy given.
    const w = await changeProject(papka, (now) => {
      const r = placeGeneratedMusic(now, { yol, uzunlik, balandlik, kayfiyat, variant: 0, yolakNomi: uiText('musiqa.yolak') });
      if (r.xato) throw new Error(uiText('musiqa.qulf'));
      return r.loyiha;
    });
    return w.loyiha;
  });
}

/** The project's frame shape and whether it already holds a size-comparison montage. */
export async function readSizeProjectState(papka: string): Promise<{ nisbat: string; montaj: boolean; suv: boolean }> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  const kanal = loyiha ? await readSizeChannel(loyiha).catch(() => null) : null;
  return { nisbat: loyiha?.nisbat ?? '16:9', montaj: loyiha !== null && loyiha.kliplar.some((k) => k.sozlama.ol === 1), suv: sizeWatermark(kanal) !== null };
}

export type SizePictureWrite = { bor: true } | { bor: false; soni: number; sahnalar: boolean; loyiha: ProjectDoc };

/** Writes `promptlar.txt` (asking before replacing one) and, when no clip shows a scene, the scenes. */
export async function writeSizePictures(papka: string, doc: SizeDoc, ustiga: boolean): Promise<SizePictureWrite> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
  const prompts = sizeImagePrompts(doc);
  if (!(await invokePromptlarYoz(papka, sizePromptQueue(loyiha.nom, loyiha.nisbat, prompts), ustiga))) return { bor: true };
  // The scenes are placed onto the project as it is once the queue is written.
  let placed = placeSizeScenes(loyiha, doc);
  const w = await changeProject(papka, (now) => {
    placed = placeSizeScenes(now, doc);
    return placed.qoyildi ? placed.loyiha : now;
  });
  return { bor: false, soni: prompts.length, sahnalar: placed.qoyildi, loyiha: w.loyiha };
}
