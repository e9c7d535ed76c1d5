// Subtitle lines from timed words: where a line breaks and how long it stays on screen.
import { nearest } from '../../project/tahrir/asos';
import type { LineLength } from '../../ui/SatrUzunligi';

export type { LineLength };
export type FrameShape = '16:9' | '9:16';

/** Words / letters per line. */
export const subtitleLineLengths: Record<LineLength, Record<FrameShape, { sozlar: number; harflar: number }>> = {
  qisqa: { '16:9': { sozlar: 3, harflar: 22 }, '9:16': { sozlar: 2, harflar: 16 } },
  orta: { '16:9': { sozlar: 6, harflar: 42 }, '9:16': { sozlar: 4, harflar: 28 } },
  uzun: { '16:9': { sozlar: 10, harflar: 70 }, '9:16': { sozlar: 6, harflar: 40 } },
};
export const defaultLineLength: LineLength = 'orta';

const longestLineMs = 6000;
const breakingGapMs = 300;
const tailMs = 200;
const snapGapMs = 500;
const shortestLineMs = 300;
const droppedLineMs = 100;

/** A word placed on the timeline. */
export interface PlacedWord {
  soz: string;
  boshlanish: number;
  /** End of the speech piece that holds the word, on the timeline. */
  bolakOxiri: number;
  /** End of the voice clip that holds it. */
  klipOxiri?: number;
}

export interface SubtitleLine {
  boshlanish: number;
  davomiylik: number;
  matn: string;
  sozVaqt: number[];
}

const quotes = `["'»\u201d]?`;
const sentenceEnd = new RegExp(`[.!?:;\u2026]${quotes}$`);
const clauseEnd = new RegExp(`[,\u2014\u2013]${quotes}$`);

export const endsSentence = (soz: string) => sentenceEnd.test(soz);
export const endsClause = (soz: string) => clauseEnd.test(soz);

const letters = (soz: string) => [...soz].length;

export function buildSubtitleLines(sozlar: readonly PlacedWord[], uzunlik: LineLength, nisbat: FrameShape): SubtitleLine[] {
  const { sozlar: W, harflar: C } = (subtitleLineLengths[uzunlik] ?? subtitleLineLengths[defaultLineLength])[nisbat];
  const guruhlar: PlacedWord[][] = [];
  let satr: PlacedWord[] = [];
  let harf = 0;
  sozlar.forEach((soz, i) => {
    const n = letters(soz.soz);
    if (satr.length > 0) {
      const oxirgi = satr[satr.length - 1];
      const sigadi =
        (satr.length < W && harf + n <= C) ||
        (endsSentence(soz.soz) && i !== sozlar.length - 1 && satr.length <= W && harf + n <= 1.25 * C);
      const yop =
        endsSentence(oxirgi.soz) ||
        soz.boshlanish - oxirgi.bolakOxiri >= breakingGapMs ||
        soz.boshlanish - satr[0].boshlanish >= longestLineMs ||
        (endsClause(oxirgi.soz) && harf >= C / 2) ||
        !sigadi;
      if (yop) {
        guruhlar.push(satr);
        satr = [];
        harf = 0;
      }
    }
    satr.push(soz);
    harf += n + 1;
  });
  if (satr.length > 0) guruhlar.push(satr);

  const satrlar: SubtitleLine[] = guruhlar.map((g, i) => {
    const bosh = g[0].boshlanish;
    const oxirgi = g[g.length - 1];
    const tabiiy = Math.min(oxirgi.bolakOxiri, oxirgi.boshlanish + Math.max(800, 150 * letters(oxirgi.soz))) + tailMs;
    const keyingi = guruhlar[i + 1]?.[0].boshlanish;
    let oxir = keyingi !== undefined && keyingi - tabiiy < snapGapMs ? keyingi : Math.max(tabiiy, bosh + shortestLineMs);
    if (oxirgi.klipOxiri !== undefined) oxir = Math.min(oxir, oxirgi.klipOxiri);
    oxir = Math.max(oxir, bosh + droppedLineMs);
    return { boshlanish: bosh, davomiylik: nearest(oxir - bosh), matn: g.map((s) => s.soz).join(' '), sozVaqt: g.map((s) => nearest(s.boshlanish - bosh)) };
  });

  const birlashgan: SubtitleLine[] = [];
  for (const s of satrlar) {
    const oldingi = birlashgan[birlashgan.length - 1];
    if (oldingi && oldingi.davomiylik < shortestLineMs) {
      const siljish = s.boshlanish - oldingi.boshlanish;
      oldingi.davomiylik = s.boshlanish + s.davomiylik - oldingi.boshlanish;
      oldingi.matn = `${oldingi.matn} ${s.matn}`;
      oldingi.sozVaqt = [...oldingi.sozVaqt, ...s.sozVaqt.map((v) => v + siljish)];
    } else birlashgan.push({ ...s });
  }
  return birlashgan.filter((s) => s.davomiylik >= droppedLineMs);
}
