import { describe, expect, it } from 'vitest';
import { emptyThumbDoc, thumbDocForSave, updateChosenVariant } from './muqova';
import { thumbDraftFits } from './prevyuQoralama';

const doc = (matn: string) => thumbDocForSave(updateChosenVariant(emptyThumbDoc('16:9'), { matn }));
const file = (matn: string) => JSON.stringify(doc(matn), null, 2);

describe('the thumbnail document a page left unwritten', () => {
  it.each([
    { nom: 'the file is still the one the draft is based on', stored: file('ESKI'), fits: true },
    { nom: 'no file yet, the draft based on the empty document', stored: null, base: thumbDocForSave(emptyThumbDoc('16:9')), fits: true },
    { nom: 'a broken file the screen read as the empty document', stored: '{buzuq', base: thumbDocForSave(emptyThumbDoc('16:9')), fits: true },
    { nom: 'the file holds the draft already (its write was sent as the page went)', stored: file('YANGI'), fits: true },
    { nom: 'the file was changed otherwise meanwhile', stored: file('BOSHQA'), fits: false },
    { nom: "a newer program's file", stored: JSON.stringify({ versiya: 99 }), fits: false },
  ])('$nom: written $fits', ({ stored, base = doc('ESKI'), fits }) => {
    expect(thumbDraftFits(stored, '16:9', base, doc('YANGI'))).toBe(fits);
  });
});
