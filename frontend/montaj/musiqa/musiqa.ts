// Generated background music in the project: the file name, the mood a genre suggests, and the
// music clip placed on a music track in place of earlier generated music.
import { addMediaFiles } from '../../project/manbalar';
import { clipEnd, isTrackLocked } from '../../project/tahrir/asos';
import { insertTrack } from '../../project/tahrir/yolaklar';
import { IdCounter, makeClip } from '../../project/hujjat';
import type { ProjectDoc } from '../../project/turlar';
import { musicMoods, type Mood } from './sintez';

export const defaultMusicVolume = 0.15;
export const shortestMusicVideo = 5000;

export function isMood(x: unknown): x is Mood {
  return typeof x === 'string' && (musicMoods as readonly string[]).includes(x);
}

const genreMoods: Record<string, Mood> = {
  stickman: 'ilhomli',
  psixologiya: 'tinch',
  tarixiy: 'dramatik',
  sivilizatsiya: 'dramatik',
  ilmiy: 'biznes',
  biznes: 'biznes',
  sirli: 'sirli',
};

/** The mood of a genre template (its style suffix, after the first "-", removed). */
export function moodForGenre(shablon: string | null | undefined): Mood {
  return genreMoods[(shablon ?? '').split('-')[0]] ?? 'tinch';
}

export function musicFileName(kayfiyat: Mood, variant: number, uzunlikMs: number): string {
  return `${kayfiyat}-${variant + 1}-${Math.round(uzunlikMs)}.wav`;
}

/** The length music must have: the end of the last clip on any track but music. */
export function musicLength(loyiha: ProjectDoc): number {
  const musiqa = new Set(loyiha.yolaklar.filter((y) => y.tur === 'musiqa').map((y) => y.id));
  return loyiha.kliplar.filter((k) => !musiqa.has(k.yolakId)).reduce((eng, k) => Math.max(eng, clipEnd(k)), 0);
}

const isGenerated = (k: ProjectDoc['kliplar'][number]) => k.turi === 'ovoz' && k.sozlama.sintezMusiqa === 1;

export function readGeneratedMusicClip(loyiha: ProjectDoc): { kayfiyat: Mood; variant: number; uzunlik: number } | null {
  const k = loyiha.kliplar.find(isGenerated);
  if (!k) return null;
  const v = Number(k.sozlama.musiqaVariant);
  return {
    kayfiyat: isMood(k.sozlama.musiqaKayfiyat) ? k.sozlama.musiqaKayfiyat : 'tinch',
    variant: v === 0 || v === 1 || v === 2 ? v : 0,
    uzunlik: k.davomiylik,
  };
}

export function placeGeneratedMusic(
  loyiha: ProjectDoc,
  o: { yol: string; uzunlik: number; balandlik: number; kayfiyat: Mood; variant: number; yolakNomi: string },
): { loyiha: ProjectDoc; xato: 'qulf' | null } {
  const eski = loyiha.kliplar.filter(isGenerated);
  if (eski.some((k) => isTrackLocked(loyiha, k.yolakId))) return { loyiha, xato: 'qulf' };
  const eskiIdlar = new Set(eski.map((k) => k.id));
  const kliplar = loyiha.kliplar.filter((k) => !eskiIdlar.has(k.id));
  const bosh = (id: string) => !kliplar.some((k) => k.yolakId === id);
  const birinchi = eski[0] ? loyiha.yolaklar.find((y) => y.id === eski[0].yolakId) : undefined;
  let yolak =
    birinchi && !birinchi.qulf && bosh(birinchi.id) ? birinchi : loyiha.yolaklar.find((y) => y.tur === 'musiqa' && !y.qulf && bosh(y.id));
  const hisob = new IdCounter(loyiha.keyingiId);
  let yolaklar = loyiha.yolaklar;
  if (!yolak) ({ yolaklar, yolak } = insertTrack(loyiha, hisob, 'musiqa', o.yolakNomi));
  const uzunlik = Math.max(1, Math.round(o.uzunlik));
  const klip = makeClip({
    id: hisob.take('k'),
    yolakId: yolak.id,
    turi: 'ovoz',
    boshlanish: 0,
    davomiylik: uzunlik,
    manba: { tur: 'fayl', yol: o.yol },
    manbaUzunlik: uzunlik,
    balandlik: o.balandlik,
    sozlama: { sintezMusiqa: 1, musiqaKayfiyat: o.kayfiyat, musiqaVariant: o.variant },
  });
  const natija = { ...loyiha, yolaklar, kliplar: [...kliplar, klip], keyingiId: hisob.keyingi };
  return { loyiha: addMediaFiles(natija, [{ yol: o.yol, uzunlik }]).loyiha, xato: null };
}
