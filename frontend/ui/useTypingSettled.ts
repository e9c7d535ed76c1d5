// WebKitGTK hands a click to the page at once but keys one at a time, each once the page has handled
// the one before: a click right after typing can come before the field's last keys. An action of a
// text field therefore runs once the field has had no key for a moment, and its button keeps the
// focus in the field, so the keys still on their way land there.
import { useRef, type MouseEvent } from 'react';

/** How long a field must have had no key before its action reads it. */
export const typingQuietMs = 250;

export interface TypingSettled {
  /** For the field's keydown. */
  onKeyDown: () => void;
  /** For the action button's mousedown: the focus stays in the field. */
  onMouseDown: (e: MouseEvent) => void;
  /** Runs `ish` at once, or once the field has had no key for `typingQuietMs`. */
  keyin: (ish: () => void) => void;
}

export function useTypingSettled(): TypingSettled {
  const oxirgi = useRef(Number.NEGATIVE_INFINITY);
  return {
    onKeyDown: () => {
      oxirgi.current = performance.now();
    },
    onMouseDown: (e) => e.preventDefault(),
    keyin: (ish) => {
      const kut = () => {
        const qoldi = oxirgi.current + typingQuietMs - performance.now();
        if (qoldi > 0) setTimeout(kut, qoldi);
        else ish();
      };
      kut();
    },
  };
}
