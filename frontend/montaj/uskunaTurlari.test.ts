import { describe, expect, it } from 'vitest';
import { registerPanels } from './uskunaTurlari';

const Panel = () => null;
const panel = (id: string, tartib?: number) => ({ default: { id, nom: id, tartib, kerakmi: () => true, Panel } });

describe('the inspector registry', () => {
  it('sorts by order (missing counts as 99) and reports modules that are no panel and repeated ids', () => {
    const { panellar, xatolar } = registerPanels({
      './uskunalar/b.tsx': panel('b', 3),
      './uskunalar/a.tsx': panel('a'),
      './uskunalar/c.tsx': panel('c', 0),
      './uskunalar/yordam.tsx': { default: { id: 'x' } },
      './uskunalar/c2.tsx': panel('c', 5),
    });
    expect(panellar.map((p) => [p.id, p.tartib])).toEqual([
      ['c', 0],
      ['b', 3],
      ['a', 99],
    ]);
    expect(xatolar).toEqual(['yordam.tsx: uskuna emas', 'c2.tsx: c takrorlangan']);
  });
});
