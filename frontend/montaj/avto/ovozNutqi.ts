// Speech in the narration's voice files, from their waveform peaks: each file is granted to the page
// once and analysed once (the peaks are cached per address).
import { invokeMediaRuxsat, toMediaUrl } from '../../kopruk/buyruqlar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { Oraliq } from '../../render/reja/turlar';
import { getSpeechIntervals } from '../tepalar/usePeaks';
import { fileOf, voiceClips, type SpeechByPath } from './jimlik';

const granted = new Set<string>();

/** Project path -> file on disk, for every narration clip that plays a file. */
export function voiceFilesOnDisk(loyiha: ProjectDoc, faylYoli: (k: Clip) => string | null): Map<string, string> {
  const m = new Map<string, string>();
  for (const k of voiceClips(loyiha)) {
    const yol = fileOf(k);
    const disk = yol === null ? null : faylYoli(k);
    if (yol !== null && disk !== null) m.set(yol, disk);
  }
  return m;
}

/** Lets the page read the files it was not yet given. */
export async function grantVoiceFiles(disklar: Iterable<string>): Promise<void> {
  const yangi = [...disklar].filter((d) => !granted.has(d));
  if (yangi.length === 0) return;
  await invokeMediaRuxsat(yangi).catch(() => []);
  for (const d of yangi) granted.add(d);
}

/** A file's speech intervals; null when it has no readable sound. */
export function speechOfFile(disk: string): Promise<Oraliq[] | null> {
  const url = toMediaUrl(disk);
  return url === null ? Promise.resolve(null) : getSpeechIntervals(url).catch(() => null);
}

/** The narration's speech, every voice file analysed. */
export async function narrationSpeech(loyiha: ProjectDoc, faylYoli: (k: Clip) => string | null): Promise<SpeechByPath> {
  const fayllar = voiceFilesOnDisk(loyiha, faylYoli);
  await grantVoiceFiles(fayllar.values());
  const m = new Map<string, Oraliq[] | null>();
  await Promise.all([...fayllar].map(async ([yol, disk]) => m.set(yol, await speechOfFile(disk))));
  return (yol) => m.get(yol);
}
