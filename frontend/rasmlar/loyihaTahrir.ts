// The image-queue dialog's edit callback for a project the calling screen holds.
import { errorText } from '../kopruk/buyruqlar';
import type { ProjectDoc } from '../project';
import { changeProject } from '../project/yozuv';

/**
 * An edit callback: applies the edit to the project held in `ref` and shows the result at once, then
 * lays the same edit onto the stored project as it is (a job that wrote it meanwhile keeps its work)
 * and shows what was written. An edit that changes nothing is neither shown nor saved; a failed save
 * goes to `xato` as text.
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
    void changeProject(papka, f).then(
      (r) => {
        if (ref.current !== x) return;
        ref.current = r.loyiha;
        show(r.loyiha);
      },
      (e: unknown) => xato(errorText(e)),
    );
  };
}
