// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useInView } from './mediaPrevyu';
import { mount, must, unmountAll } from './sinovYordami';

/** Records each observer's options and lets the test report an intersection. */
function fakeObservers() {
  const made: { root: Element | Document | null | undefined; rootMargin: string | undefined; report: (seen: boolean) => void }[] = [];
  class Fake {
    constructor(
      private readonly cb: IntersectionObserverCallback,
      opts: IntersectionObserverInit = {},
    ) {
      made.push({ root: opts.root, rootMargin: opts.rootMargin, report: (seen) => this.cb([{ isIntersecting: seen } as IntersectionObserverEntry], this as unknown as IntersectionObserver) });
    }
    observe() {}
    disconnect() {}
  }
  vi.stubGlobal('IntersectionObserver', Fake);
  return made;
}

function Card() {
  const [ref, seen] = useInView<HTMLDivElement>();
  return <div ref={ref} data-card="" data-seen={String(seen)} />;
}

afterEach(() => {
  unmountAll();
  vi.unstubAllGlobals();
});

describe('loading cards as they come into view', () => {
  it('measures against the scrolling panel that clips the card, with the 200 px margin', () => {
    const made = fakeObservers();
    mount(
      <main data-panel="" style={{ overflowY: 'auto', height: '100px' }}>
        <section>
          <Card />
        </section>
      </main>,
    );
    expect(made).toHaveLength(1);
    expect(made[0].root).toBe(must('[data-panel]'));
    expect(made[0].rootMargin).toBe('200px');
    expect(must('[data-card]').dataset.seen).toBe('false');
    act(() => made[0].report(true));
    expect(must('[data-card]').dataset.seen).toBe('true');
  });

  it('measures against the viewport when no ancestor scrolls', () => {
    const made = fakeObservers();
    mount(
      <section style={{ overflowY: 'hidden' }}>
        <Card />
      </section>,
    );
    expect(made[0].root).toBeNull();
    act(() => made[0].report(false));
    expect(must('[data-card]').dataset.seen).toBe('false');
  });
});
