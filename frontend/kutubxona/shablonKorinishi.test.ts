import { Brain, LayoutTemplate, ScrollText } from 'lucide-react';
import { describe, expect, it } from 'vitest';
import { characterPicture } from './tayyorPersonajlar';
import { templateLook } from './shablonKorinishi';

describe('templateLook', () => {
  it.each<[string, string, string, unknown, string | null]>([
    ['a genre template', 'psixologiya', '#3a3160', Brain, 'xudili'],
    ['a genre look shares its genre\'s colours and icon, with its own figure', 'tarixiy--zombi', '#3b2412', ScrollText, 'zombi-plashli'],
    ['a look without a default figure', 'psixologiya--blok', '#3a3160', Brain, null],
  ])('%s', (_nom, id, rang, ikonka, personaj) => {
    const look = templateLook(id);
    expect(look.fon).toContain(`linear-gradient(135deg, ${rang}, `);
    expect(look.fon).toMatch(/^radial-gradient\(/);
    expect(look.ikonka).toBe(ikonka);
    expect(look.rasm).toBe(personaj === null ? null : characterPicture(personaj));
    if (personaj !== null) expect(look.rasm).not.toBeNull();
  });

  it('colours a template of no genre by a hash of its id, with the template icon and no picture', () => {
    // h = 97 after "a", then (97 × 31 + 98) mod 360 = 225.
    expect(templateLook('ab')).toEqual({ fon: 'linear-gradient(135deg, hsl(225 45% 22%), hsl(265 55% 52%))', ikonka: LayoutTemplate, rasm: null });
    // The second hue wraps past 360.
    const h = templateLook('o-m1').fon.match(/hsl\((\d+) 45% 22%\), hsl\((\d+) 55% 52%\)/)!;
    expect((Number(h[1]) + 40) % 360).toBe(Number(h[2]));
  });
});
