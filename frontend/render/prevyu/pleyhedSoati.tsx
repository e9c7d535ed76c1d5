// The playhead while it moves by itself: the player and the time readouts follow it frame by frame,
// everything else reads it when it needs it.
import { useSyncExternalStore, type ReactElement } from 'react';
import { formatDuration } from '../../project/nomlar';

export const playheadTickMs = 25;
export const playheadStallMs = 200;

/** The live playhead: read at any moment, or followed by the views that move with every frame. */
export class PlayheadClock {
  private ms = 0;
  private readonly izdoshlar = new Set<() => void>();

  get = (): number => this.ms;

  subscribe = (f: () => void): (() => void) => {
    this.izdoshlar.add(f);
    return () => {
      this.izdoshlar.delete(f);
    };
  };

  /** A frame asked of the player for the last tick is not drawn yet. */
  private kutilmoqda = false;
  /** A frame was drawn since the last tick: it shows in the display update about to be made. */
  private chizildi = false;
  private oxirgiTik = -Infinity;

  /**
   * Whether the moving playhead may tick at this display frame: about every 33 ms (30 fps), once
   * the frame asked for on the last tick is drawn and on screen. The views that follow the
   * playhead then change in a display update of their own, apart from the one that shows the
   * preview's frame: the desktop engine without compositing repaints everything between the
   * preview and the timeline when both change in one update. A frame not drawn within
   * `playheadStallMs` (pictures still loading) no longer holds the playhead back.
   */
  tikMumkin(hozir: number): boolean {
    if (this.chizildi) {
      this.chizildi = false;
      return false;
    }
    const otdi = hozir - this.oxirgiTik;
    if (otdi < playheadTickMs || (this.kutilmoqda && otdi < playheadStallMs)) return false;
    this.oxirgiTik = hozir;
    this.kutilmoqda = false;
    return true;
  }

  /** The player asked for the frame of this tick. */
  kadrSoraldi(): void {
    this.kutilmoqda = true;
  }

  /** The player drew a frame. */
  kadrChizildi(): void {
    if (!this.kutilmoqda) return;
    this.kutilmoqda = false;
    this.chizildi = true;
  }

  set(ms: number): void {
    if (ms === this.ms) return;
    this.ms = ms;
    for (const f of this.izdoshlar) f();
  }
}

/** The playhead as it moves, for a small view that shows it on every frame. */
export function useLivePlayhead(soat: PlayheadClock): number {
  return useSyncExternalStore(soat.subscribe, soat.get);
}

/** The playhead's time as text, redrawn on its own as it moves. */
export function PlayheadTime({ soat }: { soat: PlayheadClock }): ReactElement {
  return <>{formatDuration(useLivePlayhead(soat))}</>;
}
