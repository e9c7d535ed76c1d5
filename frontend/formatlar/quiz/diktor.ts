// The quiz's narration pieces, their estimated lengths, the option reading spans inside a question
// piece, the subtitle chunks with their times, and silences found in recorded speech.
import { languageInfo } from '../../katalog';
import type { Span } from '../../render/quiz/yordamchi';
import { cardOptionLetters, charReadWeight } from '../../render/quiz/yordamchi';
import { correctAnswer, isOpenQuestion, type QuizDoc } from './turlar';

export type PieceKind = 'intro' | 'savol' | 'javob' | 'outro';

export interface NarrationPiece {
  id: string;
  tur: PieceKind;
  savol: string | null;
  matn: string;
}

/** A recorded or synthesised piece: its file, length and silences. */
export interface PieceVoice {
  yol: string;
  uzunlik: number;
  pauzalar?: Span[];
}

export type VoiceMap = Record<string, PieceVoice> | null;

const endsSentence = (s: string) => /[.!?…؟।。]["»”’)]*$/.test(s);
const sentence = (s: string) => (s === '' || endsSentence(s) ? s : `${s}.`);

export function quizNarrationParts(doc: QuizDoc, kanal: string | null): NarrationPiece[] {
  const p = languageInfo(doc.sozlama.til).quiz;
  const hook = doc.hook.replace(/\*/g, '').trim();
  const pieces: NarrationPiece[] = [
    { id: 'intro', tur: 'intro', savol: null, matn: hook || p.intro(doc.savollar.length, doc.sozlama.soniya, kanal) },
  ];
  doc.savollar.forEach((q, i) => {
    let savol = `${p.savol(i + 1)} ${sentence(q.savol.trim())}`;
    if (!isOpenQuestion(q)) {
      savol += ' ' + q.variantlar.map((o, k) => `${cardOptionLetters[k]} — ${sentence(o.trim())}`).join(' ');
    }
    const letter = isOpenQuestion(q) ? null : `${cardOptionLetters[q.togri]}: `;
    const javob = [p.javob(correctAnswer(q), letter), q.izoh.trim()].filter((s) => s !== '').join(' ');
    pieces.push({ id: `${q.id}-savol`, tur: 'savol', savol: q.id, matn: savol });
    pieces.push({ id: `${q.id}-javob`, tur: 'javob', savol: q.id, matn: javob });
  });
  pieces.push({ id: 'outro', tur: 'outro', savol: null, matn: p.outro });
  return pieces;
}

const minimum: Record<PieceKind, number> = { intro: 3000, savol: 3500, javob: 2500, outro: 4000 };

/** A piece's length without narration. */
export function estimatedPieceMs(piece: NarrationPiece): number {
  return Math.max(minimum[piece.tur], Math.round(([...piece.matn].length / 12) * 1000 + 600));
}

/** Expected speech length at 15 characters a second. */
export function expectedSpeechMs(matn: string): number {
  return Math.round(([...matn].length / 15) * 1000);
}

export interface QuizDuration {
  bolaklar: number;
  belgi: number;
  ovozMs: number;
  jamiMs: number;
}

export function quizPartDuration(doc: QuizDoc, pieces: readonly NarrationPiece[]): QuizDuration {
  const belgi = pieces.reduce((n, p) => n + [...p.matn].length, 0);
  const ovozMs = pieces.reduce((n, p) => n + (doc.sozlama.diktor ? expectedSpeechMs(p.matn) : estimatedPieceMs(p)), 0);
  return { bolaklar: pieces.length, belgi, ovozMs, jamiMs: ovozMs + doc.savollar.length * doc.sozlama.soniya * 1000 };
}

const optionMarker = (letter: string) => `${letter} — `;

/** Fractions [start, end) of the question piece's reading weight per option; none when a marker is missing. */
export function optionSpansInText(matn: string, soni: number): Span[] {
  if (soni < 2) return [];
  const starts: number[] = [];
  let from = 0;
  for (let i = 0; i < soni; i++) {
    const at = matn.indexOf(optionMarker(cardOptionLetters[i]!), from);
    if (at < 0) return [];
    starts.push(at);
    from = at + 1;
  }
  const cum: number[] = [0];
  // Cumulative weight by UTF-16 index, so indexOf positions can be used directly.
  let acc = 0;
  for (let i = 0; i < matn.length; i++) {
    acc += charReadWeight(matn[i]!);
    cum.push(acc);
  }
  const total = acc || 1;
  return starts.map((s, i) => [cum[s]! / total, (i + 1 < starts.length ? cum[starts[i + 1]!]! : total) / total]);
}

/** Span starts moved to the ends of nearby silences; the last span ends where a final silence begins. */
export function snapSpansToPauses(spans: readonly Span[], pauzalar: readonly Span[], uzunlik: number): Span[] {
  if (spans.length === 0) return [];
  const window = Math.max(700, 0.12 * uzunlik);
  const usable = pauzalar.filter(([, b]) => b < uzunlik - 50);
  const taken = new Set<number>();
  const starts: number[] = [];
  spans.forEach(([a], i) => {
    let best = -1;
    usable.forEach(([, b], k) => {
      if (taken.has(k) || Math.abs(b - a) > window) return;
      if (best < 0 || Math.abs(b - a) < Math.abs(usable[best]![1] - a)) best = k;
    });
    let s = best >= 0 ? usable[best]![1] : a;
    if (best >= 0) taken.add(best);
    if (i > 0 && s <= starts[i - 1]!) s = Math.max(a, starts[i - 1]! + 1);
    starts.push(Math.round(s));
  });
  const last = starts[starts.length - 1]!;
  const finalPause = pauzalar.find(([a]) => a > last);
  let end = finalPause ? finalPause[0] : spans[spans.length - 1]![1];
  end = Math.min(uzunlik, Math.round(end));
  return starts.map((s, i) => [s, i + 1 < starts.length ? starts[i + 1]! : Math.max(s + 1, end)]);
}

/** Reading spans of a question piece in ms: by text weight, snapped to silences when known. */
export function readingSpansMs(matn: string, soni: number, uzunlik: number, pauzalar?: readonly Span[]): Span[] {
  const spans = optionSpansInText(matn, soni).map(([a, b]) => [Math.round(a * uzunlik), Math.round(b * uzunlik)] as Span);
  return pauzalar && pauzalar.length > 0 ? snapSpansToPauses(spans, pauzalar, uzunlik) : spans;
}

function splitLong(s: string, limit: number): string[] {
  if ([...s].length <= limit) return [s];
  const parts = s.split(/(?<=[,;:])\s+|\s+(?=[—–-]\s)/).filter((x) => x !== '');
  const joined: string[] = [];
  for (const p of parts) {
    const last = joined[joined.length - 1];
    if (last !== undefined && [...`${last} ${p}`].length <= limit) joined[joined.length - 1] = `${last} ${p}`;
    else joined.push(p);
  }
  return joined.flatMap((p) => {
    if ([...p].length <= limit) return [p];
    const words = p.split(/\s+/);
    const n = Math.ceil([...p].length / limit);
    const per = Math.ceil(words.length / n);
    const out: string[] = [];
    for (let i = 0; i < words.length; i += per) out.push(words.slice(i, i + per).join(' '));
    return out;
  });
}

/** Sentences and option markers first, then commas and dashes, then even word splits; at most `limit` characters. */
export function splitSubtitleChunks(matn: string, limit = 60): string[] {
  const sentences = matn
    .trim()
    .split(/(?<=[.!?…؟।。])\s+|\s+(?=[A-D] — )/)
    .map((s) => s.trim())
    .filter((s) => s !== '');
  return sentences.flatMap((s) => splitLong(s, limit));
}

/** Contiguous chunk times over the piece; chunks that start with an option marker keep to that option's span. */
export function timeSubtitleChunks(chunks: readonly string[], uzunlik: number, anchors: readonly Span[] = []): Span[] {
  const n = chunks.length;
  if (n === 0) return [];
  const w = chunks.map((c) => [...c].reduce((s, ch) => s + charReadWeight(ch), 0) + 4);
  const fixed: (number | null)[] = chunks.map((c) => {
    const m = /^([A-D]) — /.exec(c);
    if (!m) return null;
    const span = anchors[cardOptionLetters.indexOf(m[1] as 'A')];
    return span ? span[0] : null;
  });
  const starts: number[] = new Array(n).fill(0);
  let i = 0;
  while (i < n) {
    const a = i === 0 ? 0 : (fixed[i] ?? null);
    // The run of chunks from i up to the next anchor shares the time up to it.
    let j = i + 1;
    while (j < n && fixed[j] === null) j++;
    const runStart = i === 0 ? 0 : (a ?? starts[i]!);
    const runEnd = j < n ? fixed[j]! : uzunlik;
    const sum = w.slice(i, j).reduce((s, x) => s + x, 0);
    let acc = 0;
    for (let k = i; k < j; k++) {
      starts[k] = Math.round(runStart + ((runEnd - runStart) * acc) / sum);
      acc += w[k]!;
    }
    i = j;
  }
  const out: Span[] = [];
  for (let k = 0; k < n; k++) {
    const a = k === 0 ? 0 : Math.max(starts[k]!, out[k - 1]![0] + 1);
    out.push([a, 0]);
    if (k > 0) out[k - 1]![1] = a;
  }
  out[n - 1]![1] = Math.max(out[n - 1]![0] + 1, Math.round(uzunlik));
  return out;
}

/** Silences of at least `minMs` in mono samples: 20 ms RMS windows below 8 % of the 95th percentile. */
export function detectPauses(samples: Float32Array, rate: number, minMs = 160): Span[] {
  const win = Math.max(1, Math.round(rate * 0.02));
  const rms: number[] = [];
  for (let i = 0; i < samples.length; i += win) {
    let s = 0;
    const end = Math.min(samples.length, i + win);
    for (let k = i; k < end; k++) s += samples[k]! * samples[k]!;
    rms.push(Math.sqrt(s / (end - i)));
  }
  if (rms.length === 0) return [];
  const sorted = [...rms].sort((a, b) => a - b);
  const p95 = sorted[Math.min(sorted.length - 1, Math.floor(0.95 * (sorted.length - 1)))]!;
  if (p95 === 0) return [];
  const threshold = Math.max(0.08 * p95, 0.0001);
  const out: Span[] = [];
  const ms = (w: number) => Math.round(((w * win) / rate) * 1000);
  let start = -1;
  for (let i = 0; i <= rms.length; i++) {
    const quiet = i < rms.length && rms[i]! < threshold;
    if (quiet && start < 0) start = i;
    if (!quiet && start >= 0) {
      const a = ms(start);
      const b = i === rms.length ? Math.round((samples.length / rate) * 1000) : ms(i);
      if (b - a >= minMs) out.push([a, b]);
      start = -1;
    }
  }
  return out;
}
