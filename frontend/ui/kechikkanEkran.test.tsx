// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyScreen } from './kechikkanEkran';
import { $, mount, unmountAll } from './sinovYordami';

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

  it('tries a failed load again the next time', async () => {
    const yukla = vi.fn().mockRejectedValueOnce(new Error('tarmoq')).mockResolvedValue(Ekran);
    const E = lazyScreen<{ nom: string }>(yukla);
    await expect(E.oldindan()).rejects.toThrow('tarmoq');
    await expect(E.oldindan()).resolves.toBe(Ekran);
    expect(yukla).toHaveBeenCalledTimes(2);
  });
});
