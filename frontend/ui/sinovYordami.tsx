// What the shell's component tests share: mount a tree into the document, click, type, and
// find elements by their data attributes. Used only by *.test.tsx files under a DOM environment.
import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { vi } from 'vitest';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const mounted: Root[] = [];

export function mount(tree: ReactElement): Root {
  const joy = document.createElement('div');
  document.body.append(joy);
  const root = createRoot(joy);
  act(() => root.render(tree));
  mounted.push(root);
  return root;
}

/** Unmounts everything `mount` made and empties the document body. */
export function unmountAll(): void {
  for (const root of mounted.splice(0)) act(() => root.unmount());
  document.body.innerHTML = '';
}

export function $(selector: string): HTMLElement | null {
  return document.querySelector<HTMLElement>(selector);
}

export function $$(selector: string): HTMLElement[] {
  return [...document.querySelectorAll<HTMLElement>(selector)];
}

/** The element, failing the test with its selector when it is missing. */
export function must(selector: string): HTMLElement {
  const el = $(selector);
  if (!el) throw new Error(`${selector} topilmadi`);
  return el;
}

export function click(target: string | Element): void {
  const el = typeof target === 'string' ? must(target) : target;
  act(() => {
    el.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    el.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
}

export function press(key: string, target: EventTarget = window): void {
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  });
}

/** Types into a React-controlled input the way a user's edit arrives: a new value and an input event. */
export function typeInto(input: HTMLInputElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/**
 * One key as the engine types it into `el` (the focused field unless given): its keydown, then its
 * character at the caret and the input event. With no field to take it, or a disabled one, it goes nowhere.
 */
export function typeKey(harf: string, el: Element | null = document.activeElement): void {
  if (!(el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) || el.disabled) return;
  const proto = el instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
  const setter = Object.getOwnPropertyDescriptor(proto, 'value')!.set!;
  const caret = el.selectionStart !== null;
  const [a, b] = [el.selectionStart ?? el.value.length, el.selectionEnd ?? el.value.length];
  act(() => {
    el.dispatchEvent(new KeyboardEvent('keydown', { key: harf, bubbles: true }));
    setter.call(el, el.value.slice(0, a) + harf + el.value.slice(b));
    if (caret) el.setSelectionRange(a + harf.length, a + harf.length);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** Lets pending promise callbacks and the renders they cause settle. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  });
}

export function text(selector: string): string {
  return must(selector).textContent ?? '';
}

/** The page has no drawing surface here: a 2D context that draws nothing and measures 8 px a letter. */
export function stubCanvas(): void {
  const holat: Record<PropertyKey, unknown> = { measureText: (t: string) => ({ width: t.length * 8 }) };
  const ctx = new Proxy(holat, {
    get: (o, k) => (k in o ? o[k] : () => undefined),
    set: (o, k, v) => ((o[k] = v), true),
  });
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(ctx as unknown as CanvasRenderingContext2D);
}
