// Saving the work document while a screen edits it: 800 ms after the last change, the first value
// after loading left alone, a pending save flushed on request or when the screen goes, never over a
// document a newer program wrote.
import { useEffect, useRef } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import type { DocumentAccess } from '../kopruk/hujjatlar';
import type { ScriptWork } from './ish';
import { changeScriptWork, ownWorkChanges, scriptWorkDocument } from './yozuv';
import { changeBetween, type ConflictPath } from '../project/birlashtirish';
import { contentBase, draftDocumentName, putDraft, type DraftKind } from '../ui/qoralama';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';

/**
 * Saves the latest of a stream of values once they have been quiet for `delay` ms, one save at a time.
 * A value whose save failed waits for the next flush, unless a newer value replaced it.
 */
export class QuietSaver<T> {
  private pending: { value: T } | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<boolean> = Promise.resolve(true);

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

  /**
   * Saves a pending value now; resolves when every save asked so far has ended: true when the last
   * value is stored, false when its save failed (the failure went to `onError`).
   */
  flush(): Promise<boolean> {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const p = this.pending;
    this.pending = null;
    if (p) {
      this.chain = this.chain.then(
        () =>
          this.save(p.value).then(
            () => true,
            (e: unknown) => {
              this.pending ??= p;
              this.onError(e);
              return false;
            },
          ),
      );
    }
    return this.chain;
  }
}

/**
 * The script screen's drafts: the change from the draft's base laid onto the work as stored where it
 * still holds the base, field by field; a place changed since keeps the stored value.
 */
export const scriptDraftKind: DraftKind = {
  access: ({ papka }) => scriptWorkDocument(papka!) as DocumentAccess<unknown>,
  lay: (base, mine, stored, notLaid) => {
    if (stored === null) return mine;
    return changeBetween(base, mine)?.lay(stored, notLaid as ConflictPath[]) ?? stored;
  },
};

/** Writes a new project's work (its stored form and sources text) only when the project has none yet. */
export async function createScriptWork(papka: string, work: ScriptWork): Promise<void> {
  await changeScriptWork(papka, (now) => now ?? work);
}

/** What a screen that edits the work holds of its saving. */
export interface ScriptWorkSaving {
  /**
   * Saves a pending change now; resolves when every save asked so far has ended: false when the last
   * change could not be saved (the error went to the screen), and an action that needs it must not start.
   */
  flush(): Promise<boolean>;
  /**
   * Writes `work` now (a run's or a stage's result): only the fields it changed since the value this
   * screen last knew stored are laid onto the work as it is. The change is taken at the call.
   */
  save(work: ScriptWork): Promise<void>;
  /** `work` is stored already (another screen's run wrote it): shown, never saved again from here. */
  stored(work: ScriptWork): void;
}

/**
 * Saves the screen's work as it changes. `work` is null until loaded; the first value after that is
 * the loaded one and is not saved. With `yangiroq` nothing is ever written. Failures go to `onError`
 * as the command's sentence; the work stays in memory. Each save lays only the fields the screen
 * changed since the value it last knew stored onto the work as it is on disk, never its whole copy,
 * so a change written meanwhile by another view or page stays.
 */
export function useScriptWorkSave(papka: string, work: ScriptWork | null, yangiroq: boolean, onError: (message: string) => void): ScriptWorkSaving {
  const onErrorRef = useRef(onError);
  onErrorRef.current = onError;
  const saverRef = useRef<QuietSaver<ScriptWork> | null>(null);
  const loadedRef = useRef<ScriptWork | null>(null);
  // The value this screen last knew stored: the loaded one, then each one saved or reported stored.
  const baseRef = useRef<ScriptWork | null>(null);
  // The values already in the store that the screen shows: not saved again when they arrive.
  const knownRef = useRef<ScriptWork | null>(null);

  // The base moves on only once the change is stored: a failed save is laid again whole.
  const lay = (w: ScriptWork): Promise<void> => {
    const change = ownWorkChanges(baseRef.current, w);
    return changeScriptWork(papka, change).then(() => {
      baseRef.current = w;
    });
  };
  const layRef = useRef(lay);
  layRef.current = lay;

  useEffect(() => {
    const saver = new QuietSaver<ScriptWork>((w) => layRef.current(w), (e) => onErrorRef.current(errorText(e)));
    saverRef.current = saver;
    loadedRef.current = null;
    baseRef.current = null;
    knownRef.current = null;
    return () => {
      void saver.flush();
      saverRef.current = null;
    };
  }, [papka]);

  useEffect(() => {
    if (!work || yangiroq) return;
    if (loadedRef.current === null) {
      loadedRef.current = work;
      baseRef.current ??= work;
      return;
    }
    if (work !== loadedRef.current && work !== knownRef.current) saverRef.current?.change(work);
  }, [work, yangiroq]);

  // The work as the screen last rendered it: a page that goes puts it as a draft unless it is stored.
  const heldRef = useRef({ work, yangiroq });
  heldRef.current = { work, yangiroq };
  const putPending = () => {
    const { work: w, yangiroq: newer } = heldRef.current;
    if (w === null || newer || loadedRef.current === null || w === loadedRef.current || w === knownRef.current) return;
    putDraft({ tur: 'ssenariy', args: { papka }, nom: draftDocumentName(papka, 'ssenariy/ish.json'), asos: contentBase, base: baseRef.current ?? loadedRef.current, mine: w });
  };
  useCloseFlush(
    () => saverRef.current?.flush(),
    () => {
      putPending();
      void saverRef.current?.flush();
    },
  );

  return {
    flush: () => saverRef.current?.flush() ?? Promise.resolve(true),
    save: (w) => {
      knownRef.current = w;
      return lay(w);
    },
    stored: (w) => {
      knownRef.current = w;
      baseRef.current = w;
    },
  };
}
