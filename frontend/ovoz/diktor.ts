// The narrator dialog's model: recordings ordered by their names, given a role and matched to the
// script's blocks, their lengths checked against the blocks' text, placed on the voice and music
// tracks; the narration script typed or read from text files.
import { cleanScriptText } from '../project/skriptMatni';
import { IdCounter, makeClip } from '../project/hujjat';
import { addMediaFiles, getMediaKind } from '../project/manbalar';
import { getBaseName } from '../project/nomlar';
import { clipEnd, nearest, shortestClip } from '../project/tahrir/asos';
import { musicVolume } from '../project/tahrir/qoshish';
import { insertTrack } from '../project/tahrir/yolaklar';
import type { Clip, ProjectDoc, TrackKind } from '../project/turlar';

export type NarratorRole = 'diktor' | 'musiqa' | 'yoq';

export interface NarratorItem {
  yol: string;
  nom: string;
  joy: NarratorRole;
  /** ms; null until measured, or when unreadable. */
  uzunlik: number | null;
  olchandi: boolean;
  /** A clip of the project already uses the file. */
  bor: boolean;
  /** Index of the script block the file belongs to. */
  blok?: number;
}

export interface ScriptBlock {
  nom: string;
  matnUzunligi: number;
}

export const narrationFitMin = 0.55;
export const narrationFitMax = 1.8;
export const readingCharsPerSecond = 15;

const musicName = /musiqa|music|musik|bgm|instrumental|музык/i;

export function isMusicFileName(nom: string): boolean {
  return musicName.test(nom);
}

const nameCollator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

/** The name without its extension, split into a base and the number of a trailing "(n)". */
function orderKey(yol: string): { asos: string; n: number } {
  const nom = getBaseName(yol).replace(/\.[A-Za-z0-9]{2,5}$/, '');
  const m = /^(.*?)\s*\((\d+)\)$/.exec(nom);
  return m === null ? { asos: nom, n: 0 } : { asos: m[1], n: Number(m[2]) };
}

export function compareNarratorFiles(a: string, b: string): number {
  const x = orderKey(a);
  const y = orderKey(b);
  return nameCollator.compare(x.asos, y.asos) || x.n - y.n;
}

const pathKey = (yol: string) => yol.replaceAll('/', '\\').toLowerCase();

function usedByClip(loyiha: ProjectDoc, yol: string): boolean {
  const kalit = pathKey(yol);
  return loyiha.kliplar.some((k) => k.manba?.tur === 'fayl' && pathKey(k.manba.yol) === kalit);
}

/** Appends the audio files not listed yet, in name order; answers the list and the new items. */
export function addNarratorFiles(loyiha: ProjectDoc, yollar: readonly string[], items: readonly NarratorItem[]): { items: NarratorItem[]; yangi: NarratorItem[] } {
  const bor = new Set(items.map((i) => pathKey(i.yol)));
  const yangi: NarratorItem[] = [];
  for (const yol of [...yollar].sort(compareNarratorFiles)) {
    if (getMediaKind(yol) !== 'ovoz' || bor.has(pathKey(yol))) continue;
    bor.add(pathKey(yol));
    const nom = getBaseName(yol);
    const ishlatilgan = usedByClip(loyiha, yol);
    yangi.push({ yol, nom, joy: ishlatilgan ? 'yoq' : isMusicFileName(nom) ? 'musiqa' : 'diktor', uzunlik: null, olchandi: false, bor: ishlatilgan });
  }
  return { items: [...items, ...yangi], yangi };
}

/**
 * Appends synthesised chunks in chunk order (their names carry no order), already measured: narration,
 * or not added when a clip already uses the file. Files listed already stay where they are.
 */
export function addSynthesisedFiles(loyiha: ProjectDoc, fayllar: readonly { yol: string; uzunlik: number }[], items: readonly NarratorItem[]): NarratorItem[] {
  const bor = new Set(items.map((i) => pathKey(i.yol)));
  const natija = [...items];
  for (const { yol, uzunlik } of fayllar) {
    if (bor.has(pathKey(yol))) continue;
    bor.add(pathKey(yol));
    const ishlatilgan = usedByClip(loyiha, yol);
    natija.push({ yol, nom: getBaseName(yol), joy: ishlatilgan ? 'yoq' : 'diktor', uzunlik, olchandi: true, bor: ishlatilgan });
  }
  return natija;
}

/** Each file's block: by a block name in the file name, else by a leading number, else the lowest free block. */
export function matchFilesToBlocks(yollar: readonly string[], bloklar: readonly ScriptBlock[]): { yol: string; blok: number | null }[] {
  const band = new Set<number>();
  const natija = yollar.map((yol) => {
    const nom = getBaseName(yol).toLowerCase();
    let blok: number | null = bloklar.findIndex((b) => b.nom !== '' && nom.includes(b.nom.toLowerCase()));
    if (blok < 0) {
      const m = /^(\d{1,3})(?!\d)/.exec(nom);
      const k = m === null ? 0 : Number(m[1]);
      blok = k >= 1 && k <= bloklar.length ? k - 1 : null;
    }
    if (blok !== null && band.has(blok)) blok = null;
    if (blok !== null) band.add(blok);
    return { yol, blok };
  });
  for (const f of natija) {
    if (f.blok !== null) continue;
    for (let i = 0; i < bloklar.length; i++) {
      if (!band.has(i)) {
        f.blok = i;
        band.add(i);
        break;
      }
    }
  }
  return natija;
}

/** Matches the new narration items to the blocks and puts them in block order where the first of them stood. */
export function applyBlockMatching(items: readonly NarratorItem[], yangi: readonly NarratorItem[], bloklar: readonly ScriptBlock[]): NarratorItem[] {
  const diktorlar = yangi.filter((i) => i.joy === 'diktor');
  if (bloklar.length === 0 || diktorlar.length === 0) return [...items];
  const moslar = matchFilesToBlocks(diktorlar.map((i) => i.yol), bloklar);
  const tartib = diktorlar
    .map((i, n) => ({ ...i, blok: moslar[n].blok ?? undefined }))
    .sort((a, b) => (a.blok ?? Infinity) - (b.blok ?? Infinity));
  const ular = new Set(diktorlar);
  const boshi = items.findIndex((i) => ular.has(i));
  const qolgan = items.filter((i) => !ular.has(i));
  const joy = items.slice(0, boshi).filter((i) => !ular.has(i)).length;
  return [...qolgan.slice(0, joy), ...tartib, ...qolgan.slice(joy)];
}

export function checkNarrationLength(ms: number, matnUzunligi: number): { kutilgan: number; mos: boolean } {
  const kutilgan = Math.round((matnUzunligi / readingCharsPerSecond) * 1000);
  const nisbat = kutilgan > 0 ? ms / kutilgan : 1;
  return { kutilgan, mos: nisbat >= narrationFitMin && nisbat <= narrationFitMax };
}

/** The block label of each narration item that has a block: its number and, when the length does not fit, the expected length. */
export function narrationBlockBadges(items: readonly NarratorItem[], bloklar: readonly ScriptBlock[]): Map<NarratorItem, { n: number; kutilgan: number | null }> {
  const diktorlar = items.filter((i) => i.joy === 'diktor' && i.blok !== undefined);
  const belgilar = new Map<NarratorItem, { n: number; kutilgan: number | null }>();
  if (diktorlar.length === 0) return belgilar;
  const eng = Math.min(...diktorlar.map((i) => i.blok as number));
  diktorlar.forEach((item, i) => {
    const blok = bloklar[eng + i];
    const tekshir = blok !== undefined && item.uzunlik !== null ? checkNarrationLength(item.uzunlik, blok.matnUzunligi) : null;
    belgilar.set(item, { n: eng + i + 1, kutilgan: tekshir !== null && !tekshir.mos ? tekshir.kutilgan : null });
  });
  return belgilar;
}

export interface PlacedAudio {
  loyiha: ProjectDoc;
  idlar: string[];
  /** Every track of a needed kind is locked: nothing was placed. */
  qulf: boolean;
}

/** Narration onto the first unlocked voice track and music onto the first unlocked music track, after their last clips. */
export function placeAudioOnTracks(loyiha: ProjectDoc, items: readonly NarratorItem[], nomlar: { diktor: string; musiqa: string }): PlacedAudio {
  const guruhlar: [TrackKind, NarratorItem[], string][] = [
    ['ovoz', items.filter((i) => i.joy === 'diktor' && i.uzunlik !== null && i.uzunlik > 0), nomlar.diktor],
    ['musiqa', items.filter((i) => i.joy === 'musiqa' && i.uzunlik !== null && i.uzunlik > 0), nomlar.musiqa],
  ];
  for (const [tur, royxat] of guruhlar) {
    if (royxat.length === 0) continue;
    const turdagi = loyiha.yolaklar.filter((y) => y.tur === tur);
    if (turdagi.length > 0 && turdagi.every((y) => y.qulf)) return { loyiha, idlar: [], qulf: true };
  }
  let natija = loyiha;
  const idlar: string[] = [];
  for (const [tur, royxat, nom] of guruhlar) {
    if (royxat.length === 0) continue;
    const hisob = new IdCounter(natija.keyingiId);
    let yolaklar = natija.yolaklar;
    let yolak = yolaklar.find((y) => y.tur === tur && !y.qulf);
    if (!yolak) ({ yolaklar, yolak } = insertTrack(natija, hisob, tur, nom));
    const yolakId = yolak.id;
    let vaqt = natija.kliplar.filter((k) => k.yolakId === yolakId).reduce((eng, k) => Math.max(eng, clipEnd(k)), 0);
    const yangi: Clip[] = [];
    for (const item of royxat) {
      const davomiylik = Math.max(shortestClip, nearest(item.uzunlik as number));
      const klip = makeClip({
        id: hisob.take('k'),
        yolakId,
        turi: 'ovoz',
        boshlanish: vaqt,
        davomiylik,
        manba: { tur: 'fayl', yol: item.yol },
        manbaUzunlik: davomiylik,
        balandlik: tur === 'musiqa' ? musicVolume : 1,
      });
      yangi.push(klip);
      idlar.push(klip.id);
      vaqt += davomiylik;
    }
    natija = { ...natija, yolaklar, kliplar: [...natija.kliplar, ...yangi], keyingiId: hisob.keyingi };
    natija = addMediaFiles(natija, royxat.map((i) => ({ yol: i.yol, uzunlik: i.uzunlik }))).loyiha;
  }
  return { loyiha: natija, idlar, qulf: false };
}

export function setProjectScript(loyiha: ProjectDoc, matn: string): ProjectDoc {
  const skript = matn.trim();
  return skript === loyiha.skript ? loyiha : { ...loyiha, skript };
}

export function countWords(matn: string): number {
  return matn.split(/\s+/).filter((s) => /[\p{L}\p{N}]/u.test(s)).length;
}

function decodeScript(baytlar: Uint8Array): { matn: string; eski: boolean } {
  if (baytlar.length >= 2 && ((baytlar[0] === 0xff && baytlar[1] === 0xfe) || (baytlar[0] === 0xfe && baytlar[1] === 0xff))) {
    return { matn: new TextDecoder(baytlar[0] === 0xff ? 'utf-16le' : 'utf-16be').decode(baytlar), eski: false };
  }
  try {
    return { matn: new TextDecoder('utf-8', { fatal: true }).decode(baytlar), eski: false };
  } catch {
    return { matn: new TextDecoder('windows-1251').decode(baytlar), eski: true };
  }
}

/** Script files in name order, each decoded and cleaned; the non-empty ones joined by a blank line. */
export function readScriptFiles(fayllar: readonly { nom: string; baytlar: Uint8Array }[]): { matn: string; eskiKodlash: boolean } {
  let eskiKodlash = false;
  const qismlar: string[] = [];
  for (const f of [...fayllar].sort((a, b) => nameCollator.compare(a.nom, b.nom))) {
    const { matn, eski } = decodeScript(f.baytlar);
    eskiKodlash ||= eski;
    const toza = cleanScriptText(matn, f.nom);
    if (toza !== '') qismlar.push(toza);
  }
  return { matn: qismlar.join('\n\n'), eskiKodlash };
}
