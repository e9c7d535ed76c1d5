// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { click, mount, must, unmountAll } from '../../ui/sinovYordami';
import { ObjectRow } from './ObjectRow';
import type { SizeObject } from './turlar';
import { typingQuietMs } from '../../ui/useTypingSettled';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const object: SizeObject = { id: 'o1', nom: 'Fil', olcham: 3, olchov: 'boy', izoh: '', rasm: '', manba: 'aniq', tasdiq: false };

/** The row under a studio that keeps the object and hears «Qayta» with the object it holds then. */
function Studio({ qayta }: { qayta: (o: SizeObject) => void }): ReactElement {
  const [o, setO] = useState(object);
  return (
    <ObjectRow n={1} obyekt={o} til="uz" oraliq={null} muammolar={[]} band={false} ozgar={(f) => setO((x) => ({ ...x, ...f }))} ochir={() => {}} qayta={() => qayta(o)} />
  );
}

/** A key as the field gets it: the keydown, then the field's new text. */
function key(selector: string, matn: string): void {
  const maydon = must(selector) as HTMLInputElement | HTMLTextAreaElement;
  const proto = maydon instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  act(() => {
    maydon.dispatchEvent(new KeyboardEvent('keydown', { key: matn.at(-1), bubbles: true }));
    Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(maydon, matn);
    maydon.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe("a size object's «Qayta» with keys still arriving in its fields", () => {
  it.each([
    ['the name', '[data-nom]', 'nom', 'Afrika fili'],
    ['the note', '[data-izoh]', 'izoh', 'Eng katta quruqlik hayvoni'],
    ['the picture prompt', '[data-rasm]', 'rasm', 'an elephant on grass'],
  ] as const)('asks the AI with %s its last keys made', (_nom, selector, maydon, matn) => {
    vi.useFakeTimers();
    const qayta = vi.fn();
    mount(<Studio qayta={qayta} />);
    key(selector, matn.slice(0, -2));
    click('[data-ai-qayta]');
    act(() => vi.advanceTimersByTime(100));
    key(selector, matn.slice(0, -1));
    act(() => vi.advanceTimersByTime(100));
    key(selector, matn);
    act(() => vi.advanceTimersByTime(typingQuietMs - 1));
    expect(qayta).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(qayta).toHaveBeenCalledTimes(1);
    expect(qayta.mock.calls[0][0][maydon]).toBe(matn);
  });
});
