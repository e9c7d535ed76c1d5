// Copying a text: the page's clipboard first, the program's clipboard command when the page may not write.
import { invokeNusxaYoz } from '../kopruk/buyruqlar/yadro';

export async function copyText(matn: string): Promise<void> {
  try {
    if (!navigator.clipboard) throw new Error('clipboard');
    await navigator.clipboard.writeText(matn);
  } catch {
    await invokeNusxaYoz(matn);
  }
}
