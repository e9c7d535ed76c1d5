// The editing hold of a project: one holder per project folder across the program's pages and copies.
import { invokeCommand } from '../kopruk';

/** Who asks for the hold: a montage editor, or a run outside the editor that rewrites the timeline. */
export type TutishTuri = 'muharrir' | 'ish';

/**
 * The answer of montaj_tut and montaj_ber. `kalit` names the project ("<dev>-<ino>" of its folder).
 * Refused: `egasi` "oyna" is a holder in this program (with its `tur`), "nusxa" another copy (tur null).
 */
export type TutishJavobi =
  | { tutdi: true; kalit: string }
  | { tutdi: false; kalit: string; egasi: 'oyna' | 'nusxa'; tur: TutishTuri | null };

/** The event `montaj-tutish`: the hold of a project changed in this program (tutuvchi null: let go). */
export interface TutishOlayi {
  kalit: string;
  tutuvchi: string | null;
  tur: TutishTuri | null;
}

/** The event `montaj-ber-sorov`: an editor asks the holder `tutuvchi` to write what it has and let go. */
export interface BerSorovi {
  kalit: string;
  tutuvchi: string;
}

export const tutishOlayi = 'montaj-tutish';
export const berSoroviOlayi = 'montaj-ber-sorov';

/** Takes the hold of the project when it is free (idempotent for the id that holds it). */
export function invokeMontajTut(papka: string, tutuvchi: string, tur: TutishTuri): Promise<TutishJavobi> {
  return invokeCommand('montaj_tut', { papka, tutuvchi, tur });
}

/** Asks an editor of this program that holds the project to let go (it loses the hold after 5 s), then takes it. */
export function invokeMontajBer(papka: string, tutuvchi: string): Promise<TutishJavobi> {
  return invokeCommand('montaj_ber', { papka, tutuvchi });
}

/** Lets go of the hold when `tutuvchi` holds it; else does nothing. */
export function invokeMontajQoy(papka: string, tutuvchi: string): Promise<null> {
  return invokeCommand('montaj_qoy', { papka, tutuvchi });
}
