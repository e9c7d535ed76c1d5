// The word-timing runner: each recording decoded and heard (ElevenLabs timings or the recogniser),
// analyses kept in `ovoz/sozlar.json` so an unchanged file is never analysed twice, then the result.
import { whisperLanguage } from '../katalog/tillar';
import { getBaseName } from '../project/nomlar';
import {
  errorText,
  invokeFaylIzi,
  invokeMediaRuxsat,
  invokeSozlarOqi,
  invokeSozlarOqiVersiya,
  invokeSozlarYozAsos,
  invokeTtsVaqt,
  invokeWhisperBekor,
  invokeWhisperIshla,
  invokeWhisperWav,
  isCancelled,
  toMediaUrl,
} from '../kopruk/buyruqlar';
import type { FileFacts, RecognitionResult } from '../kopruk/buyruqlar/turlar';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import { parseWhisperJson, wordsFromCharTimings } from './eshitilgan';
import { isTooManyChannels } from '../render/dekod/kanallar';
import { decodeVoiceForRecognition, type VoiceAnalysis } from './ovozTahlil';
import { RECOGNISER_RATE } from './qaytaNamuna';
import {
  buildWordTimingResult,
  emptyWordTimingDoc,
  readWordTimingDoc,
  wordTimingReadFailure,
  type ReadWordTiming,
  type WordTimingDoc,
  type WordTimingFile,
  type WordTimingModel,
} from './sozlarHujjati';

export interface WordTimingProgress {
  matn: string;
  /** 0..1 */
  ulush: number;
}

export interface WordTimingRequest {
  papka: string;
  /** Recordings in timeline order. */
  yollar: string[];
  skript: string;
  til: string;
  /** Hear the recordings with the recogniser (else ElevenLabs timings or the spread over speech). */
  whisper: boolean;
  bekor: AbortSignal;
  holat: (h: WordTimingProgress) => void;
  /**
   * Told the name of a recording whose sound has more channels than this engine hands over: it is
   * left out of the timing. Without it such a recording fails the run.
   */
  chetda?: (nom: string) => void;
}

/** What the runner does outside the page; the program's commands unless a caller gives its own. */
export interface WordTimingIo {
  ruxsat(yollar: string[]): Promise<unknown>;
  oqi(papka: string): Promise<unknown>;
  /** Lays a change onto the stored document as it is (read fresh, based on the version read); answers it as stored then. */
  ozgartir(papka: string, ozgarish: (now: WordTimingDoc) => WordTimingDoc): Promise<WordTimingDoc>;
  izi(yol: string): Promise<FileFacts>;
  manzil(yol: string): string | null;
  ochir(url: string, bekor: AbortSignal): Promise<VoiceAnalysis>;
  vaqtlar(papka: string, yol: string): Promise<unknown>;
  wav(baytlar: Uint8Array): Promise<string>;
  ishla(id: string, til: string, soniya: number, foizda: (foiz: number) => void): Promise<RecognitionResult>;
  toxtat(): Promise<unknown>;
  kut(ms: number): Promise<void>;
}

/** `ovoz/sozlar.json` of `papka` as a versioned document; a newer program's is refused. */
function wordTimingDocument(papka: string): DocumentAccess<WordTimingDoc> {
  return {
    kalit: `sozlar:${papka}`,
    readRaw: () => invokeSozlarOqiVersiya(papka).catch((x: unknown) => Promise.reject(new Error(wordTimingReadFailure(x)))),
    writeRaw: (hujjat, asos) => invokeSozlarYozAsos(papka, hujjat, asos),
    parse: (qiymat) => {
      const r = readWordTimingDoc(qiymat);
      if (r.yangiroq) throw new Error(uiText('sozVaqti.yangiroq'));
      return r.hujjat;
    },
  };
}

export const programWordTimingIo: WordTimingIo = {
  ruxsat: invokeMediaRuxsat,
  oqi: invokeSozlarOqi,
  ozgartir: async (papka, ozgarish) => (await changeDocument(wordTimingDocument(papka), ozgarish)).qiymat,
  izi: invokeFaylIzi,
  manzil: toMediaUrl,
  ochir: decodeVoiceForRecognition,
  vaqtlar: invokeTtsVaqt,
  wav: (b) => invokeWhisperWav(b),
  ishla: invokeWhisperIshla,
  toxtat: invokeWhisperBekor,
  kut: (ms) => new Promise((hal) => setTimeout(hal, ms)),
};

const RECOGNISER_MODEL = 'small-q5';

function bekorXato(): Error {
  return new Error('bekor');
}

/** Times every word of the script in the recordings; answers the stored document. Fails with "bekor" when aborted. */
export async function runWordTiming(so: WordTimingRequest, io: WordTimingIo = programWordTimingIo): Promise<WordTimingDoc> {
  const { papka, yollar, til, bekor, holat } = so;
  await io.ruxsat(yollar);
  let oqilgan: ReadWordTiming;
  try {
    oqilgan = readWordTimingDoc(await io.oqi(papka));
  } catch {
    oqilgan = { hujjat: emptyWordTimingDoc(), yangiroq: false };
  }
  // A document of a newer program is shown as it is and never written over.
  if (oqilgan.yangiroq) throw new Error(uiText('sozVaqti.yangiroq'));
  let hujjat = oqilgan.hujjat;
  const model: WordTimingModel = so.whisper ? RECOGNISER_MODEL : null;
  const jami = yollar.length;

  const tahlillar: WordTimingFile[] = [];
  const chetda: string[] = [];
  for (let i = 0; i < jami; i++) {
    if (bekor.aborted) throw bekorXato();
    const yol = yollar[i];
    const nom = getBaseName(yol);
    const iz = await io.izi(yol);
    const eski = hujjat.tahlil.find(
      (t) => t.yol === yol && t.hajm === iz.hajm && t.ozgargan === iz.ozgargan && t.til === til && (t.model === model || t.model === 'elevenlabs-vaqt'),
    );
    if (eski) {
      tahlillar.push(eski);
      continue;
    }

    holat({ matn: uiText('sozVaqti.oqilmoqda', { nom, n: i + 1, jami }), ulush: i / jami });
    const url = io.manzil(yol);
    if (url === null) throw new Error(uiText('sozVaqti.dasturda'));
    let ovoz: VoiceAnalysis;
    try {
      ovoz = await io.ochir(url, bekor);
    } catch (xato) {
      if (isCancelled(xato) || bekor.aborted) throw bekorXato();
      if (so.chetda && isTooManyChannels(xato)) {
        so.chetda(nom);
        chetda.push(yol);
        continue;
      }
      throw new Error(uiText('sozVaqti.oqilmadi', { nom, xato: errorText(xato) }));
    }

    const uzunlik = Math.round((ovoz.pcm.length / RECOGNISER_RATE) * 1000);
    const tahlil: WordTimingFile = { yol, hajm: iz.hajm, ozgargan: iz.ozgargan, til, model: null, dtw: false, uzunlik, oraliq: ovoz.oraliq, sozlar: [] };
    const belgilar = wordsFromCharTimings(await io.vaqtlar(papka, yol), uzunlik);
    if (belgilar) {
      Object.assign(tahlil, { model: 'elevenlabs-vaqt', dtw: true, sozlar: belgilar });
    } else if (so.whisper) {
      if (bekor.aborted) throw bekorXato();
      const toxtat = () => void io.toxtat().catch(() => undefined);
      bekor.addEventListener('abort', toxtat);
      try {
        const id = await io.wav(new Uint8Array(ovoz.pcm.buffer, ovoz.pcm.byteOffset, ovoz.pcm.byteLength));
        if (bekor.aborted) throw bekorXato();
        const javob = await io.ishla(id, whisperLanguage(til), uzunlik / 1000, (foiz) =>
          holat({ matn: uiText('sozVaqti.eshitilmoqda', { nom, foiz, n: i + 1, jami }), ulush: (i + 0.1 + (0.9 * foiz) / 100) / jami }),
        );
        Object.assign(tahlil, { model: RECOGNISER_MODEL, dtw: javob.dtw, sozlar: parseWhisperJson(javob.json) });
      } catch (xato) {
        if (isCancelled(xato) || bekor.aborted) throw bekorXato();
        throw new Error(errorText(xato));
      } finally {
        bekor.removeEventListener('abort', toxtat);
      }
    }

    // The file's timing is laid onto the document as it is now: what another run stored meanwhile stays.
    hujjat = await io.ozgartir(papka, (now) => ({
      ...now,
      til,
      tahlil: [...now.tahlil.filter((t) => !(t.yol === yol && t.til === til && t.model === tahlil.model)), tahlil],
    }));
    tahlillar.push(tahlil);
  }

  if (bekor.aborted) throw bekorXato();
  // With every file left out there is nothing to time the script on.
  if (tahlillar.length === 0 && chetda.length > 0) throw new Error(uiText('sozVaqti.kanallarKop', { fayl: chetda.map(getBaseName).join(', ') }));
  holat({ matn: uiText('sozVaqti.moslanmoqda'), ulush: 1 });
  await io.kut(30);
  const natija = { ...buildWordTimingResult(so.skript.trim(), til, tahlillar), ...(chetda.length > 0 ? { chetda } : {}) };
  return io.ozgartir(papka, (now) => ({ ...now, til, natija }));
}
