// The word-timing document `ovoz/sozlar.json`: its records, its reader and the result built from
// the per-file analyses.
import { errorText } from '../kopruk/buyruqlar/asos';
import { uiText } from '../matnlar';
import { isRecord } from '../project/qiymat';
import type { ProjectDoc } from '../project/turlar';
import type { HeardWord } from './eshitilgan';
import { alignWords, dropStrayMatches, scriptWords } from '../project/sozMoslash';
import { interpolateWordTimes, snapToSpeech, spreadOverSpeech, type Oraliq } from './vaqtlar';

export const wordTimingVersion = 1;

export type WordTimingModel = 'small-q5' | 'elevenlabs-vaqt' | null;

/** One analysed recording. */
export interface WordTimingFile {
  yol: string;
  hajm: number;
  ozgargan: number;
  til: string;
  model: WordTimingModel;
  dtw: boolean;
  uzunlik: number;
  oraliq: Oraliq[];
  sozlar: HeardWord[];
}

export interface TimedWord {
  soz: string;
  fayl: number;
  ms: number;
  moslandi: boolean;
}

export interface WordTimingResult {
  usul: 'whisper' | 'skriptsiz' | 'zaxira';
  til: string;
  skript: string;
  fayllar: string[];
  moslandi: number;
  sozlar: TimedWord[];
  /** Voice files left out of the run (their sound has more channels than the engine hands over), in timeline order. */
  chetda?: string[];
}

export interface WordTimingDoc {
  versiya: number;
  til: string | null;
  tahlil: WordTimingFile[];
  natija: WordTimingResult | null;
}

/** A stored document as read: `yangiroq` when a newer program wrote it (shown, never written over). */
export interface ReadWordTiming {
  hujjat: WordTimingDoc;
  yangiroq: boolean;
}

export const emptyWordTimingDoc = (): WordTimingDoc => ({ versiya: wordTimingVersion, til: null, tahlil: [], natija: null });


/** The program's refusal of a stored `sozlar.json` that is not JSON: its name and the parser's description. */
const brokenDocument = /^sozlar\.json fayli buzilgan: (.*)$/s;

/**
 * The sentence for a failed read of `sozlar.json`: a broken document is named in Uzbek with the line
 * and column of its fault, never with the parser's own English; any other failure as it came.
 */
export function wordTimingReadFailure(xato: unknown): string {
  const matn = errorText(xato);
  const buzuq = brokenDocument.exec(matn);
  if (!buzuq) return matn;
  const joy = /\bat line (\d+), column (\d+)\b/.exec(buzuq[1]);
  return joy ? uiText('sozVaqti.buzilgan', { joy: uiText('sozVaqti.buzilganJoy', { qator: joy[1], ustun: joy[2] }) }) : uiText('sozVaqti.buzilganJoysiz');
}

/** Reads a stored `sozlar.json` value; never fails. */
export function readWordTimingDoc(qiymat: unknown): ReadWordTiming {
  if (!isRecord(qiymat) || !Array.isArray(qiymat.tahlil)) return { hujjat: emptyWordTimingDoc(), yangiroq: false };
  const versiya = qiymat.versiya;
  const yangiroq = typeof versiya === 'number' && versiya > wordTimingVersion;
  if (versiya !== wordTimingVersion && !yangiroq) return { hujjat: emptyWordTimingDoc(), yangiroq: false };
  return {
    hujjat: {
      versiya: versiya as number,
      til: typeof qiymat.til === 'string' ? qiymat.til : null,
      tahlil: qiymat.tahlil as WordTimingFile[],
      natija: (qiymat.natija ?? null) as WordTimingResult | null,
    },
    yangiroq,
  };
}

/** The distinct source files of the clips on voice tracks, by clip start. */
export function voiceFilePathsInOrder(loyiha: ProjectDoc): string[] {
  const ovozli = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  const kliplar = loyiha.kliplar
    .filter((k) => ovozli.has(k.yolakId) && k.manba?.tur === 'fayl')
    .sort((a, b) => a.boshlanish - b.boshlanish);
  const yollar: string[] = [];
  for (const k of kliplar) {
    const yol = (k.manba as { tur: 'fayl'; yol: string }).yol;
    if (!yollar.includes(yol)) yollar.push(yol);
  }
  return yollar;
}

/** For a "whisper" result over two or more files: the files none of whose words matched. */
export function filesWithoutMatches(natija: WordTimingResult): string[] {
  if (natija.usul !== 'whisper' || natija.fayllar.length < 2) return [];
  const bor = new Set(natija.sozlar.filter((s) => s.moslandi).map((s) => s.fayl));
  return natija.fayllar.filter((_, i) => !bor.has(i));
}

/** The voice files the result left out (a stored value that is not a list of paths: none). */
export function leftOutFiles(natija: WordTimingResult): string[] {
  return Array.isArray(natija.chetda) ? natija.chetda.filter((y) => typeof y === 'string') : [];
}

/** Whether the result still belongs to this script and these files in this order (the files it left out aside). */
export function isTimingCurrent(natija: WordTimingResult | null, skript: string, yollar: readonly string[]): boolean {
  if (natija === null || natija.skript !== skript.trim()) return false;
  const chetda = new Set(leftOutFiles(natija));
  const olingan = yollar.filter((y) => !chetda.has(y));
  return natija.fayllar.length === olingan.length && natija.fayllar.every((y, i) => y === olingan[i]);
}

/** The result: the script's words (or the heard words without a script) on the files' common time line. */
export function buildWordTimingResult(skript: string, til: string, fayllar: readonly WordTimingFile[]): WordTimingResult {
  const boshlar: number[] = [];
  let jami = 0;
  for (const f of fayllar) {
    boshlar.push(jami);
    jami += f.uzunlik;
  }
  const oraliqlar: Oraliq[] = fayllar.flatMap((f, i) => f.oraliq.map(([a, b]): Oraliq => [a + boshlar[i], b + boshlar[i]]));
  const eshitilgan = fayllar.flatMap((f, i) => f.sozlar.map((s) => ({ soz: s.soz, ms: s.ms + boshlar[i] })));
  const faylIndeksi = (vaqt: number) => {
    let i = 0;
    for (let q = 0; q < boshlar.length; q++) if (boshlar[q] <= vaqt) i = q;
    return i;
  };
  const soz = (matn: string, vaqt: number, moslandi: boolean): TimedWord => {
    const fayl = faylIndeksi(vaqt);
    return { soz: matn, fayl, ms: Math.max(0, Math.round(vaqt - (boshlar[fayl] ?? 0))), moslandi };
  };
  const tozaSkript = skript.trim();
  const asos = { til, skript: tozaSkript, fayllar: fayllar.map((f) => f.yol) };
  const sozlar = scriptWords(tozaSkript);

  // Words in files timed by ElevenLabs keep their exact times; the others snap to speech.
  const snapla = (matnlar: string[], vaqtlar: number[]) => {
    const snaplangan = snapToSpeech(matnlar, vaqtlar, oraliqlar);
    return vaqtlar.map((v, k) => (fayllar[faylIndeksi(v)]?.model === 'elevenlabs-vaqt' ? v : snaplangan[k]));
  };

  if (!fayllar.some((f) => f.model !== null)) {
    const vaqtlar = spreadOverSpeech(sozlar, oraliqlar);
    return { usul: 'zaxira', ...asos, moslandi: 0, sozlar: sozlar.map((s, k) => soz(s, vaqtlar[k], false)) };
  }
  if (sozlar.length === 0) {
    const matnlar = eshitilgan.map((e) => e.soz);
    const vaqtlar = snapla(matnlar, eshitilgan.map((e) => e.ms));
    return { usul: 'skriptsiz', ...asos, moslandi: matnlar.length, sozlar: matnlar.map((s, k) => soz(s, vaqtlar[k], true)) };
  }
  const eshitilganMs = eshitilgan.map((e) => e.ms);
  const moslar = dropStrayMatches(alignWords(sozlar, eshitilgan.map((e) => e.soz)), eshitilganMs);
  const vaqtlar = snapla(sozlar, interpolateWordTimes(sozlar, moslar, eshitilganMs, jami));
  const moslandi = moslar.filter((m) => m >= 0).length;
  return { usul: 'whisper', ...asos, moslandi, sozlar: sozlar.map((s, k) => soz(s, vaqtlar[k], moslar[k] >= 0)) };
}
