// A run outside the montage editor that rewrites the timeline holds the project's editing hold for its
// whole length, and does not start while an editor (or another run, or another copy of the program)
// holds it.
import { isDesktopShell } from '../../kopruk/buyruqlar/asos';
import { invokeMontajQoy, invokeMontajTut } from '../../kopruk/buyruqlar/tutish';
import { uiText } from '../../matnlar';

/** The run did not start: the project is held elsewhere. Its message is the line the screen shows. */
export class ProjectHeldError extends Error {
  constructor() {
    super(uiText('montaj.tutishBand'));
    this.name = 'ProjectHeldError';
  }
}

/** A holder id of the host's format: 8..64 of [A-Za-z0-9_-]. */
export function newHolderId(): string {
  return `ish-${crypto.randomUUID()}`;
}

/**
 * Runs `run` while holding the project of `papka` as a run ("ish"), letting go however it ends.
 * Refused with ProjectHeldError when another holds it. Outside the program's window (no host) it
 * just runs.
 */
export async function withProjectHold<T>(papka: string, run: () => Promise<T>): Promise<T> {
  if (!isDesktopShell()) return run();
  const tutuvchi = newHolderId();
  const javob = await invokeMontajTut(papka, tutuvchi, 'ish');
  if (!javob.tutdi) throw new ProjectHeldError();
  try {
    return await run();
  } finally {
    await invokeMontajQoy(papka, tutuvchi).catch(() => {});
  }
}
