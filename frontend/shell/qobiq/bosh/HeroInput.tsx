// The hero's topic field: an ordinary text input whose own caret is transparent, with a drawn caret
// in its place. A key costs what it costs a plain input: the caret is drawn outside React once per
// frame, and only that frame reads the layout. Its blink restarts lit on every move or keystroke by
// rewinding its animation: one element serves while it shows, as a new element on every key made
// WebKitGTK repaint the whole content area, four times a plain input's work per key.
import { useEffect, useRef, type ReactElement, type RefObject } from 'react';
import { LimitedInput } from '../../../ui/LimitedText';

export interface HeroInputProps {
  /** Lets the owner reach the input element (to focus it). */
  kirish?: RefObject<HTMLInputElement | null>;
  value: string;
  disabled: boolean;
  /** Also the field's accessible label. */
  placeholder: string;
  /** The most characters it keeps (an emoji is one). */
  limit: number;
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

/** Where the caret stands: the selection start of the focused field with an empty selection, else none. */
function caretIndex(el: HTMLInputElement, oynadami: boolean): number | null {
  if (!oynadami || document.activeElement !== el || el.selectionStart === null || el.selectionStart !== el.selectionEnd) return null;
  return el.selectionStart;
}

/**
 * Draws the caret of `maydon` into `joy`, measuring with `olchov`. `plan` asks for a drawing in the
 * next frame (several asks in one frame draw once); `yopilsin` (the window left) hides it until the
 * window is back.
 */
class DrawnCaret {
  private kadr: number | null = null;
  private oxirgi: { joy: number; uzunlik: number } | null = null;
  oynadami = true;

  constructor(
    private readonly maydon: () => HTMLInputElement | null,
    private readonly olchov: () => HTMLSpanElement | null,
    private readonly joy: () => HTMLSpanElement | null,
  ) {}

  plan = (): void => {
    if (this.kadr === null) this.kadr = requestAnimationFrame(this.chiz);
  };

  /** Hides the caret at once: a blur must not leave it lit for a frame. */
  yashir = (): void => {
    this.oxirgi = null;
    this.joy()?.replaceChildren();
  };

  toxta(): void {
    if (this.kadr !== null) cancelAnimationFrame(this.kadr);
    this.kadr = null;
  }

  private chiz = (): void => {
    this.kadr = null;
    const el = this.maydon();
    const olchov = this.olchov();
    const joy = this.joy();
    if (!el || !olchov || !joy) return;
    const i = caretIndex(el, this.oynadami);
    if (i === null) {
      this.yashir();
      return;
    }
    olchov.textContent = el.value.slice(0, i);
    const x = caretOffset(olchov.offsetWidth, el.scrollLeft, innerWidth(el));
    let kursor = joy.firstElementChild as HTMLSpanElement | null;
    if (!kursor) {
      kursor = document.createElement('span');
      kursor.className = 'hero-kursor';
      joy.replaceChildren(kursor);
    } else if (this.oxirgi?.joy !== i || this.oxirgi.uzunlik !== el.value.length) {
      for (const a of kursor.getAnimations?.() ?? []) a.currentTime = 0;
    }
    this.oxirgi = { joy: i, uzunlik: el.value.length };
    kursor.style.transform = `translate(${x}px, -50%)`;
  };
}

export function HeroInput({ kirish, value, disabled, placeholder, limit, onChange, onKeyDown }: HeroInputProps): ReactElement {
  const maydon = useRef<HTMLInputElement | null>(null);
  const olchov = useRef<HTMLSpanElement>(null);
  const joy = useRef<HTMLSpanElement>(null);
  const kursor = useRef<DrawnCaret | null>(null);
  kursor.current ??= new DrawnCaret(
    () => maydon.current,
    () => olchov.current,
    () => joy.current,
  );
  const k = kursor.current;

  useEffect(() => {
    const qaytdi = () => {
      k.oynadami = true;
      k.plan();
    };
    const ketdi = () => {
      k.oynadami = false;
      k.yashir();
    };
    // A font that loads after the text was typed widens it under a caret drawn in the fallback's width.
    const shriftlar = document.fonts as FontFaceSet | undefined;
    document.addEventListener('selectionchange', k.plan);
    shriftlar?.addEventListener('loadingdone', k.plan);
    window.addEventListener('focus', qaytdi);
    window.addEventListener('blur', ketdi);
    return () => {
      document.removeEventListener('selectionchange', k.plan);
      shriftlar?.removeEventListener('loadingdone', k.plan);
      window.removeEventListener('focus', qaytdi);
      window.removeEventListener('blur', ketdi);
      k.toxta();
    };
  }, [k]);

  // A text set from outside (a pushed topic) moves the caret too.
  useEffect(k.plan, [k, value]);

  return (
    <span className="hero-kiritish">
      <LimitedInput
        ref={(el: HTMLInputElement | null) => {
          maydon.current = el;
          if (kirish) kirish.current = el;
        }}
        type="text"
        value={value}
        disabled={disabled}
        placeholder={placeholder}
        aria-label={placeholder}
        limit={limit}
        onText={(matn) => {
          onChange(matn);
          k.plan();
        }}
        onKeyDown={onKeyDown}
        onFocus={k.plan}
        onScroll={k.plan}
        onKeyUp={k.plan}
        onBlur={k.yashir}
      />
      <span className="hero-olchov" ref={olchov} aria-hidden="true" />
      <span ref={joy} aria-hidden="true" />
    </span>
  );
}
