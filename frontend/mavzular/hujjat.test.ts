// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { gallerySeed } from './hujjat';

describe('the topics gallery seed', () => {
  afterEach(() => {
    vi.restoreAllMocks();
    localStorage.clear();
  });

  it('is made once and kept for the user', () => {
    const birinchi = gallerySeed();
    expect(birinchi).toMatch(/^[0-9a-z]{10}$/);
    expect(gallerySeed()).toBe(birinchi);
  });

  it('is still given when storage refuses reads and writes', () => {
    vi.spyOn(localStorage, 'getItem').mockImplementation(() => {
      throw new DOMException('refused', 'SecurityError');
    });
    vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(gallerySeed()).toMatch(/^[0-9a-z]{10}$/);
  });
});
