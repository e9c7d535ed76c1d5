// The writes of the drafts a page left: each kind of document with its versioned access and its merge,
// loaded only when a draft of that kind waits.
import type { DraftKind, DraftTur, LaidDraftKind } from '../ui/qoralama';

const kinds: Record<DraftTur, () => Promise<DraftKind | LaidDraftKind>> = {
  loyiha: () => import('../project/yozuv').then((m) => m.projectDraftKind),
  ssenariy: () => import('../ssenariy/saqlash').then((m) => m.scriptDraftKind),
  quiz: () => import('../formatlar/quiz/studioIsh').then((m) => m.quizDraftKind),
  olcham: () => import('../formatlar/olcham/studioIsh').then((m) => m.sizeDraftKind),
  seo: () => import('../nashr/seoQoralama').then((m) => m.seoDraftKind),
  prevyu: () => import('../nashr/prevyuQoralama').then((m) => m.thumbDraftKind),
  'ish-hujjat': () => import('../loyihaOchish/kartaQoralama').then((m) => m.workDocDraftKind),
};

/** The kind of a draft; null for one this program does not know. */
export function draftKind(tur: DraftTur): Promise<DraftKind | LaidDraftKind | null> {
  return Object.hasOwn(kinds, tur) ? kinds[tur]() : Promise.resolve(null);
}
