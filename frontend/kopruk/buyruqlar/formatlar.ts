// Quiz and size-comparison formats: their voice folders and cut-out pictures.
import { invokeCommand } from '../kopruk';
import { upload } from './asos';
import type { QuizVoiceFolder } from './turlar';

/** The voice folder `ovoz/<joy>` ("quiz" unless given); writes `matnlar.txt` there when `matn` is given. */
export function invokeQuizOvozPapka(papka: string, matn?: string | null, joy?: string | null): Promise<QuizVoiceFolder> {
  return invokeCommand('quiz_ovoz_papka', { papka, matn: matn ?? null, joy: joy ?? 'quiz' });
}

/** Shows the voice folder's `matnlar.txt` in the file manager. */
export function invokeQuizOvozKorsat(papka: string, joy?: string | null): Promise<null> {
  return invokeCommand('quiz_ovoz_korsat', { papka, joy: joy ?? 'quiz' });
}

/** Copies a recording into the voice folder under `nom`; answers the stored name. */
export function invokeQuizOvozQoy(papka: string, manba: string, nom: string, joy?: string | null): Promise<string> {
  return invokeCommand('quiz_ovoz_qoy', { papka, manba, nom, joy: joy ?? 'quiz' });
}

/** Stores a cut-out picture under the project's `olcham`; answers the written path. */
export function invokeOlchamRasmYoz(papka: string, nom: string, baytlar: Uint8Array | ArrayBuffer): Promise<string> {
  return upload('olcham_rasm_yoz', baytlar, { papka, nom });
}
