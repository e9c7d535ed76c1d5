// A quiz narrated by speech synthesis, end to end: the studio has a loopback Gemini read every
// narration piece, measures the pauses of the question piece so that each option lights up where the
// narrator pauses before it, lays the montage, and the editor exports it to an MP4 whose question
// card is drawn.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { decodedFrame, exportFromEditor, probe } from './eksportSahifa';
import { expect, test } from './lumivar';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { openReturning } from './qobiq-sahifa';
import { koinotQuiz, koinotSavollari, writeQuizProject } from './quizLoyiha';
import { startFakeGemini } from './soxtaServer';
import { pausedToneWav, toneWav } from './tovush';

/** Where each option marker ("A — ") starts by reading weight, as a share of the text. */
function markerShares(text: string): number[] {
  const w = (c: string) => 1 + ('.!?…'.includes(c) ? 7 : '—–;:'.includes(c) ? 4 : c === ',' ? 3 : 0);
  const cum = [0];
  for (const c of text) cum.push(cum[cum.length - 1]! + w(c));
  const total = cum[cum.length - 1]!;
  return ['A', 'B', 'C', 'D'].map((l) => text.indexOf(`${l} — `)).filter((i) => i >= 0).map((i) => cum[[...text.slice(0, i)].length]! / total);
}

const quizDoc = koinotQuiz({ sozlama: { diktor: true, ovozManba: 'tts' }, savollar: koinotSavollari.slice(0, 1), keyingi: 2, tasdiqlandi: true });

test('a quiz narrated by speech synthesis lights its options at the pauses and exports to MP4', async ({ page }, info) => {
  test.setTimeout(300_000);
  const questionMs = 4000;
  let pauseEnds: number[] = [];
  const fake = await startFakeGemini(({ json }) => {
    const prompt = String((json.input as { content: { text: string }[] }[])[0]!.content[0]!.text);
    let wav = toneWav(1500);
    if (prompt.includes('A — ')) {
      // A 300 ms pause ending 100 ms after each option's start by weight, on 20 ms steps.
      const ends = markerShares(prompt).map((s) => Math.round((s * questionMs + 100) / 20) * 20);
      pauseEnds = ends;
      wav = pausedToneWav(questionMs, ends.map((e) => [e - 300, e] as [number, number]));
    }
    return { type: 'audio', data: wav.toString('base64') };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-quiz-diktor-12345');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Quiz diktor');
    await writeQuizProject(papka, 'Quiz diktor', quizDoc);
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Quiz diktor', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'pleyer:sifat': 'past' });
    // A quiz project opens straight into its studio.
    await page.locator(`[data-songgi="${papka}"]`).click();

    const studio = page.locator('[data-quiz-studio]');
    await studio.locator('[data-diktor="tts"]').check();
    await studio.locator('[data-yig]').click();
    await expect(studio.locator('[data-quiz-xabar]')).toContainText("Video yig'ildi: 1 ta savol", { timeout: 60_000 });

    // Every piece was read; the card's option spans start where the narrator's pauses end.
    const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { element: string | null; manba: { tur: string } | null; sozlama: Record<string, string | number>; boshlanish: number; davomiylik: number }[] };
    expect(l.kliplar.filter((k) => k.manba?.tur === 'fayl').map((k) => k.davomiylik)).toEqual([1500, questionMs, 1500, 1500]);
    const card = l.kliplar.find((k) => k.element === 'quiz-savol')!;
    const starts = String(card.sozlama.oqish).split(',').map((p) => Number(p.split('-')[0]));
    expect(pauseEnds).toHaveLength(4);
    starts.forEach((s, i) => expect(Math.abs(s - pauseEnds[i]!)).toBeLessThanOrEqual(20));

    // The editor exports the short quiz; a frame inside the question shows the card, not black.
    await studio.locator('[data-montaj-och]').click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    const { fayl } = await exportFromEditor(page, 200_000);
    const { video, audio, duration } = probe(fayl);
    expect(video).toMatchObject({ codec_name: 'h264', height: 720 });
    expect(audio).toMatchObject({ codec_name: 'aac' });
    const jami = Math.max(...l.kliplar.map((k) => k.boshlanish + k.davomiylik)) / 1000;
    expect(Math.abs(duration - jami)).toBeLessThan(0.2);
    const frame = decodedFrame(fayl, (card.boshlanish + 2000) / 1000);
    let lit = 0;
    for (let i = 0; i < frame.length; i += 3) if (frame[i]! + frame[i + 1]! + frame[i + 2]! > 120) lit++;
    expect(lit / (frame.length / 3)).toBeGreaterThan(0.1);
    await page.screenshot({ path: info.outputPath('quiz-diktor.png') });
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
