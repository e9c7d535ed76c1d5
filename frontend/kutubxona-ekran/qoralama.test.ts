import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { newChannel, type ChannelProfile, type LibraryList } from '../kutubxona';
import { libraryDraftKind, mergeLibraryEntry } from './qoralama';

type E = { id: string } & Record<string, number | string>;
const fieldsArb = fc.dictionary(fc.constantFrom('a', 'b', 'c'), fc.integer({ min: 0, max: 2 }));

describe('a library form left unsaved', () => {
  it('lays each field the form changed onto the stored entry, keeps the others stored, or refuses a field changed both ways', () => {
    fc.assert(
      fc.property(fieldsArb, fieldsArb, fieldsArb, (b, m, s) => {
        const base: E = { id: 'x', ...b };
        const mine: E = { id: 'x', ...b, ...m };
        const stored: E = { id: 'x', ...b, ...s };
        const both = Object.keys(m).some((k) => mine[k] !== base[k] && stored[k] !== base[k] && stored[k] !== mine[k]);
        if (both) {
          expect(() => mergeLibraryEntry(base, mine, stored, false)).toThrow();
          return;
        }
        const out = mergeLibraryEntry(base, mine, stored, false) as E;
        for (const k of new Set([...Object.keys(mine), ...Object.keys(stored)])) expect(out[k]).toBe(mine[k] !== base[k] ? mine[k] : stored[k]);
      }),
    );
  });

  const kanal = (nom: string): ChannelProfile => ({ ...newChannel(), id: 'k1', nom });
  const list = (...l: ChannelProfile[]): LibraryList<ChannelProfile> => ({ list: l, yangiroq: false });
  const merge = (base: ChannelProfile, mine: ChannelProfile, stored: LibraryList<ChannelProfile>, yangi: boolean) =>
    libraryDraftKind.merge(base, mine, stored, { doc: 'kanallar', id: mine.id, yangi: yangi ? '1' : '' }) as LibraryList<ChannelProfile>;

  it.each([
    { nom: 'a new channel is added', base: kanal(''), mine: kanal('Yangi'), stored: list(), yangi: true, nomlar: ['Yangi'] },
    { nom: 'an edited channel takes the typed name', base: kanal('Eski'), mine: kanal('Yangi'), stored: list(kanal('Eski')), yangi: false, nomlar: ['Yangi'] },
    { nom: 'a channel deleted meanwhile is not brought back', base: kanal('Eski'), mine: kanal('Yangi'), stored: list(), yangi: false, nomlar: null },
    { nom: 'a name renamed otherwise meanwhile is refused', base: kanal('Eski'), mine: kanal('Yangi'), stored: list(kanal('Boshqa')), yangi: false, nomlar: null },
    { nom: 'a name a save refuses (empty) is refused', base: kanal('Eski'), mine: kanal(''), stored: list(kanal('Eski')), yangi: false, nomlar: null },
    {
      nom: 'a name another channel holds is refused',
      base: kanal(''),
      mine: kanal('Bor'),
      stored: list({ ...kanal('Bor'), id: 'k2' }),
      yangi: true,
      nomlar: null,
    },
    { nom: "a newer program's document is left alone", base: kanal('Eski'), mine: kanal('Yangi'), stored: { list: [], yangiroq: true }, yangi: false, nomlar: null },
  ])('$nom', ({ base, mine, stored, yangi, nomlar }) => {
    if (nomlar === null) expect(() => merge(base, mine, stored, yangi)).toThrow();
    else expect(merge(base, mine, stored, yangi).list.map((k) => k.nom)).toEqual(nomlar);
  });
});
