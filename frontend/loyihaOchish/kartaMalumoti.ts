// What a recent-project card shows of its folder (cover, length, format, scenes) and how long ago
// the project was opened.
import { compareNames, getProjectLength, joinPath, parseProject } from '../project';
import type { FolderStatus } from '../kopruk/buyruqlar';

export interface ProjectCardInfo {
  bor: boolean;
  muqova: { yol: string; turi: 'rasm' | 'video' } | null;
  davomiylik: number;
  nisbat: '16:9' | '9:16';
  sahnalar: number;
}

export interface CardBackend {
  papkaHolati(papka: string): Promise<FolderStatus>;
  loyihaOqi(papka: string): Promise<unknown>;
  /** Grants the page the folder; false when it may not read it. */
  ruxsat(papka: string): Promise<boolean>;
}

const imageName = /\.(png|jpe?g|webp)$/i;
const videoName = /\.(mp4|webm|mov)$/i;

function firstOf(nomlar: readonly string[], mos: RegExp): string | null {
  return [...nomlar].filter((n) => mos.test(n)).sort(compareNames)[0] ?? null;
}

function coverOf(papka: string, h: FolderStatus): ProjectCardInfo['muqova'] {
  const rasm = firstOf(h.rasm, imageName);
  if (rasm !== null) return { yol: joinPath(joinPath(papka, 'rasm'), rasm), turi: 'rasm' };
  const video = firstOf(h.video, videoName);
  return video === null ? null : { yol: joinPath(joinPath(papka, 'video'), video), turi: 'video' };
}

export async function readProjectCardInfo(papka: string, b: CardBackend): Promise<ProjectCardInfo> {
  const yoq: ProjectCardInfo = { bor: false, muqova: null, davomiylik: 0, nisbat: '16:9', sahnalar: 0 };
  const holat = await b.papkaHolati(papka).catch(() => null);
  if (holat === null || !holat.loyihaBor) return yoq;
  const { loyiha } = parseProject(await b.loyihaOqi(papka).catch(() => null));
  let muqova = coverOf(papka, holat);
  const paket = loyiha?.manba?.papka ?? null;
  if (muqova === null && paket !== null) {
    const ph = await b.papkaHolati(paket).catch(() => null);
    const ichida = ph === null ? null : coverOf(paket, ph);
    if (ichida !== null && (await b.ruxsat(paket).catch(() => false))) muqova = ichida;
  }
  if (loyiha === null) return { ...yoq, bor: true, muqova };
  return { bor: true, muqova, davomiylik: getProjectLength(loyiha), nisbat: loyiha.nisbat, sahnalar: loyiha.sahnalar.length };
}

export type RelativeDay =
  | { tur: 'bugun' }
  | { tur: 'kecha' }
  | { tur: 'kunOldin'; kun: number }
  | { tur: 'sana'; matn: string }
  | { tur: 'yoq' };

const dayNumber = (d: Date) => Math.round(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / 86400000);

/** How long ago a date was, in local calendar days. */
export function relativeDay(sana: Date, hozir: Date): RelativeDay {
  if (Number.isNaN(sana.getTime())) return { tur: 'yoq' };
  const farq = dayNumber(hozir) - dayNumber(sana);
  if (farq <= 0) return { tur: 'bugun' };
  if (farq === 1) return { tur: 'kecha' };
  if (farq < 7) return { tur: 'kunOldin', kun: farq };
  const ikki = (n: number) => String(n).padStart(2, '0');
  return { tur: 'sana', matn: `${ikki(sana.getDate())}.${ikki(sana.getMonth() + 1)}.${sana.getFullYear()}` };
}
