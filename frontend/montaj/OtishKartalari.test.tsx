// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { elementCatalogue, listTransitions } from '../render/katalog';
import { $$, mount, unmountAll } from '../ui/sinovYordami';
import { TransitionCards } from './OtishKartalari';

afterEach(unmountAll);

describe('the transition cards', () => {
  it('are grouped by category under their Uzbek names, the random card first, one card per kind', () => {
    mount(<TransitionCards tutqich={() => ({})} />);
    expect($$('[data-otish-toifa] h3').map((h) => h.textContent)).toEqual(['Yumshoq', 'Dinamik', 'Effektli']);
    const kartalar = $$('[data-otish-karta]').map((k) => k.dataset.otishKarta);
    expect(kartalar[0]).toBe('tasodifiy');
    expect(kartalar.slice(1).sort()).toEqual(listTransitions(elementCatalogue).map((o) => o.id).sort());
    for (const guruh of $$('[data-otish-toifa]')) {
      const toifa = guruh.dataset.otishToifa;
      const ids = [...guruh.querySelectorAll<HTMLElement>('[data-otish-karta]')].map((k) => k.dataset.otishKarta).filter((id) => id !== 'tasodifiy');
      expect(ids.every((id) => listTransitions(elementCatalogue).find((o) => o.id === id)?.toifa === toifa)).toBe(true);
    }
  });
});
