import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { parseMontageSteps, serializeMontageSteps, skippableSteps, type MontageStepsDoc } from '../project';
import { montageStepsName } from './holat';
import { mergeMontageSteps, workDocDraftKind } from './kartaQoralama';
import { imageScreenDocName } from './yolXaritasi';

const steps = fc.record({ otkazilgan: fc.uniqueArray(fc.constantFrom(...skippableSteps)), aqlliQollandi: fc.boolean() }) as fc.Arbitrary<MontageStepsDoc>;

describe("the montage steps' change a page left unwritten", () => {
  it('lays only what the click changed onto the stored steps, and writes nothing when they hold it already', () => {
    fc.assert(
      fc.property(steps, steps, fc.option(steps, { nil: null }), (base, mine, stored) => {
        const now = stored === null ? null : serializeMontageSteps(stored);
        const merged = parseMontageSteps(mergeMontageSteps(base, mine, now));
        const held = parseMontageSteps(now);
        for (const q of skippableSteps) {
          const changed = base.otkazilgan.includes(q) !== mine.otkazilgan.includes(q);
          expect(merged.otkazilgan.includes(q)).toBe(changed ? mine.otkazilgan.includes(q) : held.otkazilgan.includes(q));
        }
        expect(merged.aqlliQollandi).toBe(base.aqlliQollandi !== mine.aqlliQollandi ? mine.aqlliQollandi : held.aqlliQollandi);
        const again = mergeMontageSteps(base, mine, mergeMontageSteps(base, mine, now));
        expect(again).toBe(mergeMontageSteps(base, mine, now));
      }),
    );
  });

  it('keeps a stored text untouched when the change is in it already', () => {
    const stored = '{"versiya":1,"otkazilgan":["musiqa"],"aqlliQollandi":false}';
    expect(mergeMontageSteps({ otkazilgan: [], aqlliQollandi: false }, { otkazilgan: ['musiqa'], aqlliQollandi: false }, stored)).toBe(stored);
  });
});

describe('the drafts of the work documents', () => {
  const lay = (nom: string, base: unknown, mine: unknown, now: string | null, notLaid: unknown[] = []) => workDocDraftKind.lay(base, mine, now, notLaid, { papka: '/p', nom });

  it.each([
    { nom: 'a method chosen over the stored one is laid, other fields kept', doc: imageScreenDocName, base: 'flow', mine: 'oz', now: '{"versiya":1,"yol":"flow","boshqa":2}', want: '{"versiya":1,"yol":"oz","boshqa":2}' },
    { nom: 'a method chosen with no file yet', doc: imageScreenDocName, base: null, mine: 'gemini', now: null, want: '{"versiya":1,"yol":"gemini"}' },
    { nom: 'a method chosen whose write landed: nothing more', doc: imageScreenDocName, base: 'flow', mine: 'oz', now: '{"versiya":1,"yol":"oz"}', want: '{"versiya":1,"yol":"oz"}' },
    { nom: 'a skipped step', doc: montageStepsName, base: { otkazilgan: [], aqlliQollandi: false }, mine: { otkazilgan: ['musiqa'], aqlliQollandi: false }, now: null, want: serializeMontageSteps({ otkazilgan: ['musiqa'], aqlliQollandi: false }) },
  ])('$nom', ({ doc, base, mine, now, want }) => {
    expect(lay(doc, base, mine, now)).toBe(want);
  });

  it('a method chosen elsewhere since the click keeps the stored one, and is told', () => {
    const notLaid: unknown[] = [];
    const now = '{"versiya":1,"yol":"gemini"}';
    expect(lay(imageScreenDocName, 'flow', 'oz', now, notLaid)).toBe(now);
    expect(notLaid).toHaveLength(1);
  });

  it.each([
    { nom: 'an unknown method', doc: imageScreenDocName, mine: 'boshqa' },
    { nom: 'steps that are no steps', doc: montageStepsName, mine: 'musiqa' },
    { nom: 'a document no draft is kept of', doc: 'avto.json', mine: 'x' },
  ])('refuses $nom', ({ doc, mine }) => {
    expect(() => lay(doc, null, mine, null)).toThrow();
  });
});
