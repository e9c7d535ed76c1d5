// What the parts of the script screen share: what was loaded beside the work, the run in progress
// and the way a stage is asked.
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import type { ReactElement } from 'react';
import type { ChannelProfile, RecurringCharacter, VideoTemplate } from '../kutubxona';
import type { ScriptWork } from './ish';
import type { Stage } from './promptlar';

export interface ScreenContext {
  kalitlar: KeyPresence | null;
  sozlama: AiSettings | null;
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  personajlar: RecurringCharacter[];
  /** The channel's covered topics, for the prompts that must not repeat them. */
  tarix: string[];
}

export interface RunControl {
  band: boolean;
  jarayon: string | null;
  start: (body: (stage: (s: Stage, n: number) => void, toxtadimi: () => boolean) => Promise<void>) => Promise<void>;
  stop: () => void;
}

/** How one stage is asked: the gallery's prompt overrides, no cache, or the retry of the stored reply. */
export interface StageAsk {
  goyaSorovi?: (work: ScriptWork) => string;
  ozMavzuSorovi?: () => string;
  yangidan?: boolean;
  tuzat?: boolean;
}

export interface StageRunner {
  /** Asks one stage (a retry of the stored unusable reply with `tuzat`). */
  stage: (stage: Stage, o?: StageAsk) => void;
  /** The copy-and-paste mode: no service is set. */
  qolda: boolean;
  band: boolean;
}

/** Draws a stage's button with its request note beside it. */
export type StageButton = (stage: Stage, label: string, disabled?: boolean, attr?: string, o?: StageAsk) => ReactElement;
