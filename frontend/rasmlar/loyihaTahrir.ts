// The image-queue dialog's edit callback for a project the calling screen holds.
import { errorText, invokeLoyihaSaqla } from '../kopruk/buyruqlar';
import type { ProjectDoc } from '../project';

/**
 * An edit callback: applies the edit to the project held in `ref`, shows the result and saves it.
 * An edit that changes nothing is neither shown nor saved; a failed save goes to `xato` as text.
 */
export function savingProjectEdit(
  papka: string,
  ref: { current: ProjectDoc | null },
  show: (l: ProjectDoc) => void,
  xato: (text: string) => void,
): (f: (l: ProjectDoc) => ProjectDoc) => void {
  return (f) => {
    const l = ref.current;
    if (l === null) return;
    const x = f(l);
    if (x === l) return;
    ref.current = x;
    show(x);
    void invokeLoyihaSaqla(papka, x).catch((e: unknown) => xato(errorText(e)));
  };
}
