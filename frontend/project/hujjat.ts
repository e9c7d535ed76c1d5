// The project document: a new document, the normalising reader of every stored version, clips
// built from scenes, and the id counter.
import {
  defaultClipCrop,
  defaultClipTransform,
  clamp,
  normalizeCrop,
  normalizeKeyframes,
  normalizeMotionPreset,
  normalizeTransform,
} from './kadr';
import { groupSceneFiles } from './nomlar';
import { isFiniteNumber, isRecord, positiveLength } from './qiymat';
import {
  projectVersion,
  type Chapter,
  type Clip,
  type ClipKind,
  type ClipSource,
  type ClipTransition,
  type MediaItem,
  type MediaKind,
  type ProjectDoc,
  type Scene,
  type SettingsMap,
  type Track,
  type TrackKind,
} from './turlar';
import { sameContent } from './tenglik';
import { readProjectStyle } from './uslub';

export const trackKinds: readonly TrackKind[] = ['video', 'matn', 'ovoz', 'sfx', 'musiqa'];
const clipKinds: readonly ClipKind[] = ['rasm', 'video', 'ovoz', 'matn', 'shakl'];
const mediaKinds: readonly MediaKind[] = ['rasm', 'video', 'ovoz'];

/** The five tracks of a new document, a fresh copy on every call. */
export function defaultTracks(): Track[] {
  return [
    { id: 'y-matn', tur: 'matn', nom: 'Yozuv', qulf: false, ochiq: true },
    { id: 'y-video', tur: 'video', nom: 'Video', qulf: false, ochiq: true },
    { id: 'y-ovoz', tur: 'ovoz', nom: 'Ovoz', qulf: false, ochiq: true },
    { id: 'y-sfx', tur: 'sfx', nom: 'SFX', qulf: false, ochiq: true },
    { id: 'y-musiqa', tur: 'musiqa', nom: 'Musiqa', qulf: false, ochiq: true },
  ];
}

export function newProject(nom: string, ustiga: Partial<ProjectDoc> = {}, vaqt: Date = new Date()): ProjectDoc {
  return {
    versiya: projectVersion,
    nom,
    kanalId: null,
    uslub: null,
    suv: true,
    nisbat: '16:9',
    manba: null,
    boblar: [],
    sahnalar: [],
    yolaklar: defaultTracks(),
    kliplar: [],
    keyingiId: 1,
    magnit: true,
    media: [],
    avtoSfx: { rejim: 'yoq', balandlik: 0.6 },
    pasayish: { yoqiq: true, kuch: 0.5 },
    skript: '',
    yaratildi: vaqt.toISOString(),
    ...ustiga,
  };
}

/** A clip with every field neutral except those given. */
export function makeClip(asos: Pick<Clip, 'id' | 'yolakId' | 'turi' | 'boshlanish' | 'davomiylik'> & Partial<Clip>): Clip {
  return {
    kesim: 0,
    tezlik: 1,
    manbaUzunlik: null,
    manba: null,
    matn: '',
    guruh: null,
    balandlik: 1,
    jim: false,
    fadeKirish: 0,
    fadeChiqish: 0,
    kadr: defaultClipTransform(),
    kesish: defaultClipCrop(),
    nuqtalar: [],
    harakat: null,
    element: null,
    sozlama: {},
    otish: null,
    bogliq: null,
    ...asos,
  };
}

/** Hands out "k", "y" and "g" ids from one counter; `keyingi` is the document's next `keyingiId`. */
export class IdCounter {
  constructor(public keyingi: number) {}

  take(harf: 'k' | 'y' | 'g'): string {
    return harf + String(this.keyingi++);
  }
}

/** A new id: past the counter and past every numbered id the document uses or refers to. */
export function allocateId(loyiha: ProjectDoc, harf: 'k' | 'y' | 'g'): { loyiha: ProjectDoc; id: string } {
  const n = freeIdNumber(loyiha);
  return { loyiha: { ...loyiha, keyingiId: n + 1 }, id: harf + String(n) };
}

const numberedId = /^[kyg](\d+)$/;

/** The number of a "k", "y" or "g" id; 0 for any other value. */
function idNumber(id: unknown): number {
  const m = typeof id === 'string' ? numberedId.exec(id) : null;
  const n = m ? Number(m[1]) : 0;
  return Number.isSafeInteger(n + 1) ? n : 0;
}

export function isNumberedId(id: string): boolean {
  return idNumber(id) > 0;
}

/** The ids a clip carries: its own, its track, its group, the clip it belongs to, its smart split piece. */
function clipIds(k: Clip): unknown[] {
  return [k.id, k.yolakId, k.guruh, k.bogliq, k.sozlama.aqlliBolak];
}

/**
 * The next id number free in the document: past its counter and past every "k", "y" and "g" number
 * it uses, so that a new id never repeats a stored clip, track or group id, nor one a clip refers to.
 */
export function freeIdNumber(loyiha: Pick<ProjectDoc, 'yolaklar' | 'kliplar' | 'keyingiId'>): number {
  let eng = 0;
  for (const y of loyiha.yolaklar) eng = Math.max(eng, idNumber(y.id));
  for (const k of loyiha.kliplar) for (const id of clipIds(k)) eng = Math.max(eng, idNumber(id));
  return Math.max(loyiha.keyingiId, eng + 1);
}

/** Every id the document uses or refers to, with the tracks and clips that carry it, in document order. */
export function idCarriers(loyiha: ProjectDoc): Map<string, (Track | Clip)[]> {
  const m = new Map<string, (Track | Clip)[]>();
  const add = (id: unknown, x: Track | Clip) => {
    if (typeof id !== 'string' || id === '') return;
    const l = m.get(id);
    if (!l) m.set(id, [x]);
    else if (l[l.length - 1] !== x) l.push(x);
  };
  for (const y of loyiha.yolaklar) add(y.id, y);
  for (const k of loyiha.kliplar) for (const id of clipIds(k)) add(id, k);
  return m;
}

/**
 * The ids `next` added to `base` that one of `states` added on its own for something else (both took
 * the same number from the counter), each with a new id past every id of `next` and the states.
 */
export function clashingIds(states: ProjectDoc[], base: ProjectDoc, next: ProjectDoc): Map<string, string> {
  const baseIds = idCarriers(base);
  const added = [...idCarriers(next)].filter(([id]) => !baseIds.has(id) && isNumberedId(id));
  if (added.length === 0) return new Map();
  const clash = new Set<string>();
  for (const s of states) {
    const own = idCarriers(s);
    for (const [id, carriers] of added) {
      const mine = own.get(id);
      if (mine && !sameContent(mine, carriers)) clash.add(id);
    }
  }
  let n = Math.max(freeIdNumber(next), ...states.map(freeIdNumber));
  return new Map([...clash].map((id) => [id, id[0] + String(n++)]));
}

/**
 * The ids the states gave items of their own that were never stored (none of `stored`) which the
 * stored document, gone from `base` to `next`, gives out as well: it holds them for another item, or
 * its counter went past them since `base` (another writer took the number, and may have removed its
 * item since). Each with a new id past every id of `next` and the states. Another writer that took
 * the same number for an item of the same content made an item of its own all the same (two texts
 * added at one spot): only an id of `sent`, a write whose answer never came, that `next` holds for
 * the same item is that item, stored.
 */
export function ownIdsTaken(
  states: ProjectDoc[],
  stored: ReadonlySet<string>,
  base: ProjectDoc,
  next: ProjectDoc,
  sent: ReadonlySet<string>,
): Map<string, string> {
  const theirs = idCarriers(next);
  // The numbers given out elsewhere between the two stored documents.
  const from = freeIdNumber(base);
  const counter = freeIdNumber(next);
  const same = new Set<string>();
  const clash = new Set<string>();
  for (const s of states) {
    for (const [id, carriers] of idCarriers(s)) {
      if (stored.has(id) || !isNumberedId(id)) continue;
      const t = theirs.get(id);
      if (t !== undefined && sent.has(id) && sameContent(t, carriers)) same.add(id);
      else if (t !== undefined || (idNumber(id) >= from && idNumber(id) < counter)) clash.add(id);
    }
  }
  let n = Math.max(counter, ...states.map(freeIdNumber));
  return new Map([...clash].filter((id) => !same.has(id)).map((id) => [id, id[0] + String(n++)]));
}

/** The document with ids renamed wherever a track or clip carries them. */
export function renameIds(loyiha: ProjectDoc, nomlar: ReadonlyMap<string, string>): ProjectDoc {
  const r = <T extends string | null>(id: T): T => (id === null ? id : (nomlar.get(id) ?? id)) as T;
  return {
    ...loyiha,
    yolaklar: loyiha.yolaklar.map((y) => (nomlar.has(y.id) ? { ...y, id: r(y.id) } : y)),
    kliplar: loyiha.kliplar.map((k) => {
      if (!clipIds(k).some((id) => typeof id === 'string' && nomlar.has(id))) return k;
      const bolak = k.sozlama.aqlliBolak;
      return {
        ...k,
        id: r(k.id),
        yolakId: r(k.yolakId),
        guruh: r(k.guruh),
        bogliq: r(k.bogliq),
        sozlama: typeof bolak === 'string' && nomlar.has(bolak) ? { ...k.sozlama, aqlliBolak: r(bolak) } : k.sozlama,
      };
    }),
  };
}

export interface SceneWithStart extends Scene {
  boshlanish: number;
}

/** The clips of a fresh document: each scene's picture (or hero video) and its caption, grouped. */
export function clipsFromScenes(sahnalar: readonly SceneWithStart[]): { kliplar: Clip[]; keyingiId: number } {
  const hisob = new IdCounter(1);
  const kliplar: Clip[] = [];
  for (const sahna of sahnalar) {
    const guruh = sahna.caption !== '' ? hisob.take('g') : null;
    const hero = sahna.tur === 'hero';
    kliplar.push(
      makeClip({
        id: hisob.take('k'),
        yolakId: 'y-video',
        turi: hero ? 'video' : 'rasm',
        boshlanish: sahna.boshlanish,
        davomiylik: sahna.davomiylik,
        manba: { tur: 'sahna', sahnaId: sahna.id },
        guruh,
        jim: hero,
      }),
    );
    if (guruh !== null) {
      kliplar.push(
        makeClip({
          id: hisob.take('k'),
          yolakId: 'y-matn',
          turi: 'matn',
          boshlanish: sahna.boshlanish,
          davomiylik: sahna.davomiylik,
          matn: sahna.caption,
          element: 'kartochka',
          guruh,
        }),
      );
    }
  }
  return { kliplar, keyingiId: hisob.keyingi };
}

export function getProjectLength(loyiha: ProjectDoc): number {
  return loyiha.kliplar.reduce((eng, k) => Math.max(eng, k.boshlanish + k.davomiylik), 0);
}

export interface SceneMediaCounts {
  rasmBor: number;
  rasmKerak: number;
  klipBor: number;
  klipKerak: number;
  variantli: number;
}

/** Scenes with their picture and hero scenes with their video, from the folder and package names together. */
export function countSceneMedia(loyiha: ProjectDoc, rasmNomlari: readonly string[], videoNomlari: readonly string[]): SceneMediaCounts {
  const rasmlar = groupSceneFiles(rasmNomlari).sahnalar;
  const videolar = groupSceneFiles(videoNomlari).sahnalar;
  const sanoq: SceneMediaCounts = { rasmBor: 0, rasmKerak: 0, klipBor: 0, klipKerak: 0, variantli: 0 };
  for (const sahna of loyiha.sahnalar) {
    const rasm = rasmlar[sahna.id]?.rasm.length ?? 0;
    const video = videolar[sahna.id]?.video.length ?? 0;
    sanoq.rasmKerak++;
    if (rasm > 0) sanoq.rasmBor++;
    if (sahna.tur === 'hero') {
      sanoq.klipKerak++;
      if (video > 0) sanoq.klipBor++;
    }
    if (rasm > 1 || video > 1) sanoq.variantli++;
  }
  return sanoq;
}

// ---------------------------------------------------------------------------------------------
// The normalising reader

type Json = Record<string, unknown>;

function text(qiymat: unknown): string {
  return typeof qiymat === 'string' ? qiymat : '';
}

function nonEmptyText(qiymat: unknown): string | null {
  return typeof qiymat === 'string' && qiymat !== '' ? qiymat : null;
}

function records(qiymat: unknown): Json[] {
  return Array.isArray(qiymat) ? qiymat.filter(isRecord) : [];
}

/** A time: a finite number >= 0 (times the version factor), rounded; else 0. */
function time(qiymat: unknown, omil = 1): number {
  return isFiniteNumber(qiymat) && qiymat >= 0 ? Math.round(qiymat * omil) : 0;
}

function readChapter(q: Json, omil: number): Chapter {
  return { boshlanish: time(q.boshlanish, omil), nom: text(q.nom) };
}

function readScene(q: Json, omil: number): Scene {
  return {
    id: text(q.id),
    bob: text(q.bob),
    tur: q.tur === 'hero' ? 'hero' : 'still',
    davomiylik: time(q.davomiylik, omil),
    caption: text(q.caption),
    harakat: text(q.harakat),
    sfx: Array.isArray(q.sfx) ? q.sfx.filter((s): s is string => typeof s === 'string') : [],
    fayl: text(q.fayl),
    matn: text(q.matn),
  };
}

function readTrack(q: Json): Track | null {
  const tur = trackKinds.find((t) => t === q.tur);
  const id = nonEmptyText(q.id);
  if (!tur || id === null) return null;
  return { id, tur, nom: nonEmptyText(q.nom) ?? tur, qulf: q.qulf === true, ochiq: q.ochiq !== false };
}

function readSource(qiymat: unknown): ClipSource | null {
  if (!isRecord(qiymat)) return null;
  if (qiymat.tur === 'sahna' && typeof qiymat.sahnaId === 'string') {
    const variant = nonEmptyText(qiymat.variant);
    return variant === null ? { tur: 'sahna', sahnaId: qiymat.sahnaId } : { tur: 'sahna', sahnaId: qiymat.sahnaId, variant };
  }
  if (qiymat.tur === 'fayl' && typeof qiymat.yol === 'string') return { tur: 'fayl', yol: qiymat.yol };
  const id = nonEmptyText(qiymat.id);
  if (qiymat.tur === 'kutubxona' && id !== null) return { tur: 'kutubxona', id };
  return null;
}

/** Keeps only the entries whose value is text or a finite number. */
export function readSettings(qiymat: unknown): SettingsMap {
  if (!isRecord(qiymat)) return {};
  const sozlama: SettingsMap = {};
  for (const [kalit, q] of Object.entries(qiymat)) {
    if (typeof q === 'string' || isFiniteNumber(q)) sozlama[kalit] = q;
  }
  return sozlama;
}

function readTransition(qiymat: unknown): ClipTransition | null {
  if (!isRecord(qiymat)) return null;
  const id = nonEmptyText(qiymat.id);
  if (id === null) return null;
  return { id, davomiylik: isFiniteNumber(qiymat.davomiylik) ? clamp(Math.round(qiymat.davomiylik), 100, 3000) : 500 };
}

function readClip(q: Json, yolaklar: ReadonlySet<string>): Clip | null {
  const id = nonEmptyText(q.id);
  const yolakId = nonEmptyText(q.yolakId);
  const turi = clipKinds.find((t) => t === q.turi);
  const davomiylik = time(q.davomiylik);
  if (id === null || yolakId === null || !yolaklar.has(yolakId) || !turi || davomiylik === 0) return null;
  const manba = readSource(q.manba);
  const klip: Clip = {
    id,
    yolakId,
    turi,
    boshlanish: time(q.boshlanish),
    davomiylik,
    kesim: time(q.kesim),
    tezlik: isFiniteNumber(q.tezlik) && q.tezlik > 0 ? q.tezlik : 1,
    manbaUzunlik: positiveLength(q.manbaUzunlik),
    manba,
    matn: text(q.matn),
    guruh: nonEmptyText(q.guruh),
    balandlik: isFiniteNumber(q.balandlik) ? clamp(q.balandlik, 0, 2) : 1,
    jim: typeof q.jim === 'boolean' ? q.jim : turi === 'video' && manba?.tur === 'sahna',
    fadeKirish: time(q.fadeKirish),
    fadeChiqish: time(q.fadeChiqish),
    kadr: normalizeTransform(q.kadr),
    kesish: normalizeCrop(q.kesish),
    nuqtalar: normalizeKeyframes(q.nuqtalar),
    harakat: normalizeMotionPreset(q.harakat),
    element: nonEmptyText(q.element),
    sozlama: readSettings(q.sozlama),
    otish: readTransition(q.otish),
    bogliq: nonEmptyText(q.bogliq),
  };
  if (turi === 'matn' && Array.isArray(q.sozVaqt) && q.sozVaqt.length > 0 && q.sozVaqt.every(isFiniteNumber)) {
    klip.sozVaqt = q.sozVaqt.map((v) => Math.round(v));
  }
  return klip;
}

function readMediaItem(q: Json): MediaItem | null {
  const yol = nonEmptyText(q.yol);
  const turi = mediaKinds.find((t) => t === q.turi);
  if (yol === null || !turi) return null;
  return { yol, turi, uzunlik: positiveLength(q.uzunlik) };
}

/** Drops every entry whose key was already seen, keeping the first (the media list holds each file once). */
function firstOfEach<T>(royxat: T[], kalit: (t: T) => string): T[] {
  const korilgan = new Set<string>();
  return royxat.filter((t) => {
    const k = kalit(t);
    if (korilgan.has(k)) return false;
    korilgan.add(k);
    return true;
  });
}

/** Gives an item whose id an earlier one already has a new id from the counter, so that none is lost. */
function freshIdsForRepeats<T extends { id: string }>(royxat: T[], harf: 'k' | 'y', hisob: IdCounter): T[] {
  const korilgan = new Set<string>();
  return royxat.map((t) => {
    if (!korilgan.has(t.id)) {
      korilgan.add(t.id);
      return t;
    }
    const id = hisob.take(harf);
    korilgan.add(id);
    return { ...t, id };
  });
}

function readNextId(qiymat: unknown): number {
  const n = isFiniteNumber(qiymat) && qiymat >= 0 ? Math.floor(qiymat) : 0;
  return Math.max(1, n);
}

export interface ParsedProject {
  loyiha: ProjectDoc | null;
  yangiroq: boolean;
}

/** Reads any stored `loyiha.json` value; never fails and never changes the stored file. */
export function parseProject(qiymat: unknown): ParsedProject {
  if (!isRecord(qiymat)) return { loyiha: null, yangiroq: false };
  const versiya = qiymat.versiya;
  if (typeof versiya === 'number' && versiya > projectVersion) return { loyiha: null, yangiroq: true };
  // Before version 2 every time was stored in seconds.
  const eski = typeof versiya !== 'number' || versiya < 2;
  const omil = eski ? 1000 : 1;

  const sahnaYozuvlari = records(qiymat.sahnalar);
  const sahnalar: SceneWithStart[] = [];
  for (const q of sahnaYozuvlari) {
    const sahna = readScene(q, omil);
    if (sahna.id !== '') sahnalar.push({ ...sahna, boshlanish: time(q.boshlanish, omil) });
  }

  let yolaklar: Track[];
  let kliplar: Clip[];
  let keyingiId: number;
  if (eski) {
    yolaklar = defaultTracks();
    ({ kliplar, keyingiId } = clipsFromScenes(sahnalar));
  } else {
    yolaklar = records(qiymat.yolaklar).flatMap((q) => readTrack(q) ?? []);
    const yolakIdlari = new Set(yolaklar.map((y) => y.id));
    kliplar = records(qiymat.kliplar).flatMap((q) => readClip(q, yolakIdlari) ?? []);
    // Clips keep the first track of an id; a repeated track or clip id is given a new one.
    const hisob = new IdCounter(freeIdNumber({ yolaklar, kliplar, keyingiId: readNextId(qiymat.keyingiId) }));
    yolaklar = freshIdsForRepeats(yolaklar, 'y', hisob);
    kliplar = freshIdsForRepeats(kliplar, 'k', hisob);
    keyingiId = hisob.keyingi;
  }

  const avtoSfx = isRecord(qiymat.avtoSfx) ? qiymat.avtoSfx : {};
  const pasayish = isRecord(qiymat.pasayish) ? qiymat.pasayish : {};
  const manba = isRecord(qiymat.manba) && qiymat.manba.tur === 'stickman' && typeof qiymat.manba.papka === 'string'
    ? { tur: 'stickman' as const, papka: qiymat.manba.papka }
    : null;
  const loyiha: ProjectDoc = {
    versiya: projectVersion,
    nom: text(qiymat.nom),
    kanalId: typeof qiymat.kanalId === 'string' ? qiymat.kanalId : null,
    uslub: readProjectStyle(qiymat.uslub),
    suv: qiymat.suv !== false,
    nisbat: qiymat.nisbat === '9:16' ? '9:16' : '16:9',
    manba,
    boblar: records(qiymat.boblar).map((q) => readChapter(q, omil)),
    sahnalar: sahnalar.map(({ boshlanish: _b, ...sahna }) => sahna),
    yolaklar,
    kliplar,
    keyingiId,
    magnit: qiymat.magnit !== false,
    media: firstOfEach(
      records(qiymat.media).flatMap((q) => readMediaItem(q) ?? []),
      (m) => m.yol,
    ),
    avtoSfx: {
      rejim: avtoSfx.rejim === 'aqlli' || avtoSfx.rejim === 'kamroq' ? avtoSfx.rejim : 'yoq',
      balandlik: isFiniteNumber(avtoSfx.balandlik) ? clamp(avtoSfx.balandlik, 0.05, 1.5) : 0.6,
    },
    pasayish: {
      yoqiq: pasayish.yoqiq === true,
      kuch: isFiniteNumber(pasayish.kuch) ? clamp(pasayish.kuch, 0.1, 1) : 0.5,
    },
    skript: text(qiymat.skript),
    yaratildi: text(qiymat.yaratildi),
  };
  return { loyiha, yangiroq: false };
}
