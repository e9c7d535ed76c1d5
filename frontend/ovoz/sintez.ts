// Narration by speech synthesis: the script cut into chunks, one request per chunk, the chunks
// synthesised one after another, and a whole re-reading with the other service when the chosen one
// runs out of quota, so that one narration never mixes two narrators.
import { findVoiceStyle } from '../katalog/ovozUslublari';
import type { SpeechRequest } from '../kopruk/buyruqlar/turlar';
import { readingCharsPerSecond } from './diktor';
import { cutChars } from '../project';

export type SpeechService = 'gemini' | 'elevenlabs';

export const ttsChunkLimit = 1500;
export const sampleMin = 60;
export const sampleMax = 200;
const chunkCloseShare = 0.6;
const tooShortShare = 0.4;
const neighbourChars = 300;

export const serviceNames: Readonly<Record<SpeechService, string>> = { gemini: 'Gemini', elevenlabs: 'ElevenLabs' };

export const ttsModels: Readonly<Record<SpeechService, readonly { id: string; nom: string }[]>> = {
  gemini: [
    { id: 'gemini-3.8-flash-tts', nom: 'Gemini 3.8 Flash TTS' },
    { id: 'gemini-3.8-flash-lite-tts', nom: 'Gemini 3.8 Flash-Lite TTS' },
  ],
  elevenlabs: [
    { id: 'eleven_v4', nom: 'Eleven v4' },
    { id: 'eleven_v4_turbo', nom: 'Eleven v4 Turbo' },
  ],
};

export const defaultGeminiVoice = 'Kore';

/** The back end's voice id rule. */
export function isValidVoiceId(id: string): boolean {
  return /^[A-Za-z0-9_.-]{1,100}$/.test(id);
}

/** Pieces of a text longer than the limit: cut where `bolish` matches, packed greedily by one space. */
function packAt(matn: string, chegara: number, bolish: RegExp): string[] {
  const natija: string[] = [];
  let joriy = '';
  for (const q of matn.split(bolish)) {
    if (q === '') continue;
    if (joriy === '') joriy = q;
    else if (joriy.length + 1 + q.length <= chegara) joriy += ' ' + q;
    else {
      natija.push(joriy);
      joriy = q;
    }
  }
  if (joriy !== '') natija.push(joriy);
  return natija;
}

function splitLongSentence(gap: string, chegara: number): string[] {
  const natija: string[] = [];
  for (const qism of packAt(gap, chegara, /(?<=[,;:—])\s+/)) {
    if (qism.length <= chegara) {
      natija.push(qism);
      continue;
    }
    for (const soz of packAt(qism, chegara, /\s+/)) {
      if (soz.length <= chegara) natija.push(soz);
      else {
        // Cut a long word into limit-long pieces, never between the two halves of a surrogate pair.
        for (let i = 0; i < soz.length; ) {
          let oxir = Math.min(i + chegara, soz.length);
          if (oxir < soz.length && oxir - i > 1 && /[\uD800-\uDBFF]/.test(soz[oxir - 1])) oxir--;
          natija.push(soz.slice(i, oxir));
          i = oxir;
        }
      }
    }
  }
  return natija;
}

/** Paragraphs of sentences, each sentence at most `chegara` UTF-16 units. */
function paragraphSentences(matn: string, chegara: number): string[][] {
  return matn
    .replace(/\r\n?/g, '\n')
    .split(/\n\s*\n/)
    .map((p) =>
      p
        .split(/(?<=[.!?…]["'»”’)\]]*)\s+|\n+/)
        .map((g) => g.trim())
        .filter((g) => g !== '')
        .flatMap((g) => (g.length > chegara ? splitLongSentence(g, chegara) : [g])),
    );
}

/** Chunks of at most `chegara` UTF-16 units: sentences packed in order, a chunk closed after a paragraph once it reached 0.6 of the limit. */
export function splitTextForTts(matn: string, chegara = ttsChunkLimit): string[] {
  const bolaklar: string[] = [];
  let joriy = '';
  for (const gaplar of paragraphSentences(matn, chegara)) {
    gaplar.forEach((gap, i) => {
      const ajrat = i === 0 && joriy !== '' ? '\n\n' : ' ';
      if (joriy !== '' && joriy.length + ajrat.length + gap.length > chegara) {
        bolaklar.push(joriy);
        joriy = gap;
      } else joriy = joriy === '' ? gap : joriy + ajrat + gap;
    });
    if (joriy.length >= chunkCloseShare * chegara) {
      bolaklar.push(joriy);
      joriy = '';
    }
  }
  if (joriy !== '') bolaklar.push(joriy);
  return bolaklar;
}

/** The opening sentences of a text: at least 60 and at most 200 characters where the sentences allow. */
export function sampleText(matn: string): string {
  let natija = '';
  for (const gap of paragraphSentences(matn, sampleMax).flat()) {
    const yangi = natija === '' ? gap : natija + ' ' + gap;
    if (yangi.length > sampleMax) break;
    natija = yangi;
    if (natija.length >= sampleMin) break;
  }
  return natija;
}

export function voiceStyleRequestPart(xizmat: SpeechService, uslub: string | null): Pick<SpeechRequest, 'uslub' | 'sozlama'> {
  const s = findVoiceStyle(uslub);
  if (s === null) return {};
  if (xizmat === 'gemini') return { uslub: s.yoriq };
  return { sozlama: { stability: s.eleven.stability, style: s.eleven.style, speed: s.tezlik } };
}

export interface TtsSettings {
  xizmat: SpeechService;
  model: string;
  ovoz: string;
  til: string;
  uslub: string | null;
}

const lastCodePoints = (s: string, n: number) => Array.from(s).slice(-n).join('');

/** One request per chunk; ElevenLabs requests also carry the language and the neighbouring texts. */
export function buildTtsRequests(o: TtsSettings, bolaklar: readonly string[]): SpeechRequest[] {
  const uslub = voiceStyleRequestPart(o.xizmat, o.uslub);
  return bolaklar.map((matn, i) => {
    const sorov: SpeechRequest = { xizmat: o.xizmat, model: o.model, ovoz: o.ovoz, matn, ...uslub };
    if (o.xizmat === 'elevenlabs') {
      sorov.til = o.til;
      sorov.oldingi = i === 0 ? '' : lastCodePoints(bolaklar[i - 1], neighbourChars);
      sorov.keyingi = i === bolaklar.length - 1 ? '' : cutChars(bolaklar[i + 1], neighbourChars);
    }
    return sorov;
  });
}

export interface SequenceResult {
  yollar: string[];
  tugadi: boolean;
}

/** Synthesises the requests in order until done or aborted; `qadam` gets the count made so far. */
export async function runTtsSequence(
  sorovlar: readonly SpeechRequest[],
  yarat: (sorov: SpeechRequest) => Promise<{ yol: string }>,
  o: { bekor: AbortSignal; qadam?: (n: number) => void },
): Promise<SequenceResult> {
  const yollar: string[] = [];
  for (const sorov of sorovlar) {
    if (o.bekor.aborted) return { yollar, tugadi: false };
    yollar.push((await yarat(sorov)).yol);
    o.qadam?.(yollar.length);
  }
  return { yollar, tugadi: true };
}

export type KeyStatusOf = Readonly<Record<SpeechService, boolean>>;

export function chooseTtsService(manba: string | null | undefined, kalitlar: KeyStatusOf): SpeechService {
  if (manba === 'gemini' || manba === 'elevenlabs') return manba;
  return kalitlar.elevenlabs && !kalitlar.gemini ? 'elevenlabs' : 'gemini';
}

export function otherTtsService(xizmat: SpeechService): SpeechService {
  return xizmat === 'gemini' ? 'elevenlabs' : 'gemini';
}

/** The other service and its voice, when it has a key and a valid voice. */
export function fallbackVoice(xizmat: SpeechService, kalitlar: KeyStatusOf, ovozlar: Readonly<Record<SpeechService, string>>): { xizmat: SpeechService; ovoz: string } | null {
  const boshqa = otherTtsService(xizmat);
  const ovoz = boshqa === 'gemini' ? ovozlar.gemini.trim() || defaultGeminiVoice : ovozlar.elevenlabs.trim();
  return kalitlar[boshqa] && isValidVoiceId(ovoz) ? { xizmat: boshqa, ovoz } : null;
}

const limitPrefix = '[limit] ';

export function splitLimitPrefix(xato: string): { limit: boolean; matn: string } {
  return xato.startsWith(limitPrefix) ? { limit: true, matn: xato.slice(limitPrefix.length) } : { limit: false, matn: xato };
}

export function expectedSpeechMs(belgi: number): number {
  return (belgi / readingCharsPerSecond) * 1000;
}

/** 1-based numbers of the chunks whose audio is under 0.4 of the length their text should take. */
export function findTooShortChunks(bolaklar: readonly { matn: string; uzunlik: number }[]): number[] {
  const natija: number[] = [];
  bolaklar.forEach((b, i) => {
    if (b.uzunlik < tooShortShare * expectedSpeechMs(b.matn.length)) natija.push(i + 1);
  });
  return natija;
}

/** What one generation run needs from outside. */
export interface NarrationIo {
  yarat: (sorov: SpeechRequest, kutishda: (soniya: number) => void) => Promise<{ yol: string }>;
  ruxsat: (yollar: string[]) => Promise<void>;
  /** ms, or null when unreadable. */
  uzunlik: (yol: string) => Promise<number | null>;
  /** Hands the made chunks over; an error text fails the run. */
  qosh: (fayllar: { yol: string; uzunlik: number }[]) => Promise<string | null> | string | null;
  /** Progress: done share 0..1 and its text, or a wait in seconds. */
  holat: (h: { ulush: number; n: number; jami: number } | { kutish: number }) => void;
}

export type NarrationOutcome =
  | { tur: 'tayyor'; jami: number; qisqa: number[] }
  | { tur: 'toxtadi'; n: number; jami: number }
  | { tur: 'oqilmadi'; raqamlar: number[] }
  | { tur: 'xato'; xato: string; limit: boolean; n: number; jami: number };

const errorText = (x: unknown) => (x instanceof Error ? x.message : typeof x === 'string' ? x : String(x));

/** One generation: all requests synthesised, measured and handed over. */
export async function generateNarration(sorovlar: readonly SpeechRequest[], io: NarrationIo, bekor: AbortSignal): Promise<NarrationOutcome> {
  const jami = sorovlar.length;
  let n = 0;
  const bildir = (k: number) => io.holat({ ulush: k / jami, n: Math.min(k + 1, jami), jami });
  let natija: SequenceResult;
  try {
    bildir(0);
    natija = await runTtsSequence(sorovlar, (s) => io.yarat(s, (soniya) => io.holat({ kutish: soniya })), {
      bekor,
      qadam: (k) => {
        n = k;
        if (k < jami) bildir(k);
      },
    });
  } catch (x) {
    if (bekor.aborted) return { tur: 'toxtadi', n, jami };
    const { limit, matn } = splitLimitPrefix(errorText(x));
    return { tur: 'xato', xato: matn, limit, n, jami };
  }
  if (!natija.tugadi) return { tur: 'toxtadi', n: natija.yollar.length, jami };
  await io.ruxsat(natija.yollar).catch(() => undefined);
  const uzunliklar = await Promise.all(natija.yollar.map((y) => io.uzunlik(y).catch(() => null)));
  const oqilmagan = uzunliklar.flatMap((u, i) => (u === null ? [i + 1] : []));
  if (oqilmagan.length > 0) return { tur: 'oqilmadi', raqamlar: oqilmagan };
  const fayllar = natija.yollar.map((yol, i) => ({ yol, uzunlik: uzunliklar[i] as number }));
  const xato = await io.qosh(fayllar);
  if (xato !== null) return { tur: 'xato', xato, limit: false, n: jami, jami };
  return { tur: 'tayyor', jami, qisqa: findTooShortChunks(fayllar.map((f, i) => ({ matn: sorovlar[i].matn, uzunlik: f.uzunlik }))) };
}

export interface NarrationPlan {
  xizmat: SpeechService;
  sorovlar: SpeechRequest[];
  /** The other service's run, when it has a key and a voice. */
  zaxira: { xizmat: SpeechService; sorovlar: SpeechRequest[] } | null;
  /** Switch to the backup without asking. */
  avto: boolean;
}

export type NarrationRunResult = NarrationOutcome & {
  /** The service whose voice was used (the backup's after a switch). */
  xizmat: SpeechService;
  zaxiraIshladi: boolean;
  /** The offer of a whole re-reading with the backup after a spent quota. */
  taklif: { xizmat: SpeechService; bor: number; jami: number } | null;
};

/** What one press runs: the chosen service with its backup, or for a backup run the backup alone. */
export function planNarration(asosiy: NarrationPlan, zaxiraRun: boolean): NarrationPlan {
  return zaxiraRun && asosiy.zaxira !== null ? { ...asosiy.zaxira, zaxira: null, avto: false } : asosiy;
}

/**
 * A generation with the chosen service; a spent quota re-reads the whole text with the backup at
 * once when `avto`, else leaves an offer. A backup run never offers a further switch.
 */
export async function runNarration(reja: NarrationPlan, io: NarrationIo, bekor: AbortSignal, zaxiraRun = false): Promise<NarrationRunResult> {
  const r = await generateNarration(reja.sorovlar, io, bekor);
  if (r.tur !== 'xato' || !r.limit || zaxiraRun || reja.zaxira === null) return { ...r, xizmat: reja.xizmat, zaxiraIshladi: zaxiraRun, taklif: null };
  if (reja.avto) return runNarration({ ...reja.zaxira, zaxira: null, avto: false }, io, bekor, true);
  return { ...r, xizmat: reja.xizmat, zaxiraIshladi: false, taklif: { xizmat: reja.zaxira.xizmat, bor: r.n, jami: r.jami } };
}
