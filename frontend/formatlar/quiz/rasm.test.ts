import { describe, expect, it } from 'vitest';
import { newProject } from '../../project/hujjat';
import { parsePromptQueue } from '../../project/promptNavbati';
import { newTemplate } from '../../kutubxona/shablon';
import { newQuizDoc } from './hujjat';
import { placeQuizScenes, quizImagePrompts, quizPromptQueue, resolveQuizPictureStyle } from './rasm';
import { addQuestions } from './tahrir';
import { flagLayout, renderFlagImage, waveShift } from './bayroq';
import type { QuizDoc, QuizQuestion } from './turlar';

function quiz(tur: QuizDoc['sozlama']['tur'], qs: Omit<QuizQuestion, 'id'>[]): QuizDoc {
  return addQuestions(newQuizDoc({ tur, urug: 'r' }), qs, true).ish;
}

const plain = (savol: string, rasm = '', bayroq?: string): Omit<QuizQuestion, 'id'> => ({ savol, variantlar: ['a', 'b', 'c', 'd'], togri: 1, izoh: '', rasm, ...(bayroq ? { bayroq } : {}) });

describe('quiz image prompts', () => {
  it('compose the style, scene, framing by shape and the answer-hiding avoid line; flags get no prompt', () => {
    const d = quiz('bilim', [plain('Eng baland tog‘?', 'A snowy mountain peak at sunrise'), plain('Qaysi davlat?', '', 'fr'), plain('Bo‘sh tavsif?')]);
    const style = resolveQuizPictureStyle(d);
    const land = quizImagePrompts(d, style, '16:9');
    expect(land.map((p) => [p.id, p.bayroq])).toEqual([['S001', undefined], ['S002', 'fr'], ['S003', undefined]]);
    expect(land[0]!.sorov).toContain('STYLE: Clean flat vector illustration');
    expect(land[0]!.sorov).toContain('SCENE: A snowy mountain peak at sunrise');
    expect(land[0]!.sorov).toContain('Keep everything important in the left 55% of the frame');
    expect(land[0]!.sorov).toMatch(/AVOID: text, letters, numbers, captions.*any text, letters, numbers or labels; anything that reveals the answer to the quiz question\./);
    // Backgrounds rotate with the question's position.
    expect(land[0]!.sorov).toContain('sunny yellow background');
    expect(land[2]!.sorov).toContain('SCENE: A simple illustration that fits the question, without showing the answer.');
    expect(quizImagePrompts(d, style, '9:16')[0]!.sorov).toContain('9:16 vertical. Keep everything important in the upper half');
    expect(quizImagePrompts(d, style, '16:9', false)[0]!.sorov).toContain('Keep everything important in the upper 55%');
  });

  it('lines up a detective question’s suspects by their looks', () => {
    const d = quiz('detektiv', [{ savol: 'Kim?', variantlar: ['Ali — tall man in a red coat', 'Vali — short woman with glasses', 'Sami', 'Oy – boy with a cap'], togri: 0, izoh: '', rasm: 'A dark kitchen' }]);
    const p = quizImagePrompts(d, resolveQuizPictureStyle(d), '16:9')[0]!.sorov;
    expect(p).toContain('SCENE: A dark kitchen Exactly 4 people stand side by side from left to right, evenly spaced, each fully visible and clearly different: 1) tall man in a red coat; 2) short woman with glasses; 3) Sami; 4) boy with a cap.');
    expect(p).toContain('STYLE: Polished 3D cartoon render');
  });

  it('uses the document’s style, a user template by id, or the type’s default', () => {
    const d = quiz('kulgili', [plain('Savol?')]);
    expect(resolveQuizPictureStyle(d).id).toBe('quiz-bolalar');
    expect(resolveQuizPictureStyle({ ...d, sozlama: { ...d.sozlama, uslub: 'quiz-retro' } }).id).toBe('quiz-retro');
    const own = { ...newTemplate(), id: 'mening', rasmPrefiks: 'oil painting' };
    expect(resolveQuizPictureStyle({ ...d, sozlama: { ...d.sozlama, uslub: 'mening' } }, [own]).rasmPrefiks).toBe('oil painting');
    expect(resolveQuizPictureStyle({ ...d, sozlama: { ...d.sozlama, uslub: 'yoq' } }, [own]).id).toBe('quiz-bolalar');
  });
});

describe('the quiz prompt-queue file and scenes', () => {
  it('never holds a flag question and reads back with the quiz’s scene ids', () => {
    const d = quiz('bayroq', [plain('Bu qaysi?', '', 'tr'), plain('Tog‘?', 'A mountain'), plain('Yana?', '', 'jp')]);
    const text = quizPromptQueue('Bayroq [quiz], 1', '9:16', quizImagePrompts(d, resolveQuizPictureStyle(d), '9:16'));
    const q = parsePromptQueue(text);
    expect(q.xatolar).toEqual([]);
    expect(q.nisbat).toBe('9:16');
    expect(q.sorovlar.map((s) => s.id)).toEqual(['S002']);
  });

  it('replaces the scenes with one still per question unless a clip shows a scene', () => {
    const d = quiz('bilim', [plain('Birinchi?'), plain('Ikkinchi?')]);
    const r = placeQuizScenes(newProject('p'), d);
    expect(r.qoyildi).toBe(true);
    expect(r.loyiha.sahnalar).toEqual([
      { id: 'S001', bob: 'Quiz', tur: 'still', davomiylik: 17000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S001.png', matn: 'Birinchi?' },
      { id: 'S002', bob: 'Quiz', tur: 'still', davomiylik: 17000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S002.png', matn: 'Ikkinchi?' },
    ]);
    expect(r.loyiha.boblar).toEqual([]);
    const withClip = { ...r.loyiha, kliplar: [{ manba: { tur: 'sahna', sahnaId: 'S001' } }] } as unknown as typeof r.loyiha;
    const again = placeQuizScenes(withClip, quiz('bilim', [plain('Boshqa?')]));
    expect(again).toEqual({ loyiha: withClip, qoyildi: false });
  });
});

describe('the drawn flag picture', () => {
  it('places the flag by shape, rotates the sky by position and waves from a still edge at the pole', async () => {
    expect(flagLayout('16:9', 0)).toMatchObject({ W: 1376, H: 768, x: 142, y: 165, w: 520, h: 390, poleX: 126, poleTop: 139, poleBottom: 768, sky: ['#6cc4ff', '#dff3ff'] });
    expect(flagLayout('9:16', 6)).toMatchObject({ W: 768, H: 1376, x: 120, y: 134, w: 560, h: 420, poleX: 104, poleTop: 108, poleBottom: 724, sky: ['#8fb8ff', '#eef2ff'] });
    expect(waveShift(0, 390)).toBe(0);
    expect(Math.abs(waveShift(1, 390))).toBeLessThanOrEqual(0.045 * 390);
    for (const code of ['zz', '../x', 'FR', '']) await expect(renderFlagImage(code, '16:9', 0)).rejects.toThrow(`Bayroq topilmadi: ${code}`);
  });
});
