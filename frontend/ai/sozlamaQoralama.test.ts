import { describe, expect, it } from 'vitest';
import { mergeAiSettingsDraft } from './sozlamaYozuv';
import { defaultAiSettings } from './sozlamaModeli';

const s = (o: Partial<typeof defaultAiSettings> = {}) => ({ ...defaultAiSettings, ...o });

describe('the AI settings typed and not saved when the page went', () => {
  it.each([
    { nom: 'a typed model is laid, a field another page saved stays', base: s(), mine: s({ claude: 'c-2' }), stored: s({ gemini: 'g-2' }), out: s({ claude: 'c-2', gemini: 'g-2' }) },
    { nom: 'a field the other page changed otherwise is refused', base: s(), mine: s({ claude: 'c-2' }), stored: s({ claude: 'c-3' }), out: null },
    { nom: 'an address a save would not take is refused', base: s(), mine: s({ boshqaUrl: 'bu emas' }), stored: s(), out: null },
    { nom: "the other service's stored address is not changed unasked", base: s({ boshqaUrl: 'http://127.0.0.1:9/v1' }), mine: s({ boshqaUrl: 'http://127.0.0.1:8/v1' }), stored: s({ boshqaUrl: 'http://127.0.0.1:9/v1' }), out: null },
  ])('$nom', ({ base, mine, stored, out }) => {
    if (out === null) expect(() => mergeAiSettingsDraft(base, mine, stored)).toThrow();
    else expect(mergeAiSettingsDraft(base, mine, stored)).toEqual(out);
  });
});
