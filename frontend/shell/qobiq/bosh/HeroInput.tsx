// The hero's topic field: an ordinary text input whose own caret is transparent, with a drawn caret
// in its place. The drawn caret is rebuilt on every move or keystroke so its blink restarts lit.
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactElement, type RefObject } from 'react';
import { cutChars } from '../../../project/qiymat';

export interface HeroInputProps {
  /** Lets the owner reach the input element (to focus it). */
  kirish?: RefObject<HTMLInputElement | null>;
  value: string;
  disabled: boolean;
  /** Also the field's accessible label. */
  placeholder: string;
  maxLength: number;
  onChange: (matn: string) => void;
  onKeyDown?: () => void;
}

/** The caret's offset: the text's width up to the caret less the scroll, kept inside the field. */
export function caretOffset(matnEni: number, aylantirish: number, ichkiEn: number): number {
  return Math.min(Math.max(matnEni - aylantirish, 0), Math.max(ichkiEn - 3, 0));
}

function innerWidth(maydon: HTMLInputElement): number {
  const uslub = getComputedStyle(maydon);
  return maydon.clientWidth - (parseFloat(uslub.paddingLeft) || 0) - (parseFloat(uslub.paddingRight) || 0);
}

export function HeroInput({ kirish, value, disabled, placeholder, maxLength, onChange, onKeyDown }: HeroInputProps): ReactElement {
  const maydon = useRef<HTMLInputElement | null>(null);
  const olchov = useRef<HTMLSpanElement>(null);
  const [kursor, setKursor] = useState<number | null>(null);
  const [x, setX] = useState(0);

  const oqi = useCallback(() => {
    const el = maydon.current;
    if (!el || document.activeElement !== el || el.selectionStart === null || el.selectionStart !== el.selectionEnd) {
      setKursor(null);
      return;
    }
    setKursor(el.selectionStart);
  }, []);

  useEffect(() => {
    const yashir = () => setKursor(null);
    document.addEventListener('selectionchange', oqi);
    window.addEventListener('focus', oqi);
    window.addEventListener('blur', yashir);
    return () => {
      document.removeEventListener('selectionchange', oqi);
      window.removeEventListener('focus', oqi);
      window.removeEventListener('blur', yashir);
    };
  }, [oqi]);

  useLayoutEffect(() => {
    const el = maydon.current;
    if (kursor === null || !el || !olchov.current) return;
    setX(caretOffset(olchov.current.offsetWidth, el.scrollLeft, innerWidth(el)));
  }, [kursor, value]);

  return (
    <span className="hero-kiritish">
      <input
        ref={(el) => {
          maydon.current = el;
          if (kirish) kirish.current = el;
        }}
        type="text"
        value={value}
        disabled={disabled}
        placeholder={placeholder}
        aria-label={placeholder}
        maxLength={maxLength}
        onChange={(hodisa) => {
          onChange(cutChars(hodisa.target.value, maxLength));
          oqi();
        }}
        onKeyDown={onKeyDown}
        onFocus={oqi}
        onScroll={oqi}
        onKeyUp={oqi}
        onBlur={() => setKursor(null)}
      />
      <span className="hero-olchov" ref={olchov} aria-hidden="true">
        {kursor === null ? '' : value.slice(0, kursor)}
      </span>
      {kursor !== null && (
        <span
          key={`${kursor}:${value.length}`}
          className="hero-kursor"
          aria-hidden="true"
          style={{ transform: `translate(${x}px, -50%)` }}
        />
      )}
    </span>
  );
}
