// What the quiz studio does with the program: the document read and written in `aqlli`, the voice
// files measured, and the montage laid onto the stored project.
import { invokeAqlliOqi, invokeLoyihaOqi, invokePapkaHolati } from '../../kopruk/buyruqlar/loyiha';
import { createWorkText } from '../../kopruk/ishHujjati';
import { layJobDoc, readBack, watchJobDoc, type JobDocCodec, jobDocDraftKind, putJobDraft } from '../jobRebase';
import { changeProject, ownChanges } from '../../project/yozuv';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { invokePromptlarYoz } from '../../kopruk/buyruqlar/ssenariy';
import { invokeTtsYarat } from '../../kopruk/buyruqlar/ovoz';
import { planNarration, runNarration, type NarrationIo, type NarrationPlan, type NarrationRunResult } from '../../ovoz/sintez';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { defaultMusicVolume, placeGeneratedMusic } from '../../montaj/musiqa/musiqa';
import { makeMusicFile } from '../../montaj/musiqa/musiqaFayl';
import { isMood } from '../../montaj/musiqa/musiqa';
import { resolveQuizLook } from './hujjat';
import { invokeSahnaRasmSaqla } from '../../kopruk/buyruqlar/rasmlar';
import { readChannels } from '../../kutubxona/hujjatlar';
import type { VideoTemplate } from '../../kutubxona/shablon';
import { probeMediaDurationBounded } from '../../ui/mediaPrevyu';
import { findSoundEffect } from '../../katalog';
import { changeTopicsDoc, loadTopicsDoc } from '../../mavzular/hujjat';
import { uiText } from '../../matnlar';
import { joinPath, parseProject, type ProjectDoc } from '../../project';
import type { MediaKind } from '../../project/turlar';
import type { NarrationPiece, VoiceMap } from './diktor';
import { parseQuizDoc, quizDocName, serializeQuizDoc } from './hujjat';
import { buildQuizMontage, quizSceneId, type QuizMontageResult } from './montaj';
import { renderFlagImage } from './bayroq';
import { placeQuizScenes, quizImagePrompts, quizPromptQueue, resolveQuizPictureStyle } from './rasm';
import type { QuizHistoryEntry } from './tarix';
import { quizLimits, type QuizDoc } from './turlar';
import { withProjectHold } from '../../project/ishTutishi';

export async function readQuizDoc(papka: string): Promise<{ ish: QuizDoc | null; yangiroq: boolean }> {
  return parseQuizDoc(await invokeAqlliOqi(papka, quizDocName));
}

const quizCodec: JobDocCodec<QuizDoc> = {
  nom: quizDocName,
  parse: parseQuizDoc,
  serialize: serializeQuizDoc,
  toliq: (d) => (d.savollar.length > quizLimits.savollar ? uiText('qz.toliq', { soni: quizLimits.savollar }) : null),
};

/** The document as it reads once stored: what the studio's checks, jobs and montage use. */
export function quizDocAsRead(doc: QuizDoc): QuizDoc {
  return readBack(quizCodec, doc);
}

/** Merges the studio's change from `base` to `mine` into the stored document (see `layJobDoc`). */
export function writeQuizDoc(papka: string, base: QuizDoc | null, mine: QuizDoc): Promise<void> {
  return layJobDoc(papka, quizCodec, base, mine);
}

/** The studio's drafts, written by the next page through the same merge. */
export const quizDraftKind = jobDocDraftKind(quizCodec);

/** Puts what the studio has not written as a draft, at once (the page is going). */
export function putQuizDraft(papka: string, pending: { base: QuizDoc; doc: QuizDoc } | null): void {
  putJobDraft('quiz', papka, quizCodec, pending);
}

/** Follows the stored document's writes from this page and others; answers the function that stops. */
export function watchQuizDoc(papka: string, deliver: (doc: QuizDoc) => void): () => void {
  return watchJobDoc(papka, quizCodec, deliver);
}

/** Writes a new project's quiz document only when there is none yet. */
export async function createQuizDoc(papka: string, doc: QuizDoc): Promise<void> {
  await createWorkText(papka, quizDocName, serializeQuizDoc(doc));
}

/** Every piece's file, granted and measured; fails with the missing list or the unreadable file. */
export async function measureVoices(folder: string, pieces: readonly NarrationPiece[], bor: Record<string, string>): Promise<NonNullable<VoiceMap>> {
  const missing = pieces.filter((p) => bor[p.id] === undefined).map((p) => p.id);
  if (missing.length > 0) {
    const royxat = missing.slice(0, 6).join(', ') + (missing.length > 6 ? ` (+${missing.length - 6})` : '');
    throw new Error(uiText('qz.q.yetishmaydi', { soni: missing.length, royxat }));
  }
  const yollar = pieces.map((p) => joinPath(folder, bor[p.id]!));
  await invokeMediaRuxsat(yollar);
  const out: NonNullable<VoiceMap> = {};
  for (const [i, p] of pieces.entries()) {
    const uzunlik = (await probeMediaDurationBounded(yollar[i]!, 'ovoz')) ?? 0;
    if (uzunlik <= 0) throw new Error(uiText('qz.q.oqilmadi', { fayl: bor[p.id]! }));
    out[p.id] = { yol: yollar[i]!, uzunlik };
  }
  return out;
}

/** Scene ids (S001…) that have a picture or video file. */
export async function scenesWithFiles(papka: string): Promise<Map<string, MediaKind>> {
  const holat = await invokePapkaHolati(papka);
  const rasmBor = new Map<string, MediaKind>();
  for (const nom of holat.rasm) {
    const m = sceneFile.exec(nom);
    if (m) rasmBor.set(m[1]!.toUpperCase(), 'rasm');
  }
  for (const nom of holat.video) {
    const m = sceneFile.exec(nom);
    if (m && !rasmBor.has(m[1]!.toUpperCase())) rasmBor.set(m[1]!.toUpperCase(), 'video');
  }
  return rasmBor;
}

const sceneFile = /^(S\d{3,4})(?:-\d+)?\.(png|jpe?g|webp|mp4|webm|mov)$/i;

/** Builds the montage on the stored project and saves it; the result says what happened. */
export async function buildAndSaveMontage(papka: string, doc: QuizDoc, bolaklar: readonly NarrationPiece[], ovozlar: VoiceMap, kanal: string | null): Promise<{ natija: QuizMontageResult; loyiha: ProjectDoc | null }> {
  return withProjectHold(papka, async () => {
    const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
    if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
    const rasmBor = await scenesWithFiles(papka);
    const sfx: Record<string, number | null> = {};
    for (const id of ['swish', 'tiktak-tez', 'togri']) sfx[id] = findSoundEffect(id)?.uzunlik ?? null;
    const natija = buildQuizMontage(loyiha, {
      ish: doc,
      bolaklar,
      ovozlar,
      rasmBor: new Map([...rasmBor].filter(([s]) => doc.savollar.some((q) => quizSceneId(q.id) === s))),
      sfx,
      nomlar: {
        subtitr: uiText('qz.y.yolak.subtitr'),
        sarlavha: uiText('qz.y.yolak.sarlavha'),
        karta: uiText('qz.y.yolak.karta'),
        taymer: uiText('qz.y.yolak.taymer'),
        fon: uiText('qz.y.yolak.fon'),
        introRasm: uiText('qz.y.yolak.introRasm'),
        ovoz: 'Ovoz',
        sfx: 'SFX',
      },
      kanal,
    });
    if (!natija.ok) return { natija, loyiha: null };
    // The montage's own changes are laid onto the project as it is now: what was written during the build stays.
    const w = await changeProject(papka, ownChanges(loyiha, natija.loyiha));
    return { natija, loyiha: w.loyiha };
  });
}

/** The project's channel (its id, name and profile, null without one) and the video's shape. */
export async function readQuizChannel(papka: string): Promise<{ id: string | null; nom: string | null; profil: ChannelProfile | null; nisbat: '16:9' | '9:16' }> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  const id = loyiha?.kanalId ?? null;
  const nisbat = loyiha?.nisbat ?? '16:9';
  if (id === null) return { id: null, nom: null, profil: null, nisbat };
  const { kanallar } = await readChannels();
  const profil = kanallar.find((k) => k.id === id) ?? null;
  return { id, nom: profil?.nom ?? null, profil, nisbat };
}

/** The stored quiz question history, unread. */
export async function readQuizHistory(): Promise<unknown[]> {
  return (await loadTopicsDoc()).fayl.quiz;
}

/** Rewrites the quiz history of the topics document; null when a newer program wrote that document. */
export async function saveQuizHistory(update: (stored: unknown[]) => QuizHistoryEntry[]): Promise<QuizHistoryEntry[] | null> {
  let quiz: QuizHistoryEntry[] = [];
  const doc = await changeTopicsDoc((now) => {
    quiz = update(now.quiz);
    return { ...now, quiz };
  });
  return doc.yangiroq ? null : quiz;
}

export type PictureWrite = { bor: true } | { bor: false; soni: number; sahnalar: boolean; bayroqlar: number; bayroqXato: string | null };

/**
 * Writes `promptlar.txt` (an existing file only with `ustiga`), one still scene per question when no
 * clip shows a scene, and the flag pictures of scenes that have none yet.
 */
export async function writeQuizPictures(papka: string, doc: QuizDoc, templates: readonly VideoTemplate[], ustiga: boolean): Promise<PictureWrite> {
  const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
  if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
  const shape = loyiha.nisbat;
  const prompts = quizImagePrompts(doc, resolveQuizPictureStyle(doc, templates), shape);
  const written = await invokePromptlarYoz(papka, quizPromptQueue(loyiha.nom, shape, prompts), ustiga);
  if (!written) return { bor: true };
  // The scenes are placed onto the project as it is once the queue is written.
  let placed = placeQuizScenes(loyiha, doc);
  await changeProject(papka, (now) => {
    placed = placeQuizScenes(now, doc);
    return placed.qoyildi ? placed.loyiha : now;
  });
  const have = await scenesWithFiles(papka);
  let bayroqlar = 0;
  let bayroqXato: string | null = null;
  for (const [i, p] of prompts.entries()) {
    if (p.bayroq === undefined || have.has(p.id)) continue;
    try {
      await invokeSahnaRasmSaqla(papka, p.id, await renderFlagImage(p.bayroq, shape, i));
      bayroqlar++;
    } catch (e) {
      bayroqXato ??= e instanceof Error ? e.message : String(e);
    }
  }
  return { bor: false, soni: prompts.filter((p) => p.bayroq === undefined).length, sahnalar: placed.qoyildi, bayroqlar, bayroqXato };
}

/**
 * Narrates every piece as the narration panel does (cached pieces come back at once, so a stopped run
 * resumes; a spent quota re-reads all with the backup voice, at once or on offer) and measures the
 * files; `ovozlar` only when the run finished.
 */
export async function narrateQuiz(
  papka: string,
  pieces: readonly NarrationPiece[],
  reja: NarrationPlan,
  o: { zaxiraRun: boolean; holat: NarrationIo['holat']; bekor: AbortSignal },
): Promise<{ natija: NarrationRunResult; ovozlar: NonNullable<VoiceMap> | null }> {
  let ovozlar: NonNullable<VoiceMap> | null = null;
  const io: NarrationIo = {
    yarat: (sorov, kutishda) => invokeTtsYarat(papka, sorov, kutishda),
    ruxsat: async (yollar) => void (await invokeMediaRuxsat(yollar)),
    uzunlik: async (yol) => {
      const ms = await probeMediaDurationBounded(yol, 'ovoz');
      return ms !== null && ms > 0 ? ms : null;
    },
    qosh: (fayllar) => {
      ovozlar = Object.fromEntries(pieces.map((p, i) => [p.id, fayllar[i]!]));
      return null;
    },
    holat: o.holat,
  };
  const natija = await runNarration(planNarration(reja, o.zaxiraRun), io, o.bekor, o.zaxiraRun);
  return { natija, ovozlar: natija.tur === 'tayyor' ? ovozlar : null };
}

/** Generated music of the look's mood under the whole quiz, unless the project already has music. */
export async function placeQuizMusic(papka: string, loyiha: ProjectDoc, doc: QuizDoc, uzunlik: number): Promise<boolean> {
  return withProjectHold(papka, async () => {
    const musiqa = new Set(loyiha.yolaklar.filter((y) => y.tur === 'musiqa').map((y) => y.id));
    if (loyiha.kliplar.some((k) => musiqa.has(k.yolakId))) return false;
    const mood = resolveQuizLook(doc).kayfiyat;
    const kayfiyat = isMood(mood) ? mood : 'quvnoq';
    const yol = await makeMusicFile(papka, kayfiyat, 0, uzunlik);
    // The music is placed onto the project as it is once the file is made, not onto the copy given.
    await changeProject(papka, (now) => {
      if (now.kliplar.some((k) => now.yolaklar.some((y) => y.id === k.yolakId && y.tur === 'musiqa'))) return now;
      const r = placeGeneratedMusic(now, { yol, uzunlik, balandlik: defaultMusicVolume, kayfiyat, variant: 0, yolakNomi: uiText('musiqa.yolak') });
      if (r.xato) throw new Error(uiText('musiqa.qulf'));
      return r.loyiha;
    });
    return true;
  });
}
