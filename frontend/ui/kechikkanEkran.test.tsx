// @vitest-environment happy-dom
import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyScreen } from './kechikkanEkran';
import { $, click, mount, unmountAll } from './sinovYordami';

function Ekran({ nom }: { nom: string }) {
  return <p data-ekran={nom}>{nom}</p>;
}

afterEach(() => unmountAll());

describe('lazyScreen', () => {
  it('loads the code once, whether a load ahead or the first render asks first, and shows the screen with its props', async () => {
    const yukla = vi.fn(async () => Ekran);
    const E = lazyScreen(yukla);
    const oldindan = E.oldindan();
    mount(<E nom="montaj" />);
    await act(async () => {
      await oldindan;
    });
    expect($('[data-ekran="montaj"]')?.textContent).toBe('montaj');
    mount(<E nom="ikkinchi" />);
    await act(async () => {});
    expect($('[data-ekran="ikkinchi"]')).not.toBeNull();
    expect(yukla).toHaveBeenCalledTimes(1);
  });

  it('a screen loaded ahead shows in the render that mounts it; one mounted while loading keeps its state when the load ends', async () => {
    let tugat: (e: typeof Sanoq) => void = () => {};
    const E = lazyScreen<{ nom: string }>(() => new Promise((r) => (tugat = r)));
    function Sanoq({ nom }: { nom: string }) {
      const [n, setN] = useState(0);
      return (
        <button type="button" data-ekran={nom} onClick={() => setN(n + 1)}>
          {n}
        </button>
      );
    }
    const birinchi = mount(<E nom="oldin" />);
    expect($('[data-ekran="oldin"]')).toBeNull();
    await act(async () => tugat(Sanoq));
    click('[data-ekran="oldin"]');
    act(() => birinchi.render(<E nom="oldin" />));
    expect($('[data-ekran="oldin"]')?.textContent).toBe('1');

    mount(<E nom="keyin" />); // no act: the first render already holds the screen
    expect($('[data-ekran="keyin"]')).not.toBeNull();
    expect($('[data-ekran="oldin"]')?.textContent).toBe('1');
  });

  it('tries a failed load again the next time', async () => {
    const yukla = vi.fn().mockRejectedValueOnce(new Error('tarmoq')).mockResolvedValue(Ekran);
    const E = lazyScreen<{ nom: string }>(yukla);
    await expect(E.oldindan()).rejects.toThrow('tarmoq');
    await expect(E.oldindan()).resolves.toBe(Ekran);
    expect(yukla).toHaveBeenCalledTimes(2);
  });
});

describe('loadAfterFirstPaint', () => {
  it('loads the screens named to load ahead only after the first frame is drawn', async () => {
    vi.useFakeTimers();
    vi.resetModules();
    const kadrlar: FrameRequestCallback[] = [];
    vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => kadrlar.push(f));
    const drawFrame = () => {
      for (const f of kadrlar.splice(0)) f(performance.now());
    };
    try {
      const kadr = await import('../kopruk/birinchiKadr');
      const { loadAfterFirstPaint } = await import('./kechikkanEkran');
      const oldindan = vi.fn(async () => null);
      loadAfterFirstPaint([{ oldindan }]); // as a module does while it loads
      kadr.holdUntilFirstFrame();
      drawFrame();
      await vi.advanceTimersByTimeAsync(0);
      expect(oldindan).not.toHaveBeenCalled();

      kadr.firstFrameRendered();
      drawFrame();
      drawFrame();
      await vi.advanceTimersByTimeAsync(0);
      expect(oldindan).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
      vi.unstubAllGlobals();
    }
  });
});
