import { describe, expect, it } from 'vitest';
import { unsavedAiSettings } from './sozlamaYozuv';
import { defaultAiSettings } from './sozlamaModeli';

const s = (o: Partial<typeof defaultAiSettings> = {}) => ({ ...defaultAiSettings, ...o });

describe('the AI settings typed and not saved when the page went, given back to the form', () => {
  it.each([
    { nom: 'a typed model comes back over the settings as stored, a field another page saved stays', base: s(), mine: s({ claude: 'c-2' }), stored: s({ gemini: 'g-2' }), out: s({ claude: 'c-2', gemini: 'g-2' }) },
    { nom: 'a field another page saved otherwise keeps the saved value', base: s(), mine: s({ claude: 'c-2', gemini: 'g-2' }), stored: s({ claude: 'c-3' }), out: s({ claude: 'c-3', gemini: 'g-2' }) },
    { nom: 'nothing comes back when every typed field was saved otherwise', base: s(), mine: s({ claude: 'c-2' }), stored: s({ claude: 'c-3' }), out: null },
    { nom: 'an address a save would not take comes back for the user to mend', base: s(), mine: s({ boshqaUrl: 'bu emas' }), stored: s(), out: s({ boshqaUrl: 'bu emas' }) },
  ])('$nom', ({ base, mine, stored, out }) => {
    expect(unsavedAiSettings(base, mine, stored)).toEqual(out);
  });
});
