// Heard words with their times: from the recogniser's JSON output and from ElevenLabs character timings.
import { isRecord } from '../project/qiymat';
import { normalizeWordForMatch } from '../project/sozMoslash';

export interface HeardWord {
  soz: string;
  ms: number;
}

const isTime = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** The recogniser's words: tokens joined into words, each at its first token's time. */
export function parseWhisperJson(matn: string): HeardWord[] {
  const qiymat: unknown = JSON.parse(matn);
  const sozlar: HeardWord[] = [];
  const bolaklar = isRecord(qiymat) && Array.isArray(qiymat.transcription) ? qiymat.transcription : [];
  for (const bolak of bolaklar) {
    const tokenlar = isRecord(bolak) && Array.isArray(bolak.tokens) ? bolak.tokens : [];
    for (const token of tokenlar) {
      if (!isRecord(token) || typeof token.text !== 'string') continue;
      const text = token.text;
      if (text === '' || text.startsWith('[_')) continue;
      let ms = 0;
      if (isTime(token.t_dtw) && token.t_dtw >= 0) ms = token.t_dtw * 10;
      else if (isRecord(token.offsets) && isTime(token.offsets.from)) ms = token.offsets.from;
      if (sozlar.length === 0 || /^\s/u.test(text)) sozlar.push({ soz: text.trim(), ms });
      else sozlar[sozlar.length - 1].soz += text;
    }
  }
  return sozlar.filter((s) => normalizeWordForMatch(s.soz) !== '');
}

/**
 * ElevenLabs character timings (the `tts_vaqt` sidecar) as words, or null when they are unusable:
 * malformed, going back by more than 50 ms, or ending more than 500 ms after the audio.
 */
export function wordsFromCharTimings(yon: unknown, uzunlik: number): HeardWord[] | null {
  if (!isRecord(yon)) return null;
  const { characters: belgilar, character_start_times_seconds: boshlar, character_end_times_seconds: oxirlar } = yon;
  if (!Array.isArray(belgilar) || !Array.isArray(boshlar) || !Array.isArray(oxirlar)) return null;
  const n = belgilar.length;
  if (n === 0 || boshlar.length !== n || oxirlar.length !== n) return null;
  if (!belgilar.every((b) => typeof b === 'string')) return null;
  if (![...boshlar, ...oxirlar].every((t) => isTime(t) && t >= 0)) return null;
  for (let i = 1; i < n; i++) if ((boshlar[i] as number) < (boshlar[i - 1] as number) - 0.05) return null;
  if ((oxirlar[n - 1] as number) * 1000 > uzunlik + 500) return null;

  const sozlar: HeardWord[] = [];
  let soz = '';
  let ms: number | null = null;
  const yop = () => {
    if (ms !== null) sozlar.push({ soz, ms });
    soz = '';
    ms = null;
  };
  for (let i = 0; i < n; i++) {
    const b = belgilar[i] as string;
    if (b.trim() === '') {
      yop();
      continue;
    }
    soz += b;
    if (ms === null && /[\p{L}\p{N}]/u.test(b)) ms = Math.round((boshlar[i] as number) * 1000);
  }
  yop();
  return sozlar.length === 0 ? null : sozlar;
}
