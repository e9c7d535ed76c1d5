// @vitest-environment happy-dom
import fc from 'fast-check';
import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { maxTypingQuietMs, typingQuietMs, useTypingSettled, type TypingSettled } from './useTypingSettled';
import { mount, must, typeKey, unmountAll } from './sinovYordami';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

/** The hook mounted under fake timers. */
function mountProbe(): TypingSettled {
  vi.useFakeTimers();
  let t: TypingSettled | null = null;
  function Probe() {
    t = useTypingSettled();
    return null;
  }
  mount(<Probe />);
  return t!;
}

describe("a text field's action", () => {
  it('runs at once after a quiet field, and after keys once the field has been quiet a moment', () => {
    const t = mountProbe();
    const ran: number[] = [];
    t.keyin(() => ran.push(1));
    expect(ran).toEqual([1]);

    // Keys still arriving after the click put the action off until the last one.
    t.onKeyDown();
    t.keyin(() => ran.push(2));
    vi.advanceTimersByTime(typingQuietMs - 50);
    t.onKeyDown();
    // Twice the gap between the two keys.
    vi.advanceTimersByTime(2 * (typingQuietMs - 50) - 1);
    expect(ran).toEqual([1]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([1, 2]);
  });
  it.each([
    ['keys 100 ms apart', 100, typingQuietMs],
    ['keys 400 ms apart, as a loaded machine hands them over', 400, 800],
    ['keys a second and a half apart', 1500, maxTypingQuietMs],
  ])('waits longer when the keys come further apart: %s', (_nom, oraliq, kutish) => {
    const t = mountProbe();
    for (let i = 0; i < 4; i += 1) {
      t.onKeyDown();
      vi.advanceTimersByTime(oraliq);
    }
    t.onKeyDown();
    const ran: number[] = [];
    t.keyin(() => ran.push(1));
    vi.advanceTimersByTime(kutish - 1);
    expect(ran).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([1]);
  });

  it('waits for quiet counted from when it is asked, however long the field was quiet before', async () => {
    const t = mountProbe();
    t.onKeyDown();
    vi.advanceTimersByTime(5000);
    let quiet = false;
    void t.jimlik().then(() => (quiet = true));
    // A key held back by a busy page lands meanwhile and puts it off.
    await vi.advanceTimersByTimeAsync(typingQuietMs - 10);
    t.onKeyDown();
    await vi.advanceTimersByTimeAsync(typingQuietMs - 1);
    expect(quiet).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(quiet).toBe(true);
  });
});

/** What a press of the form's button read, when, and what had been typed by then. */
interface Run {
  matn: string;
  yozilgan: string;
  vaqt: number;
}

/**
 * A form as the screens have it: the guard's keydown on the form around its field, and a save
 * button whose action reads the field's text and works until the test ends its work.
 */
function mountForm(runs: Run[], works: (() => void)[], typed: () => string): void {
  function Form() {
    const [matn, setMatn] = useState('');
    const t = useTypingSettled();
    const saqla = t.harakat('saqla', () => {
      runs.push({ matn, yozilgan: typed(), vaqt: performance.now() });
      return new Promise<void>((r) => works.push(r));
    });
    return (
      <div onKeyDown={t.onKeyDown}>
        <input data-maydon="" value={matn} onChange={(e) => setMatn(e.target.value)} />
        <button type="button" data-saqla="" onMouseDown={t.onMouseDown} onClick={() => saqla()} />
      </div>
    );
  }
  mount(<Form />);
}

const key = (harf: string) => typeKey(harf, must('[data-maydon]'));

const step = fc.oneof(
  fc.record({ tur: fc.constant('kalit' as const), harf: fc.constantFrom('a', 'b', 'C', ' '), oraliq: fc.integer({ min: 0, max: 700 }) }),
  fc.record({ tur: fc.constant('bosish' as const), oraliq: fc.integer({ min: 0, max: 700 }) }),
  fc.record({ tur: fc.constant('tugat' as const), oraliq: fc.integer({ min: 0, max: 700 }) }),
);

describe("a form's button with keys before the press, while it waits, while its action works and after", () => {
  it('runs once per press that finds it free, reads every key typed before it runs, never within the quiet of a key or of a press soon after one, and by the longest quiet', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 30 }), async (steps) => {
        vi.useFakeTimers();
        try {
          const runs: Run[] = [];
          const works: (() => void)[] = [];
          let typed = '';
          mountForm(runs, works, () => typed);
          act(() => (must('[data-maydon]') as HTMLInputElement).focus());
          // The model: free, waiting for quiet since a press, or working since a run.
          let holat = 'bosh' as 'bosh' | 'kutadi' | 'ishlaydi';
          let bosildi = 0;
          /** The last key before the press that started the wait. */
          let bosishdaKalit = Number.NEGATIVE_INFINITY;
          let oxirgiKalit = Number.NEGATIVE_INFINITY;
          let korildi = 0;
          const check = () => {
            const yangi = runs.slice(korildi);
            korildi = runs.length;
            if (yangi.length > 0) {
              // Only a press that found the button free runs, and it runs once.
              expect(holat).toBe('kutadi');
              expect(yangi.length).toBe(1);
              const r = yangi[0]!;
              expect(r.matn).toBe(r.yozilgan);
              expect(r.vaqt - oxirgiKalit).toBeGreaterThanOrEqual(typingQuietMs);
              // Keys shortly before the press may be queued behind it: the quiet counts from the press too.
              if (bosildi - bosishdaKalit < maxTypingQuietMs) expect(r.vaqt - bosildi).toBeGreaterThanOrEqual(typingQuietMs);
              holat = 'ishlaydi';
            }
            if (holat === 'kutadi') expect(performance.now() - Math.max(bosildi, oxirgiKalit)).toBeLessThan(maxTypingQuietMs);
          };
          for (const s of steps) {
            await act(() => vi.advanceTimersByTimeAsync(s.oraliq));
            check();
            if (s.tur === 'kalit') {
              typed += s.harf;
              oxirgiKalit = performance.now();
              key(s.harf);
            } else if (s.tur === 'bosish') {
              const tugma = must('[data-saqla]');
              act(() => {
                tugma.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
                tugma.dispatchEvent(new MouseEvent('click', { bubbles: true }));
              });
              if (holat === 'bosh') {
                holat = 'kutadi';
                bosildi = performance.now();
                bosishdaKalit = oxirgiKalit;
              }
            } else if (holat === 'ishlaydi') {
              works.shift()!();
              await act(() => vi.advanceTimersByTimeAsync(0));
              holat = 'bosh';
            }
            check();
            // The press kept the focus in the field, so the keys after it land there.
            expect(document.activeElement).toBe(must('[data-maydon]'));
          }
          await act(() => vi.advanceTimersByTimeAsync(maxTypingQuietMs));
          check();
          expect(holat).not.toBe('kutadi');
        } finally {
          unmountAll();
          vi.useRealTimers();
        }
      }),
      { numRuns: 150 },
    );
  });
});
