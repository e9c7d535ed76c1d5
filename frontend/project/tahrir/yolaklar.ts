// Track management: adding, changing and removing tracks.
import { IdCounter } from '../hujjat';
import type { Clip, ProjectDoc, Track, TrackKind } from '../turlar';

/**
 * Where a new track of a kind goes: after the last track of that kind, except that a new video
 * track goes before the first one so that the main video track stays the same; a kind not yet
 * present goes at the end.
 */
export function insertionIndex(yolaklar: readonly Track[], tur: TrackKind): number {
  if (tur === 'video') {
    const birinchi = yolaklar.findIndex((y) => y.tur === 'video');
    if (birinchi >= 0) return birinchi;
  }
  for (let i = yolaklar.length - 1; i >= 0; i--) if (yolaklar[i].tur === tur) return i + 1;
  return yolaklar.length;
}

/** Adds a track, taking its id from the counter; used by the edits that create a track on the way. */
export function insertTrack(loyiha: ProjectDoc, hisob: IdCounter, tur: TrackKind, nom: string): { yolaklar: Track[]; yolak: Track } {
  const yolak: Track = { id: hisob.take('y'), tur, nom, qulf: false, ochiq: true };
  const yolaklar = [...loyiha.yolaklar];
  yolaklar.splice(insertionIndex(yolaklar, tur), 0, yolak);
  return { yolaklar, yolak };
}

export function addTrack(loyiha: ProjectDoc, tur: TrackKind, nom: string): { loyiha: ProjectDoc; id: string } {
  const hisob = new IdCounter(loyiha.keyingiId);
  const { yolaklar, yolak } = insertTrack(loyiha, hisob, tur, nom);
  return { loyiha: { ...loyiha, yolaklar, keyingiId: hisob.keyingi }, id: yolak.id };
}

export function updateTrack(loyiha: ProjectDoc, id: string, maydonlar: Partial<Pick<Track, 'nom' | 'qulf' | 'ochiq'>>): ProjectDoc {
  const yolak = loyiha.yolaklar.find((y) => y.id === id);
  if (!yolak) return loyiha;
  const yangi: Track = { ...yolak };
  if (typeof maydonlar.nom === 'string') yangi.nom = maydonlar.nom;
  if (typeof maydonlar.qulf === 'boolean') yangi.qulf = maydonlar.qulf;
  if (typeof maydonlar.ochiq === 'boolean') yangi.ochiq = maydonlar.ochiq;
  if (yangi.nom === yolak.nom && yangi.qulf === yolak.qulf && yangi.ochiq === yolak.ochiq) return loyiha;
  return { ...loyiha, yolaklar: loyiha.yolaklar.map((y) => (y === yolak ? yangi : y)) };
}

/**
 * The tracks without those of `idlar` that hold none of `kliplar`, each kept while it is the only
 * track of its kind; the same array when none goes.
 */
export function dropEmptiedTracks(yolaklar: Track[], kliplar: readonly Clip[], idlar: Iterable<string>): Track[] {
  let qolgan = yolaklar;
  for (const id of idlar) {
    const yolak = qolgan.find((y) => y.id === id);
    if (!yolak || kliplar.some((k) => k.yolakId === id)) continue;
    if (qolgan.filter((y) => y.tur === yolak.tur).length <= 1) continue;
    qolgan = qolgan.filter((y) => y.id !== id);
  }
  return qolgan;
}

/** Removes a track with its clips, unless it is locked or the only track of its kind. */
export function removeTrack(loyiha: ProjectDoc, id: string): ProjectDoc {
  const yolak = loyiha.yolaklar.find((y) => y.id === id);
  if (!yolak || yolak.qulf) return loyiha;
  if (!loyiha.yolaklar.some((y) => y !== yolak && y.tur === yolak.tur)) return loyiha;
  return {
    ...loyiha,
    yolaklar: loyiha.yolaklar.filter((y) => y !== yolak),
    kliplar: loyiha.kliplar.filter((k) => k.yolakId !== id),
  };
}
