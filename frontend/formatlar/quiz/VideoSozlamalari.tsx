// The video settings of the quiz studio: thinking time, timer look, subtitles and their size, and the
// background music; each change is handed back as a new document.
import type { ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { TAYMER_KORINISHLARI } from '../../render/elementlar/shakl/quiz-taymer';
import { TextSelect } from '../Tanlovlar';
import { resolveQuizLook } from './hujjat';
import { quizLimits, type QuizDoc, type QuizSettings } from './turlar';

/** The three subtitle sizes offered, as the factor stored in the document. */
export const quizSubtitleSizes = { kichik: 0.8, orta: 1, katta: 1.3 } as const;
export type QuizSubtitleSize = keyof typeof quizSubtitleSizes;

/** The offered size nearest to a stored factor. */
export function subtitleSizeOf(factor: number): QuizSubtitleSize {
  let best: QuizSubtitleSize = 'orta';
  for (const k of Object.keys(quizSubtitleSizes) as QuizSubtitleSize[]) {
    if (Math.abs(quizSubtitleSizes[k] - factor) < Math.abs(quizSubtitleSizes[best] - factor)) best = k;
  }
  return best;
}

export interface VideoSozlamalariProps {
  doc: QuizDoc;
  band: boolean;
  /** Whether the video has narration (subtitles come from it). */
  diktor: boolean;
  saqla: (d: QuizDoc) => void;
}

export function VideoSozlamalari({ doc, band, diktor, saqla }: VideoSozlamalariProps): ReactElement {
  const s = doc.sozlama;
  const set = (patch: Partial<QuizSettings>) => saqla({ ...doc, sozlama: { ...s, ...patch } });
  const look = resolveQuizLook(doc);
  return (
    <>
      <div className="qz-maydonlar" data-video-sozlama="">
        <label className="maydon">
          <span>{uiText('qz.y.pauza', { soniya: s.soniya })}</span>
          <input type="range" min={quizLimits.soniyaMin} max={quizLimits.soniyaMax} step={1} value={s.soniya} disabled={band} onChange={(e) => set({ soniya: Number(e.target.value) })} data-pauza="" />
        </label>
        <TextSelect label={uiText('qz.y.taymer')} value={look.taymer as (typeof TAYMER_KORINISHLARI)[number]} choices={TAYMER_KORINISHLARI} nom={(c) => uiText(`qzg.taymer.${c}`)} disabled={band} onChange={(v) => set({ taymer: v })} data="taymer" />
        <TextSelect
          label={uiText('qzg.subtitrKattalik')}
          value={subtitleSizeOf(s.subtitrOlcham)}
          choices={Object.keys(quizSubtitleSizes) as QuizSubtitleSize[]}
          nom={(c) => uiText(`qz.y.subtitrOlcham.${c}`)}
          disabled={band || !s.subtitr || !diktor}
          onChange={(v) => set({ subtitrOlcham: quizSubtitleSizes[v] })}
          data="subtitr-olcham"
        />
      </div>
      <div className="qz-belgilar-qatori">
        <label className="qz-avto">
          <input type="checkbox" checked={s.subtitr && diktor} disabled={band || !diktor} onChange={(e) => set({ subtitr: e.target.checked })} data-subtitr="" />
          {uiText('qz.y.subtitrBelgi')}
        </label>
        <label className="qz-avto">
          <input type="checkbox" checked={s.musiqa} disabled={band} onChange={(e) => set({ musiqa: e.target.checked })} data-musiqa="" />
          {uiText('qz.y.musiqaBelgi')}
        </label>
      </div>
      {!diktor && <p className="izoh" data-subtitr-diktorsiz="">{uiText('qz.y.subtitrDiktorsiz')}</p>}
    </>
  );
}
