// WebKitGTK hands a click to the page at once but keys one at a time, each once the page has handled
// the one before: a click right after typing can come before the field's last keys. An action of a
// text field therefore runs once the field has had no key for a moment, and its button keeps the
// focus in the field, so the keys still on their way land there. The moment grows with the pace the
// keys arrive at: on a loaded machine they come further apart. A button's action (`harakat`) is taken
// at the press: presses while it waits or works start nothing more, so a double click saves once.
import { useRef, type MouseEvent } from 'react';
import { useOnePress } from './useOnePress';

/** How long a field must have had no key before its action reads it, at the least and at the most. */
export const typingQuietMs = 250;
export const maxTypingQuietMs = 2000;

export interface TypingSettled {
  /** For the field's keydown, or for a form's around its fields (keydown bubbles up to it). */
  onKeyDown: () => void;
  /** For the action button's mousedown: the focus stays in the field. */
  onMouseDown: (e: MouseEvent) => void;
  /** Runs `ish` at once, or once the field has had no key for twice the last gaps between its keys (`typingQuietMs` at the least). */
  keyin: (ish: () => void) => void;
  /**
   * Resolves once the field has had no key for that moment counted from now: the keys that a busy page
   * held back, which WebKitGTK hands over one at a time once the page is free, land meanwhile.
   */
  jimlik: () => Promise<void>;
  /**
   * A button's action, given anew at each render under its key: the handler it answers runs it
   * once the field is quiet as the latest render gives it, so it reads the text the field's last keys
   * made; when a key came shortly before the press, the quiet is counted from the press too.
   * A press while the action under the same key waits, or works until the promise it answers
   * settles, does nothing.
   */
  harakat: <A extends unknown[]>(kalit: string, f: (...a: A) => unknown) => (...a: A) => void;
}

export function useTypingSettled(): TypingSettled {
  const oxirgi = useRef(Number.NEGATIVE_INFINITY);
  /** The last gaps between keys of one burst of typing. */
  const oraliqlar = useRef<number[]>([]);
  const amallar = useRef(new Map<string, unknown>());
  const bir = useOnePress();
  const quietMs = () => Math.min(maxTypingQuietMs, Math.max(typingQuietMs, 2 * Math.max(0, ...oraliqlar.current)));
  const keyinDan = (dan: number, ish: () => void) => {
    const kut = () => {
      const qoldi = Math.max(oxirgi.current, dan) + quietMs() - performance.now();
      if (qoldi > 0) setTimeout(kut, qoldi);
      else ish();
    };
    kut();
  };
  const keyin = (ish: () => void) => keyinDan(Number.NEGATIVE_INFINITY, ish);
  // Keys typed shortly before a button's press may still be on their way behind it (a busy page
  // handled the click first): its action's quiet is then counted from the press too.
  const bosilgach = (ish: () => void) => {
    const hozir = performance.now();
    keyinDan(hozir - oxirgi.current < maxTypingQuietMs ? hozir : Number.NEGATIVE_INFINITY, ish);
  };
  return {
    onKeyDown: () => {
      const hozir = performance.now();
      const oraliq = hozir - oxirgi.current;
      oraliqlar.current = oraliq < maxTypingQuietMs ? [...oraliqlar.current, oraliq].slice(-3) : [];
      oxirgi.current = hozir;
    },
    onMouseDown: (e) => e.preventDefault(),
    keyin,
    jimlik: () => new Promise((resolve) => keyinDan(performance.now(), resolve)),
    harakat: (kalit, f) => {
      amallar.current.set(kalit, f);
      const ishla = (...a: Parameters<typeof f>) =>
        new Promise<void>((tugadi, xato) =>
          bosilgach(() => {
            let natija: unknown;
            try {
              natija = (amallar.current.get(kalit) as typeof f)(...a);
            } finally {
              // The guard holds until the action's own work ends; its failure stays its own.
              Promise.resolve(natija).then(() => tugadi(), xato);
            }
          }),
        );
      return (...a) => void bir.once(() => ishla(...a), kalit);
    },
  };
}
