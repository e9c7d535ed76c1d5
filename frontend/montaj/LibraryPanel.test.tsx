// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { $$, click, mount, must, unmountAll } from '../ui/sinovYordami';
import { LibraryPanel } from './LibraryPanel';

vi.mock('../kopruk/buyruqlar/asos', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/asos')>()), toMediaUrl: (yol: string) => `media:${yol}` }));

let chalindi: string[] = [];
beforeEach(() => {
  chalindi = [];
  vi.stubGlobal(
    'Audio',
    class {
      volume = 1;
      onended: (() => void) | null = null;
      constructor(public src: string) {}
      play() {
        chalindi.push(this.src);
        return Promise.resolve();
      }
      pause() {}
    },
  );
});
afterEach(() => {
  unmountAll();
  vi.unstubAllGlobals();
});

const pointer = (el: Element, tur: string, x: number, buttons: number) =>
  act(() => {
    el.dispatchEvent(new PointerEvent(tur, { bubbles: true, clientX: x, clientY: 10, buttons, button: 0, pointerId: 1 }));
  });

describe('the sound library', () => {
  it('offers the kinds and categories by name, plays on a click and not on a drag', () => {
    mount(<LibraryPanel papka="/k" qosh={() => undefined} tutqich={() => ({})} />);
    const tanlov = $$('[data-kutubxona-panel] select option').map((o) => o.textContent);
    expect(tanlov[0]).toBe('Hammasi');
    expect(tanlov[1]).toBe('Tovush effektlari');
    expect(tanlov).toContain('Whoosh');
    expect(tanlov.at(-1)).toBe('Musiqa');

    const tovush = must('[data-tovush="boom"]');
    pointer(tovush, 'pointerdown', 10, 1);
    pointer(tovush, 'pointermove', 40, 1);
    pointer(tovush, 'pointerup', 40, 0);
    click(tovush);
    expect(chalindi).toEqual([]);
    click(tovush);
    expect(chalindi).toHaveLength(1);
  });
});
