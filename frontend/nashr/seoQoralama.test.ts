import { describe, expect, it } from 'vitest';
import { emptySeoDoc, seoDoc } from './seoHujjat';
import { seoDraftFits } from './seoQoralama';

const doc = (bosh: string) => ({ ...emptySeoDoc(), bosh });
const draft = (bosh: string) => ({ json: seoDoc(doc(bosh)), txt: bosh });
const file = (bosh: string) => JSON.stringify(seoDoc(doc(bosh)), null, 2);

describe('the SEO texts a page left unwritten', () => {
  it.each([
    { nom: 'the file is still the one the draft is based on', stored: file('eski'), fits: true },
    { nom: 'no file yet, the draft based on none', stored: null, base: '', fits: true },
    { nom: 'the file holds the draft already (its write was sent as the page went)', stored: file('yangi'), fits: true },
    { nom: 'the file was changed otherwise meanwhile', stored: file('boshqa'), fits: false },
    { nom: "a newer program's file", stored: JSON.stringify({ versiya: 99 }), fits: false },
  ])('$nom: written $fits', ({ stored, base = 'eski', fits }) => {
    expect(seoDraftFits(stored, draft(base), draft('yangi'))).toBe(fits);
  });
});
