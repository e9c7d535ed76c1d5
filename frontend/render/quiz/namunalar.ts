// The quiz graphics as ready samples: the editor's quiz panel adds them at the playhead, and the
// studio's look previews draw a small quiz stage with them.
import { uiText } from '../../matnlar';
import type { Kontekst } from '../kompozitor/asos';
import { drawFrame } from '../kompozitor/kadr';
import type { ElementKatalogi } from '../elementTurlari';
import type { RenderLayer } from '../reja/turlar';
import type { QatlamMedia, YuklanganQatlam } from '../yuklovchi/turlar';
import { quizThemes } from './mavzular';
import { cardOptionLetters, formatQuestionCard } from './yordamchi';

export const quizThemeStorageKey = 'zentovira:quizMavzu';

/** The stored theme when it is one, else the first theme. */
export function storedQuizTheme(qiymat: string | null): string {
  return quizThemes.some((t) => t.id === qiymat) ? qiymat! : quizThemes[0]!.id;
}

export interface QuizGraphicSample {
  id: string;
  /** uiText key of the name. */
  nom: string;
  turi: 'matn' | 'shakl';
  element: string;
  matn: string;
  sozlama: Record<string, string | number>;
  uzunlik: number;
}

const sampleOptions = () => uiText('qzg.namuna.variantlar').split('|');

/** Every sample, with the theme's setting. */
export function quizGraphicSamples(mavzu: string): QuizGraphicSample[] {
  const m = { quizMavzu: mavzu };
  const savol = uiText('qzg.namuna.savol');
  const javob = uiText('qzg.namuna.javob');
  const taymer = (korinish: string): QuizGraphicSample => ({
    id: korinish, nom: `qzg.k.${korinish}`, turi: 'shakl', element: 'quiz-taymer', matn: '', sozlama: { korinish, ...m }, uzunlik: 5000,
  });
  return [
    { id: 'savol', nom: 'qzg.k.savol', turi: 'matn', element: 'quiz-savol', matn: formatQuestionCard(savol, sampleOptions(), sampleOptions()[0]!), sozlama: { togri: 'A', ochilish: 2.5, ...m }, uzunlik: 8000 },
    { id: 'variantsiz', nom: 'qzg.k.variantsiz', turi: 'matn', element: 'quiz-savol', matn: formatQuestionCard(uiText('qzg.namuna.topishmoq'), [javob], javob), sozlama: { ochilish: 2.5, ...m }, uzunlik: 8000 },
    taymer('halqa'),
    taymer('chiziq'),
    taymer('raqam'),
    taymer('qum'),
    { id: 'belgi', nom: 'qzg.k.belgi', turi: 'matn', element: 'quiz-sarlavha', matn: uiText('qzg.namuna.belgi'), sozlama: { sarlavhaTuri: 'belgi', ...m }, uzunlik: 8000 },
    { id: 'intro', nom: 'qzg.k.intro', turi: 'matn', element: 'quiz-sarlavha', matn: uiText('qzg.namuna.intro'), sozlama: { sarlavhaTuri: 'katta', ...m }, uzunlik: 4000 },
    { id: 'fon', nom: 'qzg.k.fon', turi: 'shakl', element: 'quiz-fon', matn: '', sozlama: { naqsh: 'nur', ...m }, uzunlik: 8000 },
  ];
}

/** A layer of an element clip that starts `vaqt` ms before the frame drawn at `t`. */
export function elementLayer(id: string, turi: 'matn' | 'shakl', element: string, matn: string, sozlama: Record<string, string | number>, uzunlik: number, boshlanish: number): RenderLayer {
  return {
    id, turi, url: null, matn, boshlanish, davomiylik: uzunlik, kesim: 0, tezlik: 1,
    kadr: { joyX: 0, joyY: 0, olcham: 1, burilish: 0 },
    kesish: { chap: 0, ong: 0, tepa: 0, past: 0 },
    nuqtalar: [], harakat: null, element, sozlama,
  };
}

/** The layers of a panel sample at `vaqt` ms of it: the sample over the theme's background. */
export function sampleLayers(s: QuizGraphicSample, vaqt: number): YuklanganQatlam[] {
  const qatlamlar: YuklanganQatlam[] = [];
  if (s.element !== 'quiz-fon') {
    qatlamlar.push({ klip: elementLayer('fon', 'shakl', 'quiz-fon', '', { naqsh: 'nuqta', quizMavzu: s.sozlama.quizMavzu ?? '' }, 60000, -30000), media: null });
  }
  qatlamlar.push({ klip: elementLayer(s.id, s.turi, s.element, s.matn, s.sozlama, s.uzunlik, -vaqt), media: null });
  return qatlamlar;
}

export interface QuizSampleLook {
  grafika: string;
  naqsh: string;
  taymer: string;
}

export interface SampleQuestion {
  savol: string;
  variantlar: string[];
  /** The correct letter; open questions have none. */
  togri: string | null;
}

/** The preview question of a quiz type. */
export function sampleQuestionFor(tur: string): SampleQuestion {
  if (tur === 'topishmoq') return { savol: uiText('qzg.namuna.topishmoq'), variantlar: [uiText('qzg.namuna.javob')], togri: null };
  if (tur === 'detektiv' || tur === 'kulgili' || tur === 'bayroq') {
    const variantlar = uiText(`usta.qzNamuna.${tur}.variantlar`).split('|');
    return { savol: uiText(`usta.qzNamuna.${tur}.savol`), variantlar, togri: tur === 'detektiv' ? 'C' : 'A' };
  }
  return { savol: uiText('qzg.namuna.savol'), variantlar: sampleOptions(), togri: 'A' };
}

const stageBackground = '#0d0f14';

/**
 * A look's preview: a 640×360 stage (360×640 in portrait) scaled into the canvas, with the picture
 * or the look's background, the sample question card, the timer and a number badge.
 */
export function drawQuizSample(
  ctx: Kontekst,
  eni: number,
  boyi: number,
  look: QuizSampleLook,
  shakl: '16:9' | '9:16',
  namuna: SampleQuestion,
  katalog: ElementKatalogi,
  rasm: QatlamMedia | null = null,
): void {
  const [W, H] = shakl === '9:16' ? [360, 640] : [640, 360];
  const m = { quizMavzu: look.grafika };
  // Each element is drawn at its own moment: the layers start that long before the frame at `t`.
  const t = 8000;
  const javob = namuna.togri === null ? (namuna.variantlar[0] ?? '') : '';
  const qatlamlar: YuklanganQatlam[] = [
    rasm
      ? { klip: { ...elementLayer('rasm', 'shakl', '', '', {}, 8000, t - 2000), turi: 'rasm', element: null }, media: rasm }
      : { klip: elementLayer('fon', 'shakl', 'quiz-fon', '', { naqsh: look.naqsh, ...m }, 8000, t - 2000), media: null },
    {
      klip: elementLayer('karta', 'matn', 'quiz-savol', formatQuestionCard(namuna.savol, namuna.togri === null ? [javob] : namuna.variantlar, javob), { togri: namuna.togri ?? cardOptionLetters[0], ochilish: 2.5, ...m }, 8000, t - 4000),
      media: null,
    },
    { klip: elementLayer('taymer', 'shakl', 'quiz-taymer', '', { korinish: look.taymer, ...m }, 5000, t - 2000), media: null },
    { klip: elementLayer('belgi', 'matn', 'quiz-sarlavha', '3/10', { sarlavhaTuri: 'belgi', ...m }, 8000, t - 4000), media: null },
  ];
  const k = Math.min(eni / W, boyi / H);
  ctx.save();
  ctx.fillStyle = stageBackground;
  ctx.fillRect(0, 0, eni, boyi);
  ctx.translate((eni - W * k) / 2, (boyi - H * k) / 2);
  ctx.scale(k, k);
  ctx.beginPath();
  ctx.rect(0, 0, W, H);
  ctx.clip();
  drawFrame(ctx, W, H, qatlamlar, katalog, t, false);
  ctx.restore();
}
