import { describe, expect, it } from 'vitest';
import { doc, lockedVideo, rasm } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { decodeChunkTimes, decodeOptionSpans, parseQuestionCard } from '../../render/quiz/yordamchi';
import {
  detectPauses,
  estimatedPieceMs,
  optionSpansInText,
  quizNarrationParts,
  snapSpansToPauses,
  splitSubtitleChunks,
  timeSubtitleChunks,
  type VoiceMap,
} from './diktor';
import { newQuizDoc } from './hujjat';
import { buildQuizMontage, quizTimeline, type QuizMontageInput } from './montaj';
import type { QuizDoc, QuizQuestion } from './turlar';

const q = (n: number, over: Partial<QuizQuestion> = {}): QuizQuestion => ({
  id: `Q0${n}`, savol: `Savol ${n}?`, variantlar: ['Bir', 'Ikki', 'Uch', 'To‘rt'], togri: 1, izoh: '', rasm: '', ...over,
});

function quiz(savollar: QuizQuestion[], over: Partial<QuizDoc['sozlama']> = {}): QuizDoc {
  const d = newQuizDoc({ tur: 'bilim', mavzu: 'Koinot', urug: 'urug' });
  return { ...d, savollar, sozlama: { ...d.sozlama, ...over } };
}

const voices = (d: QuizDoc, savol: number, javob: number, intro = 2000): VoiceMap => {
  const v: NonNullable<VoiceMap> = { intro: { yol: '/p/ovoz/quiz/intro.wav', uzunlik: intro }, outro: { yol: '/p/ovoz/quiz/outro.wav', uzunlik: 3000 } };
  for (const s of d.savollar) {
    v[`${s.id}-savol`] = { yol: `/p/ovoz/quiz/${s.id}-savol.wav`, uzunlik: savol };
    v[`${s.id}-javob`] = { yol: `/p/ovoz/quiz/${s.id}-javob.wav`, uzunlik: javob };
  }
  return v;
};

const input = (d: QuizDoc, ovozlar: VoiceMap, rasmlar: string[] = []): QuizMontageInput => ({
  ish: d,
  bolaklar: quizNarrationParts(d, 'Kanal'),
  ovozlar,
  rasmBor: new Map(rasmlar.map((s) => [s, 'rasm' as const])),
  sfx: { swish: 600, 'tiktak-tez': 1000, togri: 900 },
  nomlar: { subtitr: 'Quiz: subtitr', sarlavha: 'Quiz: sarlavha', karta: 'Quiz: karta', taymer: 'Quiz: taymer', fon: 'Quiz: fon', introRasm: 'Quiz: intro rasm', ovoz: 'Ovoz', sfx: 'SFX' },
  kanal: 'Kanal',
});

describe('quiz timing', () => {
  it('times measured pieces: intro, timer after the question, reveal after the seconds, the answer after it', () => {
    const d = quiz([q(1), q(2)]);
    const t = quizTimeline({ ish: d, bolaklar: quizNarrationParts(d, null), ovozlar: voices(d, 4000, 3000) });
    expect(t.intro).toBe(2500);
    expect(t.savollar[0]).toEqual({ id: 'Q01', sahna: 'S001', bosh: 2500, taymer: 6800, ochilish: 11800, oxir: 15750 });
    expect(t.savollar[1]!.bosh).toBe(15750);
    expect(t.outro).toBe(t.savollar[1]!.oxir);
    expect(t.jami).toBe(t.outro + 4500);
  });

  it('without narration an answer piece of ten characters still lasts 2500 ms', () => {
    expect(estimatedPieceMs({ id: 'Q01-javob', tur: 'javob', savol: 'Q01', matn: 'Javob: ha.' })).toBe(2500);
    expect(estimatedPieceMs({ id: 'Q01-savol', tur: 'savol', savol: 'Q01', matn: 'x'.repeat(60) })).toBe(5600);
    const d = quiz([q(1, { variantlar: ['Bulut'], togri: 0 })], { diktor: false });
    const t = quizTimeline({ ish: d, bolaklar: quizNarrationParts(d, null), ovozlar: null }).savollar[0]!;
    expect(t.oxir - t.ochilish).toBe(250 + 2500 + 700);
  });
});

describe('narration pieces', () => {
  it('reads the question with its lettered options and the answer with its letter and explanation', () => {
    const d = quiz([q(1, { izoh: 'Chunki shunday' })]);
    const p = quizNarrationParts(d, null);
    expect(p.map((x) => x.id)).toEqual(['intro', 'Q01-savol', 'Q01-javob', 'outro']);
    expect(p[1]!.matn).toBe('Birinchi savol. Savol 1? A — Bir. B — Ikki. C — Uch. D — To‘rt.');
    expect(p[2]!.matn).toBe('Toʻgʻri javob — B: Ikki. Chunki shunday');
    expect(quizNarrationParts({ ...d, hook: 'Siz *bilasizmi*?' }, null)[0]!.matn).toBe('Siz bilasizmi?');
  });

  it('finds option reading spans only when every marker is there', () => {
    const spans = optionSpansInText('Savol? A — bir. B — ikki.', 2);
    expect(spans).toHaveLength(2);
    expect(spans[0]![0]).toBeGreaterThan(0);
    expect(spans[1]![1]).toBe(1);
    expect(optionSpansInText('Savol? bir, ikki', 2)).toEqual([]);
    // A hyphen inside a word reads like a letter; only the long dashes weigh more.
    expect(optionSpansInText('Ko-ko? A — bir. B — ikki.', 2)).toEqual(optionSpansInText('Koxko? A — bir. B — ikki.', 2));
    // Starts move to the end of a silence within 700 ms; the last span ends where the final silence begins.
    expect(snapSpansToPauses([[1000, 2000], [2000, 3000]], [[1700, 1900], [3100, 3900]], 4000)).toEqual([[1000, 1900], [1900, 3100]]);
  });

  it('cuts subtitles at sentences and option markers and times them contiguously to the piece end', () => {
    const chunks = splitSubtitleChunks('Birinchi savol. Qaysi sayyora eng katta? A — Yupiter. B — Mars.');
    expect(chunks).toEqual(['Birinchi savol.', 'Qaysi sayyora eng katta?', 'A — Yupiter.', 'B — Mars.']);
    const long = splitSubtitleChunks('bir ikki uch to‘rt besh olti yetti sakkiz to‘qqiz o‘n bir ikki uch to‘rt besh olti yetti sakkiz');
    for (const c of long) expect([...c].length).toBeLessThanOrEqual(60);
    const t = timeSubtitleChunks(chunks, 6000, [[3000, 4500], [4500, 6000]]);
    expect(t[0]![0]).toBe(0);
    expect(t[2]![0]).toBe(3000);
    expect(t[3]![0]).toBe(4500);
    expect(t[3]![1]).toBe(6000);
    for (let i = 1; i < t.length; i++) expect(t[i]![0]).toBe(t[i - 1]![1]);
  });

  it('finds silences of at least 160 ms', () => {
    const rate = 1000;
    const s = new Float32Array(1000).map((_, i) => (i >= 300 && i < 500 ? 0 : Math.sin(i)));
    expect(detectPauses(s, rate)).toEqual([[300, 500]]);
    expect(detectPauses(new Float32Array(500), rate)).toEqual([]);
  });
});

describe('building the quiz montage', () => {
  const project = (): ProjectDoc => doc({ sahnalar: [{ id: 'S001', bob: 'Quiz', tur: 'still', davomiylik: 1, caption: '', harakat: '', sfx: [], fayl: 'rasm/S001.png', matn: '' }] });

  it('lays the quiz out once and a second run replaces only its own clips', () => {
    const d = quiz([q(1), q(2)]);
    const r1 = buildQuizMontage(project(), input(d, voices(d, 4000, 3000), ['S001']));
    if (!r1.ok) throw new Error(r1.sabab);
    expect(r1.rasmsiz).toBe(1);
    const r2 = buildQuizMontage(r1.loyiha, input(d, voices(d, 4000, 3000), ['S001']));
    if (!r2.ok) throw new Error(r2.sabab);
    expect(r2.loyiha.kliplar).toHaveLength(r1.loyiha.kliplar.length);
    expect(r2.loyiha.yolaklar).toHaveLength(r1.loyiha.yolaklar.length);
    expect(r2.loyiha.kliplar.every((k) => k.sozlama.qz === 1)).toBe(true);

    const l = r1.loyiha;
    const el = (e: string) => l.kliplar.filter((k) => k.element === e);
    expect(el('quiz-savol')).toHaveLength(2);
    expect(el('quiz-fon')).toHaveLength(1);
    expect(el('quiz-intro')).toHaveLength(2);
    const card = el('quiz-savol')[0]!;
    expect(parseQuestionCard(card.matn).variantlar).toEqual(['Bir', 'Ikki', 'Uch', 'To‘rt']);
    expect(card.sozlama).toMatchObject({ togri: 'B', subtitr: 1, ochilish: 4 });
    expect(decodeOptionSpans(card.sozlama.oqish)).toHaveLength(4);
    const timer = el('quiz-taymer')[0]!;
    expect([timer.boshlanish, timer.davomiylik]).toEqual([6800, 5000]);
    expect(l.kliplar.filter((k) => k.manba?.tur === 'kutubxona' && k.manba.id === 'tiktak-tez' && k.boshlanish < 15750)).toHaveLength(5);
    expect(l.boblar.map((b) => b.boshlanish)).toEqual([0, 2500, 15750, r1.vaqtlar.outro]);
    expect(l.sahnalar[0]!.davomiylik).toBe(13250);
    expect(l.media.filter((m) => m.turi === 'ovoz')).toHaveLength(6);
    for (const s of el('quiz-subtitr')) expect(decodeChunkTimes(s.sozlama.vaqtlar).at(-1)![1]).toBe(s.davomiylik);
  });

  it('refuses without questions, over a locked quiz clip, and over a hand-made montage', () => {
    const d = quiz([q(1)]);
    expect(buildQuizMontage(project(), input(quiz([]), null))).toEqual({ ok: false, sabab: 'savolYoq' });
    const hand = { ...project(), kliplar: [rasm('k1', 0, 1000)] };
    expect(buildQuizMontage(hand, input(d, null))).toEqual({ ok: false, sabab: 'band' });
    const r = buildQuizMontage(project(), input(d, null, ['S001']));
    if (!r.ok) throw new Error(r.sabab);
    expect(buildQuizMontage(lockedVideo(r.loyiha), input(d, null))).toEqual({ ok: false, sabab: 'qulf' });
  });

  it('without narration places no voice or subtitle clips', () => {
    const d = quiz([q(1)], { diktor: false });
    const r = buildQuizMontage(project(), input(d, null));
    if (!r.ok) throw new Error(r.sabab);
    expect(r.loyiha.kliplar.filter((k) => k.manba?.tur === 'fayl' || k.element === 'quiz-subtitr')).toEqual([]);
    expect(r.loyiha.kliplar.find((k) => k.element === 'quiz-savol')!.sozlama.subtitr).toBeUndefined();
  });
});
