// A text field that takes no more than its document keeps: the limit counts characters as the
// document's reader does. An edit that does not fit keeps what the field holds and as much of the
// insert as fits at the caret, so an emoji is never split and the field's last letters never dropped.
import { useRef, useState, type ChangeEvent, type CompositionEvent, type InputHTMLAttributes, type ReactElement, type Ref, type TextareaHTMLAttributes } from 'react';
import { cutChars, fitEdit } from './charLimit';

type Limited<A> = Omit<A, 'value' | 'maxLength' | 'onChange'> & {
  value: string;
  /** The stored limit in characters (Infinity: none). */
  limit: number;
  onText: (matn: string) => void;
};

type TextElement = HTMLInputElement | HTMLTextAreaElement;

/** The value and handlers that hold a field to its limit. */
function useLimited(value: string, limit: number, onText: (matn: string) => void) {
  // While an input method composes, a text over the limit is only shown; its end fits it as one insert.
  const [composed, setComposed] = useState<string | null>(null);
  const beforeComposing = useRef<string | null>(null);
  const take = (el: TextElement, old: string) => {
    setComposed(null);
    const fitted = fitEdit(old, el.value, el.selectionEnd ?? el.value.length, limit);
    if (fitted.text !== el.value) {
      el.value = fitted.text;
      el.setSelectionRange(fitted.start, fitted.end);
    }
    if (fitted.text !== value) onText(fitted.text);
  };
  return {
    value: composed ?? value,
    onChange: (e: ChangeEvent<TextElement>) => {
      const el = e.currentTarget;
      if (beforeComposing.current !== null && cutChars(el.value, limit) !== el.value) setComposed(el.value);
      else take(el, value);
    },
    onCompositionStart: () => {
      beforeComposing.current = value;
    },
    onCompositionEnd: (e: CompositionEvent<TextElement>) => {
      const old = beforeComposing.current ?? value;
      beforeComposing.current = null;
      take(e.currentTarget, old);
    },
  };
}

export function LimitedInput({ value, limit, onText, ...rest }: Limited<InputHTMLAttributes<HTMLInputElement>> & { ref?: Ref<HTMLInputElement> }): ReactElement {
  return <input {...rest} {...useLimited(value, limit, onText)} />;
}

export function LimitedTextarea({ value, limit, onText, ...rest }: Limited<TextareaHTMLAttributes<HTMLTextAreaElement>>): ReactElement {
  return <textarea {...rest} {...useLimited(value, limit, onText)} />;
}
