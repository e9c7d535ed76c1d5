// The interface mode and the tour-seen mark among the shared choices, and the first-run decision that
// chooses both on a start. Unreadable storage gives the defaults; a mode or mark not stored is
// decided again on the next start.
import { readStored } from '../../ui/xotira';
import { sharedChoiceKeys, storeSharedChoice } from '../umumiyTanlovlar';

export const uiModeKey = sharedChoiceKeys.rejim;
export const tourSeenKey = sharedChoiceKeys.tanishuv;

/** The interface modes in display order: a simpler side panel, or every section always shown. */
export const uiModes = ['oddiy', 'toliq'] as const;

export type UiMode = (typeof uiModes)[number];

export function parseUiMode(qiymat: unknown): UiMode | null {
  return uiModes.includes(qiymat as UiMode) ? (qiymat as UiMode) : null;
}

export function readSavedMode(): UiMode | null {
  return parseUiMode(readStored(uiModeKey));
}

export function saveMode(rejim: UiMode): void {
  storeSharedChoice('rejim', rejim);
}

/** Only the exact text "1" counts as seen. */
export function isTourSeen(): boolean {
  return readStored(tourSeenKey) === '1';
}

export function markTourSeen(): void {
  storeSharedChoice('tanishuv', '1');
}

export interface FirstRunFacts {
  korildi: boolean;
  rejim: UiMode | null;
  loyihaSoni: number;
}

export interface FirstRunAnswer {
  tanishuv: boolean;
  rejim: UiMode;
}

/**
 * The tour opens by itself only for a user with no recent projects who has not seen it; a stored
 * mode always wins, else a new user starts simple and a returning one complete.
 */
export function decideFirstRun({ korildi, rejim, loyihaSoni }: FirstRunFacts): FirstRunAnswer {
  const yangi = loyihaSoni === 0;
  return { tanishuv: yangi && !korildi, rejim: rejim ?? (yangi ? 'oddiy' : 'toliq') };
}

/**
 * How many recent projects a stored recent-projects document lists: entries of its `loyihalar`
 * with a non-empty `yol` (an already parsed list counts as it is).
 */
export function recentProjectCount(hujjat: unknown): number {
  if (Array.isArray(hujjat)) return hujjat.length;
  if (typeof hujjat !== 'object' || hujjat === null) return 0;
  const loyihalar = (hujjat as { loyihalar?: unknown }).loyihalar;
  if (!Array.isArray(loyihalar)) return 0;
  return loyihalar.filter((s) => typeof s === 'object' && s !== null && typeof s.yol === 'string' && s.yol !== '').length;
}
