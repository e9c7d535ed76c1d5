// Saving the work document while a screen edits it: 800 ms after the last change, the first value
// after loading left alone, a pending save flushed on request or when the screen goes, never over a
// document a newer program wrote.
import { useEffect, useRef } from 'react';
import { errorText, invokeSsenariyYoz } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { scriptWorkDoc, sourcesMarkdown, type ScriptWork } from './ish';
import { changeScriptWork, ownWorkChanges } from './yozuv';

/** Saves the latest of a stream of values once they have been quiet for `delay` ms, one save at a time. */
export class QuietSaver<T> {
  private pending: { value: T } | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<void> = Promise.resolve();

  constructor(
    private readonly save: (value: T) => Promise<void>,
    private readonly onError: (error: unknown) => void,
    private readonly delay = 800,
  ) {}

  change(value: T): void {
    this.pending = { value };
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.flush(), this.delay);
  }

  /** Saves a pending value now; resolves when every save asked so far has ended. */
  flush(): Promise<void> {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const p = this.pending;
    this.pending = null;
    if (p) this.chain = this.chain.then(() => this.save(p.value)).catch((e: unknown) => this.onError(e));
    return this.chain;
  }
}

/** The stored form and the sources text of a work, written to the project. */
export async function saveScriptWork(papka: string, work: ScriptWork): Promise<void> {
  const headings = { goyalar: uiText('ssenariy.goyalar'), reja: uiText('ssenariy.reja'), skript: uiText('ssenariy.skript'), manbalar: uiText('ssenariy.manbalar') };
  await invokeSsenariyYoz(papka, scriptWorkDoc(work), sourcesMarkdown(work, headings));
}

/**
 * Saves the screen's work as it changes. `work` is null until loaded; the first value after that is
 * the loaded one and is not saved. With `yangiroq` nothing is ever written. Failures go to `onError`
 * as the command's sentence; the work stays in memory. With `ustiga` each save lays only the fields
 * the screen changed since its last save onto the work as stored, not the screen's whole copy.
 */
export function useScriptWorkSave(
  papka: string,
  work: ScriptWork | null,
  yangiroq: boolean,
  onError: (message: string) => void,
  ustiga = false,
): { flush: () => Promise<void> } {
  const onErrorRef = useRef(onError);
  onErrorRef.current = onError;
  const saverRef = useRef<QuietSaver<ScriptWork> | null>(null);
  const loadedRef = useRef<ScriptWork | null>(null);

  useEffect(() => {
    // The value the store holds from this screen: the loaded one, then each one saved.
    let base: ScriptWork | null = null;
    const save = async (w: ScriptWork) => {
      if (!ustiga) return saveScriptWork(papka, w);
      const oldin = base ?? loadedRef.current;
      base = w;
      await changeScriptWork(papka, ownWorkChanges(oldin, w));
    };
    const saver = new QuietSaver<ScriptWork>(save, (e) => onErrorRef.current(errorText(e)));
    saverRef.current = saver;
    loadedRef.current = null;
    return () => {
      void saver.flush();
      saverRef.current = null;
    };
  }, [papka]);

  useEffect(() => {
    if (!work || yangiroq) return;
    if (loadedRef.current === null) {
      loadedRef.current = work;
      return;
    }
    if (work !== loadedRef.current) saverRef.current?.change(work);
  }, [work, yangiroq]);

  return { flush: () => saverRef.current?.flush() ?? Promise.resolve() };
}
