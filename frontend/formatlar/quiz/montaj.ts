// The quiz laid onto the project: per-question timing, then the scene pictures or background, the
// badge, card, timer, narration, subtitles, sound effects, intro and outro, chapters. Every clip it
// makes carries `qz` = 1, so a new run replaces only its own clips.
import { languageInfo } from '../../katalog';
import { IdCounter, makeClip } from '../../project/hujjat';
import { insertTrack } from '../../project/tahrir/yolaklar';
import { setDucking } from '../../project/tahrir/ovoz';
import type { Chapter, Clip, MediaKind, ProjectDoc, Track, TrackKind } from '../../project/turlar';
import { quizCardLayout, quizIntroLook } from '../../render/quiz/intro';
import { cardOptionLetters, encodeChunkTimes, encodeOptionSpans, formatQuestionCard } from '../../render/quiz/yordamchi';
import {
  estimatedPieceMs,
  readingSpansMs,
  splitSubtitleChunks,
  timeSubtitleChunks,
  type NarrationPiece,
  type VoiceMap,
} from './diktor';
import { resolveQuizLook } from './hujjat';
import { correctAnswer, isOpenQuestion, questionNumber, type QuizDoc } from './turlar';
import { cutChars } from '../../project/qiymat';

export const quizTiming = {
  introMin: 2500,
  introOrtiq: 500,
  taymerOldin: 300,
  javobOldin: 250,
  javobMin: 2500,
  javobOrtiq: 700,
  outroMin: 4500,
  outroOrtiq: 900,
  sfxBalandlik: 0.55,
  harakatKuchi: 0.12,
} as const;

export interface QuestionTiming {
  id: string;
  sahna: string;
  bosh: number;
  taymer: number;
  ochilish: number;
  oxir: number;
}

export interface QuizTimeline {
  intro: number;
  savollar: QuestionTiming[];
  outro: number;
  jami: number;
}

/** "S" and the question number in three digits: Q07 -> S007. */
export function quizSceneId(questionId: string): string {
  return 'S' + String(questionNumber(questionId) ?? 0).padStart(3, '0');
}

export function quizTimeline(o: { ish: QuizDoc; bolaklar: readonly NarrationPiece[]; ovozlar: VoiceMap }): QuizTimeline {
  const byId = new Map(o.bolaklar.map((p) => [p.id, p]));
  const L = (id: string): number => {
    const v = o.ovozlar?.[id];
    if (v) return v.uzunlik;
    const p = byId.get(id);
    return p ? estimatedPieceMs(p) : 0;
  };
  const t = quizTiming;
  const S = o.ish.sozlama.soniya * 1000;
  const intro = Math.round(Math.max(t.introMin, L('intro') + t.introOrtiq));
  let bosh = intro;
  const savollar = o.ish.savollar.map((q) => {
    const taymer = bosh + L(`${q.id}-savol`) + t.taymerOldin;
    const ochilish = taymer + S;
    const oxir = Math.max(ochilish + t.javobMin, ochilish + t.javobOldin + L(`${q.id}-javob`) + t.javobOrtiq);
    const r = { id: q.id, sahna: quizSceneId(q.id), bosh: Math.round(bosh), taymer: Math.round(taymer), ochilish: Math.round(ochilish), oxir: Math.round(oxir) };
    bosh = oxir;
    return r;
  });
  const outro = Math.round(bosh);
  return { intro, savollar, outro, jami: Math.round(outro + Math.max(t.outroMin, L('outro') + t.outroOrtiq)) };
}

export interface QuizTrackNames {
  subtitr: string;
  sarlavha: string;
  karta: string;
  taymer: string;
  fon: string;
  introRasm: string;
  ovoz: string;
  sfx: string;
}

export interface QuizMontageInput {
  ish: QuizDoc;
  bolaklar: readonly NarrationPiece[];
  ovozlar: VoiceMap;
  /** Scene ids that have a picture or video file, with its kind. */
  rasmBor: ReadonlyMap<string, MediaKind>;
  /** Library sound id -> length in ms, or null when the library lacks it. */
  sfx: Readonly<Record<string, number | null>>;
  nomlar: QuizTrackNames;
  kanal: string | null;
}

export type QuizMontageResult =
  | { ok: true; loyiha: ProjectDoc; vaqtlar: QuizTimeline; soni: number; rasmsiz: number }
  | { ok: false; sabab: 'savolYoq' | 'qulf' | 'band' };

const isQuizClip = (k: Clip) => k.sozlama.qz === 1;

/** Adds generated clips to `yangi`: whole milliseconds, at least 100 ms long, marked by `belgi` in their settings. */
export function generatedClipAdder(hisob: IdCounter, yangi: Clip[], belgi: string): (c: Omit<Parameters<typeof makeClip>[0], 'id'>) => Clip {
  return (c) => {
    const clip = makeClip({ ...c, id: hisob.take('k'), davomiylik: Math.max(100, Math.round(c.davomiylik)), boshlanish: Math.round(c.boshlanish) });
    clip.sozlama = { ...clip.sozlama, [belgi]: 1 };
    yangi.push(clip);
    return clip;
  };
}

/**
 * A track for a generated montage: a fixed id when that track is unlocked and empty, else an unlocked
 * empty track of the kind and name, else a new one.
 */
export function findGeneratedTrack(
  loyiha: { yolaklar: Track[]; kliplar: Clip[] },
  hisob: IdCounter,
  tur: TrackKind,
  nom: string,
  fixedId?: string,
): Track {
  const bosh = (y: Track) => !y.qulf && y.tur === tur && !loyiha.kliplar.some((k) => k.yolakId === y.id);
  const fixed = fixedId ? loyiha.yolaklar.find((y) => y.id === fixedId && bosh(y)) : undefined;
  if (fixed) return fixed;
  const named = loyiha.yolaklar.find((y) => bosh(y) && y.nom === nom);
  if (named) return named;
  const { yolaklar, yolak } = insertTrack(loyiha as ProjectDoc, hisob, tur, nom);
  loyiha.yolaklar = yolaklar;
  return yolak;
}

export function buildQuizMontage(project: ProjectDoc, o: QuizMontageInput): QuizMontageResult {
  const doc = o.ish;
  if (doc.savollar.length === 0) return { ok: false, sabab: 'savolYoq' };
  const locked = new Set(project.yolaklar.filter((y) => y.qulf).map((y) => y.id));
  if (project.kliplar.some((k) => isQuizClip(k) && locked.has(k.yolakId))) return { ok: false, sabab: 'qulf' };
  const qolgan = project.kliplar.filter((k) => !isQuizClip(k));
  if (qolgan.some((k) => k.yolakId === 'y-video' || k.manba?.tur === 'sahna')) return { ok: false, sabab: 'band' };

  const hisob = new IdCounter(project.keyingiId);
  const ish = { yolaklar: [...project.yolaklar], kliplar: qolgan };
  const diktor = doc.sozlama.diktor && o.ovozlar !== null;
  const subtitr = doc.sozlama.subtitr && diktor;
  const n = o.nomlar;
  const tracks = {
    subtitr: subtitr ? findGeneratedTrack(ish, hisob, 'matn', n.subtitr) : null,
    sarlavha: findGeneratedTrack(ish, hisob, 'matn', n.sarlavha),
    karta: findGeneratedTrack(ish, hisob, 'matn', n.karta),
    taymer: findGeneratedTrack(ish, hisob, 'matn', n.taymer),
    fon: findGeneratedTrack(ish, hisob, 'matn', n.fon),
    video: findGeneratedTrack(ish, hisob, 'video', 'Video', 'y-video'),
    ovoz: findGeneratedTrack(ish, hisob, 'ovoz', n.ovoz, 'y-ovoz'),
    sfx: findGeneratedTrack(ish, hisob, 'sfx', n.sfx, 'y-sfx'),
  };
  if (tracks.video.id !== 'y-video') return { ok: false, sabab: 'qulf' };

  const look = resolveQuizLook(doc);
  const mavzu = { quizMavzu: look.grafika };
  const vaqtlar = quizTimeline({ ish: doc, bolaklar: o.bolaklar, ovozlar: o.ovozlar });
  const phrases = languageInfo(doc.sozlama.til).quiz;
  const yangi: Clip[] = [];
  const add = generatedClipAdder(hisob, yangi, 'qz');
  const voice = (id: string, at: number) => {
    const v = diktor ? o.ovozlar?.[id] : undefined;
    if (!v) return;
    add({ yolakId: tracks.ovoz.id, turi: 'ovoz', boshlanish: at, davomiylik: v.uzunlik, manba: { tur: 'fayl', yol: v.yol }, manbaUzunlik: v.uzunlik });
  };
  const effect = (id: string, at: number, until?: number) => {
    const len = o.sfx[id];
    if (!len) return null;
    const d = Math.max(100, Math.min(len, until === undefined ? len : until - at));
    return add({ yolakId: tracks.sfx.id, turi: 'ovoz', boshlanish: at, davomiylik: d, manba: { tur: 'kutubxona', id }, manbaUzunlik: len, balandlik: quizTiming.sfxBalandlik });
  };
  const subtitles = (piece: NarrationPiece, at: number, anchors: [number, number][] = []) => {
    const v = o.ovozlar?.[piece.id];
    if (!tracks.subtitr || !v || v.uzunlik < 100) return;
    const chunks = splitSubtitleChunks(piece.matn, 60);
    if (chunks.length === 0) return;
    add({
      yolakId: tracks.subtitr.id, turi: 'matn', element: 'quiz-subtitr', boshlanish: at, davomiylik: v.uzunlik, matn: chunks.join('\n'),
      sozlama: { vaqtlar: encodeChunkTimes(timeSubtitleChunks(chunks, v.uzunlik, anchors)), subtitrUslub: look.subtitr, kattalik: doc.sozlama.subtitrOlcham, ...mavzu },
    });
  };
  const piece = (id: string) => o.bolaklar.find((p) => p.id === id);

  // Intro: the title screen, up to four question pictures showing through its cards, the opening words.
  const count = doc.savollar.length;
  const [ekran1 = '', ekran2 = ''] = phrases.introEkran(count).split('\n');
  const topic = doc.mavzu.trim();
  const title = doc.hook.trim() || (topic !== '' && [...topic].length <= 40 && !topic.includes('\n') ? `*${topic}*: ${ekran2}` : ekran2);
  const pictures = doc.savollar.map((q) => quizSceneId(q.id)).filter((s) => o.rasmBor.get(s) === 'rasm').slice(0, 4);
  const [W, H] = project.nisbat === '9:16' ? [9 * 120, 16 * 120] : [16 * 120, 9 * 120];
  const cards = quizCardLayout(pictures.length, doc.sozlama.urug, W, H);
  const intro = quizIntroLook(doc.sozlama.urug);
  add({
    yolakId: tracks.sarlavha.id, turi: 'matn', element: 'quiz-intro', boshlanish: 0, davomiylik: vaqtlar.intro,
    matn: `${title}\n${ekran1} · ${phrases.har(doc.sozlama.soniya)}`,
    sozlama: { ...intro, kartalar: cards.length, kartaUrug: doc.sozlama.urug, kanal: cutChars((o.kanal ?? '').trim(), 60), ...mavzu },
  });
  cards.forEach((c, i) => {
    const yolak = i === 0 ? tracks.video : findGeneratedTrack(ish, hisob, 'video', `${n.introRasm} ${i + 1}`);
    add({
      yolakId: yolak.id, turi: 'rasm', boshlanish: 0, davomiylik: vaqtlar.intro, manba: { tur: 'sahna', sahnaId: pictures[i]! },
      kadr: { joyX: c.cx - 0.5, joyY: c.cy - 0.5, olcham: Math.max(c.eni, c.boyi), burilish: c.burilish },
    });
  });
  voice('intro', 0);
  const introPiece = piece('intro');
  if (introPiece) subtitles(introPiece, 0);

  let rasmsiz = 0;
  vaqtlar.savollar.forEach((t, i) => {
    const q = doc.savollar[i]!;
    const span = t.oxir - t.bosh;
    const kind = o.rasmBor.get(t.sahna);
    if (kind) {
      add({ yolakId: tracks.video.id, turi: kind, boshlanish: t.bosh, davomiylik: span, manba: { tur: 'sahna', sahnaId: t.sahna }, harakat: { id: 'zoom-kirish', kuch: quizTiming.harakatKuchi }, jim: kind === 'video' });
    } else {
      rasmsiz++;
      add({ yolakId: tracks.fon.id, turi: 'shakl', element: 'quiz-fon', boshlanish: t.bosh, davomiylik: span, sozlama: { naqsh: look.naqsh, ...mavzu } });
    }
    add({ yolakId: tracks.sarlavha.id, turi: 'matn', element: 'quiz-sarlavha', boshlanish: t.bosh, davomiylik: span, matn: `${i + 1}/${count}`, sozlama: { sarlavhaTuri: 'belgi', ...mavzu } });
    const savolPiece = piece(`${q.id}-savol`);
    const v = o.ovozlar?.[`${q.id}-savol`];
    const spans = savolPiece && !isOpenQuestion(q) ? readingSpansMs(savolPiece.matn, q.variantlar.length, v?.uzunlik ?? estimatedPieceMs(savolPiece), v?.pauzalar) : [];
    add({
      yolakId: tracks.karta.id, turi: 'matn', element: 'quiz-savol', boshlanish: t.bosh, davomiylik: span,
      matn: formatQuestionCard(q.savol, q.variantlar, correctAnswer(q)),
      sozlama: {
        togri: isOpenQuestion(q) ? 'A' : cardOptionLetters[q.togri]!,
        oqish: encodeOptionSpans(spans),
        ...(subtitr ? { subtitr: 1 } : {}),
        ochilish: Math.round((t.oxir - t.ochilish) / 100) / 10,
        ...mavzu,
      },
    });
    add({ yolakId: tracks.taymer.id, turi: 'shakl', element: 'quiz-taymer', boshlanish: t.taymer, davomiylik: t.ochilish - t.taymer, sozlama: { korinish: look.taymer, ...mavzu } });
    voice(`${q.id}-savol`, t.bosh);
    voice(`${q.id}-javob`, t.ochilish + quizTiming.javobOldin);
    if (savolPiece) subtitles(savolPiece, t.bosh, spans);
    const javobPiece = piece(`${q.id}-javob`);
    if (javobPiece) subtitles(javobPiece, t.ochilish + quizTiming.javobOldin);
    if (i > 0) effect('swish', t.bosh);
    const tik = o.sfx['tiktak-tez'];
    if (tik) for (let at = t.taymer; at + 100 <= t.ochilish; at += tik) effect('tiktak-tez', at, t.ochilish);
    effect('togri', t.ochilish);
  });

  add({ yolakId: tracks.sarlavha.id, turi: 'matn', element: 'quiz-intro', boshlanish: vaqtlar.outro, davomiylik: vaqtlar.jami - vaqtlar.outro, matn: phrases.outroEkran, sozlama: { ...intro, kartalar: 0, ...mavzu } });
  effect('swish', vaqtlar.outro);
  voice('outro', vaqtlar.outro);
  const outroPiece = piece('outro');
  if (outroPiece) subtitles(outroPiece, vaqtlar.outro);

  const boblar: Chapter[] = [
    { boshlanish: 0, nom: phrases.bob.intro },
    ...vaqtlar.savollar.map((t, i) => ({ boshlanish: t.bosh, nom: phrases.bob.savol(i + 1) })),
    { boshlanish: vaqtlar.outro, nom: phrases.bob.outro },
  ];
  const spanOf = new Map(vaqtlar.savollar.map((t) => [t.sahna, t.oxir - t.bosh]));
  const sahnalar = project.sahnalar.map((s) => (spanOf.has(s.id) ? { ...s, davomiylik: spanOf.get(s.id)! } : s));
  const media = [...project.media];
  for (const v of Object.values(o.ovozlar ?? {})) {
    if (diktor && !media.some((m) => m.yol === v.yol)) media.push({ yol: v.yol, turi: 'ovoz', uzunlik: v.uzunlik });
  }
  let loyiha: ProjectDoc = {
    ...project,
    yolaklar: ish.yolaklar,
    kliplar: [...ish.kliplar, ...yangi],
    keyingiId: hisob.keyingi,
    boblar,
    sahnalar,
    media,
  };
  if (diktor) loyiha = setDucking(loyiha, { yoqiq: true });
  return { ok: true, loyiha, vaqtlar, soni: count, rasmsiz };
}
