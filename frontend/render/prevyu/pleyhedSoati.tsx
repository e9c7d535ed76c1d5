// The playhead while it moves by itself: the player asks for a frame at about 30 fps, the time
// readouts and the timeline's line follow it, and everything else reads it when it needs it.
import { useSyncExternalStore, type ReactElement } from 'react';
import { formatDuration } from '../../project/nomlar';

/** About 30 fps: a 60 Hz display's every other frame, with room for its jitter. */
export const playheadTickMs = 25;

type Izdosh = () => void;

function qoshish(toplam: Set<Izdosh>, f: Izdosh): () => void {
  toplam.add(f);
  return () => {
    toplam.delete(f);
  };
}

/**
 * The live playhead. A still position (a seek, a stop) reaches the player and the views at once.
 * While it moves, the player is asked for a frame about every 33 ms, and the views follow about as
 * often but never in the display update that shows a frame the player has just drawn: the desktop
 * engine without compositing repaints everything between the preview and the timeline when both
 * change in one update, so the line moves in an update of its own.
 */
export class PlayheadClock {
  private ms = 0;
  private korinadi = 0;
  private oxirgiKadr = -Infinity;
  private oxirgiKorinish = -Infinity;
  private chizildi = false;
  private readonly korinishlar = new Set<Izdosh>();
  private readonly kadrlar = new Set<Izdosh>();

  /** The playhead now. */
  get = (): number => this.ms;

  /** The playhead as the views show it. */
  korinish = (): number => this.korinadi;

  /** Follows what the views show. */
  subscribe = (f: Izdosh): (() => void) => qoshish(this.korinishlar, f);

  /** Follows the times the player is to draw. */
  subscribeKadr = (f: Izdosh): (() => void) => qoshish(this.kadrlar, f);

  set(ms: number): void {
    const ozgardi = ms !== this.ms || ms !== this.korinadi;
    this.ms = ms;
    this.korinadi = ms;
    if (!ozgardi) return;
    for (const f of this.kadrlar) f();
    for (const f of this.korinishlar) f();
  }

  /** The moving playhead at a display frame of time `hozir`. */
  yur(ms: number, hozir: number): void {
    this.ms = ms;
    if (hozir - this.oxirgiKadr >= playheadTickMs) {
      this.oxirgiKadr = hozir;
      for (const f of this.kadrlar) f();
    }
    if (this.chizildi) {
      this.chizildi = false;
      return;
    }
    if (hozir - this.oxirgiKorinish < playheadTickMs) return;
    this.oxirgiKorinish = hozir;
    this.korinadi = ms;
    for (const f of this.korinishlar) f();
  }

  /** The player drew a frame: it shows in the next display update. */
  kadrChizildi(): void {
    this.chizildi = true;
  }
}

/** The playhead as the views show it, for a small view that follows it on its own. */
export function useLivePlayhead(soat: PlayheadClock): number {
  return useSyncExternalStore(soat.subscribe, soat.korinish);
}

/** The playhead's time as text, redrawn on its own as it moves. */
export function PlayheadTime({ soat }: { soat: PlayheadClock }): ReactElement {
  return <>{formatDuration(useLivePlayhead(soat))}</>;
}
