// The export file sink: an MP4 is written chunk by chunk into a working file that takes its final
// name when closed.
import { invokeCommand } from '../kopruk';
import { upload } from './asos';
import type { ExportClosed } from './turlar';

/** Starts writing the export target (".mp4"). */
export function invokeEksportOch(yol: string): Promise<null> {
  return invokeCommand('eksport_och', { yol });
}

/** Writes one chunk at its file offset; the offset travels as plain decimal text. */
export function invokeEksportYoz(pozitsiya: number, baytlar: Uint8Array | ArrayBuffer): Promise<null> {
  return upload('eksport_yoz', baytlar, { pozitsiya: String(pozitsiya) });
}

/** Closes the export and gives the file its final name. */
export function invokeEksportYop(): Promise<ExportClosed> {
  return invokeCommand('eksport_yop');
}

/** Ends the open export and deletes its unfinished file. */
export function invokeEksportBekor(): Promise<null> {
  return invokeCommand('eksport_bekor');
}

/** Shows an exported video in the file manager (screens use `showFileInExplorer`). */
export function invokeEksportKorsat(yol: string): Promise<null> {
  return invokeCommand('eksport_korsat', { yol });
}

/** Lets the user choose where to save the video; null when cancelled. */
export function invokeEksportJoyTanla(sarlavha: string, papka: string, nom: string): Promise<string | null> {
  return invokeCommand('eksport_joy_tanla', { sarlavha, papka, nom });
}

/** The first free "<nom>.mp4" or "<nom> (n).mp4" in the folder. */
export function invokeEksportNom(papka: string, nom: string): Promise<string> {
  return invokeCommand('eksport_nom', { papka, nom });
}

/** Free bytes on the volume that holds the path, or null when they cannot be measured. */
export function invokeEksportDisk(yol: string): Promise<number | null> {
  return invokeCommand('eksport_disk', { yol });
}
