// Scene pictures of a quiz: the quiz picture styles, one image prompt per question, the prompt-queue
// file without the flag questions (the program draws flags itself), and the still scenes they fill.
import { composeImagePrompt } from '../../kutubxona/promptlar';
import { newTemplate, type VideoTemplate } from '../../kutubxona/shablon';
import { writePromptQueue } from '../../project/promptNavbati';
import type { ProjectDoc, Scene } from '../../project';
import { quizSceneId } from './montaj';
import { quizTypeOf, type QuizDoc } from './turlar';

export interface QuizPictureStyle {
  id: string;
  nom: string;
  prefiks: string;
  avoid: string;
  fonlar: string[];
}

const avoidBase = 'AVOID: text, letters, numbers, captions, labels, watermark, logo, stick figures, stickman, mascot characters, cartoon faces on objects';
const people = (kind: string) => `There is no recurring mascot or main character. People appear only when the scene needs them, drawn as ${kind}.`;

export const quizPictureStyles: readonly QuizPictureStyle[] = [
  {
    id: 'quiz-flat',
    nom: 'Flat illyustratsiya',
    prefiks: `Clean flat vector illustration, bold simple shapes, soft long shadows, smooth gradients, a {{BG}} background, bright friendly colours, crisp edges. ${people('simple flat vector people with friendly proportions')}`,
    avoid: `${avoidBase}, photorealism, clutter, thin scribbly lines.`,
    fonlar: ['bright sky blue', 'sunny yellow', 'fresh mint green', 'warm coral', 'soft violet'],
  },
  {
    id: 'quiz-foto',
    nom: 'Realistik foto',
    prefiks: `Realistic high-resolution photograph, natural light, shallow depth of field, true-to-life colours, sharp subject. ${people('real people in natural poses')}`,
    avoid: `${avoidBase}, illustration, cartoon, plastic skin, distorted hands.`,
    fonlar: [],
  },
  {
    id: 'quiz-3d',
    nom: '3D multfilm',
    prefiks: `Polished 3D cartoon render, soft global illumination, rounded shapes, glossy materials, a {{BG}} background, playful and clear. ${people('stylised 3D cartoon people')}`,
    avoid: `${avoidBase}, photorealism, harsh shadows, dark mood.`,
    fonlar: ['light teal', 'soft peach', 'pale lavender', 'light lime', 'warm sand'],
  },
  {
    id: 'quiz-bolalar',
    nom: 'Bolalar kitobi',
    prefiks: `Warm children's book illustration, gentle watercolour and pencil textures, soft rounded shapes, a {{BG}} background, cosy and kind. ${people("gentle children's book characters")}`,
    avoid: `${avoidBase}, scary details, dark colours, photorealism.`,
    fonlar: ['cream and pastel yellow', 'pastel blue', 'pastel pink', 'pastel green'],
  },
  {
    id: 'quiz-komiks',
    nom: 'Komiks',
    prefiks: `Bold comic book art, thick black ink outlines, halftone dots, flat punchy colours, dynamic composition, a {{BG}} background. ${people('expressive comic book people')}`,
    avoid: `${avoidBase}, speech bubbles, sound effect words, photorealism.`,
    fonlar: ['bright yellow', 'sky blue', 'hot red', 'lime green'],
  },
  {
    id: 'quiz-plastilin',
    nom: 'Plastilin',
    prefiks: `Handmade clay and plasticine stop-motion look, visible fingerprints and soft textures, studio lighting, a {{BG}} background. ${people('small clay figures')}`,
    avoid: `${avoidBase}, photorealism, glossy plastic, flat vector shapes.`,
    fonlar: ['warm orange', 'soft teal', 'butter yellow', 'dusty pink'],
  },
  {
    id: 'quiz-anime',
    nom: 'Anime',
    prefiks: `Clean anime illustration, cel shading, crisp line art, luminous colours, a {{BG}} background with soft light. ${people('anime-style people')}`,
    avoid: `${avoidBase}, chibi mascots, photorealism, blurry faces.`,
    fonlar: ['clear sky blue', 'sunset peach', 'fresh spring green', 'twilight violet'],
  },
  {
    id: 'quiz-retro',
    nom: 'Neon retro',
    prefiks: `Neon retro synthwave illustration, glowing magenta and cyan lights, dark night scene, subtle grid and haze, high contrast. ${people('stylised retro silhouettes')}`,
    avoid: `${avoidBase}, daylight, pastel colours, photorealism.`,
    fonlar: [],
  },
];

export function quizPictureStyleOf(id: string): QuizPictureStyle | undefined {
  return quizPictureStyles.find((s) => s.id === id);
}

/** A quiz style as a video template for the prompt library. */
export function quizStyleTemplate(style: QuizPictureStyle): VideoTemplate {
  return { ...newTemplate(), id: style.id, nom: style.nom, rasmPrefiks: style.prefiks, rasmSuffiks: style.avoid, bobFonlari: style.fonlar, personaj: '' };
}

/** The document's picture style: a quiz style or a user template by id, else the type's default. */
export function resolveQuizPictureStyle(doc: QuizDoc, templates: readonly VideoTemplate[] = []): VideoTemplate {
  const id = doc.sozlama.uslub;
  const quiz = quizPictureStyleOf(id);
  if (quiz) return quizStyleTemplate(quiz);
  const own = templates.find((t) => t.id === id);
  if (own && id !== '') return own;
  return quizStyleTemplate(quizPictureStyleOf(quizTypeOf(doc.sozlama.tur).uslub) ?? quizPictureStyles[0]!);
}

export type QuizShape = '16:9' | '9:16';

export interface QuizImagePrompt {
  /** Scene id of the question. */
  id: string;
  savol: string;
  sorov: string;
  bayroq?: string;
}

const framings = {
  portrait:
    '9:16 vertical. Keep everything important in the upper half of the frame; the lower half is a calm, simple continuation of the background with no important details, because a question card will cover it.',
  right:
    '16:9 horizontal. Keep everything important in the left 55% of the frame; the right 45% is a calm, simple continuation of the background with no important details, because a question card will cover it.',
  below:
    '16:9 horizontal. Keep everything important in the upper 55% of the frame; the lower part is a calm, simple continuation of the background, because a question card will cover it.',
};

/** The look of a suspect: the text after its dash, else the whole option. */
function suspectLook(option: string): string {
  const m = /[—–-]\s*(.+)$/.exec(option);
  return (m ? m[1]! : option).trim();
}

export function quizImagePrompts(doc: QuizDoc, style: VideoTemplate, shape: QuizShape, cardRight = true): QuizImagePrompt[] {
  const framing = shape === '9:16' ? framings.portrait : cardRight ? framings.right : framings.below;
  return doc.savollar.map((q, i) => {
    const id = quizSceneId(q.id);
    if (q.bayroq !== undefined) return { id, savol: q.savol, sorov: '', bayroq: q.bayroq };
    let scene = q.rasm.trim() !== '' ? q.rasm.trim() : 'A simple illustration that fits the question, without showing the answer.';
    if (doc.sozlama.tur === 'detektiv' && q.variantlar.length >= 2) {
      const list = q.variantlar.map((o, k) => `${k + 1}) ${suspectLook(o)}`).join('; ');
      scene += ` Exactly ${q.variantlar.length} people stand side by side from left to right, evenly spaced, each fully visible and clearly different: ${list}.`;
    }
    const sorov = composeImagePrompt(
      style,
      { scene, framing, avoid: 'any text, letters, numbers or labels; anything that reveals the answer to the quiz question', main: false },
      i + 1,
      shape,
    );
    return { id, savol: q.savol, sorov };
  });
}

/** The prompt-queue file of the quiz's pictures; flag questions are left out. */
export function quizPromptQueue(projectName: string, shape: QuizShape, prompts: readonly QuizImagePrompt[]): string {
  return writePromptQueue({
    loyiha: projectName.replace(/[[\],\r\n]/g, ' ').trim(),
    nisbat: shape,
    sorovlar: prompts.filter((p) => p.bayroq === undefined).map((p) => ({ id: p.id, sorov: p.sorov })),
  });
}

/** One still scene per question, unless a clip already shows a scene (a hand-made montage is kept). */
export function placeQuizScenes(project: ProjectDoc, doc: QuizDoc): { loyiha: ProjectDoc; qoyildi: boolean } {
  if (project.kliplar.some((k) => k.manba?.tur === 'sahna')) return { loyiha: project, qoyildi: false };
  const sahnalar: Scene[] = doc.savollar.map((q) => {
    const id = quizSceneId(q.id);
    return { id, bob: 'Quiz', tur: 'still', davomiylik: (8 + doc.sozlama.soniya + 4) * 1000, caption: '', harakat: '', sfx: [], fayl: `rasm/${id}.png`, matn: q.savol };
  });
  return { loyiha: { ...project, sahnalar, boblar: [] }, qoyildi: true };
}
