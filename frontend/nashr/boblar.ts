// Chapter names and chapter timestamps for the description, taken from the timeline's scene clips.
import { languageInfo } from '../katalog';
import type { ProjectDoc } from '../project';
import { msdan, type Seconds } from '../project/birlik';
import { seoPlatformLimits } from './seoHujjat';

export interface ChapterMark {
  /** Whole seconds from the start. */
  vaqt: Seconds;
  nom: string;
}

/** The display name of a scene's chapter key in a language. */
export function chapterTitleFor(project: Pick<ProjectDoc, 'manba' | 'boblar'>, key: string, til: string): string {
  const words = languageInfo(til);
  if (project.manba?.tur === 'stickman') {
    const boblar = project.boblar;
    if (key === 'hook' || key === 'vada') return boblar[0]?.nom || words.kirish;
    if (key === 'xulosa') return boblar.length > 1 ? boblar[boblar.length - 1].nom : words.xulosa;
    const m = /^bob-(\d+)$/u.exec(key);
    if (m) {
      const n = Number(m[1]);
      return boblar[n]?.nom || `${words.bob} ${n}`;
    }
  }
  if (key === '' || key === 'Hook' || key === 'Kirish') return words.kirish;
  if (key === 'Xulosa') return words.xulosa;
  return key;
}

/** One entry per change of chapter along the video tracks' scene clips; else the project's chapters. */
export function chaptersFromTimeline(project: ProjectDoc, til: string): ChapterMark[] {
  const videoTracks = new Set(project.yolaklar.filter((y) => y.tur === 'video').map((y) => y.id));
  const scenes = new Map(project.sahnalar.map((s) => [s.id, s]));
  const clips = project.kliplar
    .filter((k) => videoTracks.has(k.yolakId) && k.manba?.tur === 'sahna')
    .sort((a, b) => a.boshlanish - b.boshlanish || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  if (clips.length === 0) {
    return [...project.boblar]
      .sort((a, b) => a.boshlanish - b.boshlanish)
      .map((b) => ({ vaqt: Math.floor(msdan(b.boshlanish)), nom: b.nom }));
  }
  const out: ChapterMark[] = [];
  for (const clip of clips) {
    const sahnaId = clip.manba?.tur === 'sahna' ? clip.manba.sahnaId : '';
    const nom = chapterTitleFor(project, scenes.get(sahnaId)?.bob ?? '', til);
    if (out.length > 0 && out[out.length - 1].nom === nom) continue;
    out.push({ vaqt: Math.floor(msdan(clip.boshlanish)), nom });
  }
  return out;
}

export interface FittedChapters {
  boblar: ChapterMark[];
  /** Chapters dropped for being too close to a neighbour or to the end. */
  qoshildi: number;
  yetarli: boolean;
}

/** Chapters as the video service accepts them: the first at 0, each at least 10 s after the last kept one. */
export function fitChapters(chapters: readonly ChapterMark[], videoSeconds: number): FittedChapters {
  const gap = seoPlatformLimits.bobOraligiS;
  const sorted = [...chapters].sort((a, b) => a.vaqt - b.vaqt);
  if (sorted.length === 0) return { boblar: [], qoshildi: 0, yetarli: false };
  const kept: ChapterMark[] = [{ ...sorted[0], vaqt: 0 }];
  for (const next of sorted.slice(1)) {
    while (kept.length > 1 && next.vaqt - kept[kept.length - 1].vaqt < gap) kept.pop();
    if (next.vaqt - kept[kept.length - 1].vaqt >= gap) kept.push(next);
  }
  while (kept.length > 1 && videoSeconds - kept[kept.length - 1].vaqt < gap) kept.pop();
  return { boblar: kept, qoshildi: sorted.length - kept.length, yetarli: kept.length >= seoPlatformLimits.boblarKam };
}

/** The editor's time format: minutes, a colon and two-digit seconds. */
export function chapterTime(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}
