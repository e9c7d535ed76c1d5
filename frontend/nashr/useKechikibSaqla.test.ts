// The delayed saves' queue over random runs of changes, landed and failed writes, and closings.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { SaveQueue } from './useKechikibSaqla';

type Step = { tur: 'ozgar' } | { tur: 'yozildi'; ok: boolean } | { tur: 'yopish' };

const step: fc.Arbitrary<Step> = fc.oneof(
  fc.constant<Step>({ tur: 'ozgar' }),
  fc.boolean().map<Step>((ok) => ({ tur: 'yozildi', ok })),
  fc.constant<Step>({ tur: 'yopish' }),
);

const settled = () => new Promise<void>((r) => setTimeout(r, 0));

describe('the delayed saves', () => {
  it('write one at a time, in order, the newest asked value next, and leave the newest value written', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 40 }), async (steps) => {
        // Values are the numbers of the changes; a write answers when the run says so.
        const started: number[] = [];
        const inFlight: { value: number; answer: (ok: boolean) => void }[] = [];
        const queue = new SaveQueue<number>(
          (value) =>
            new Promise<boolean>((answer) => {
              expect(inFlight).toEqual([]);
              started.push(value);
              inFlight.push({ value, answer });
            }),
        );
        let newest = 0;
        let landed: number | null = null;
        let failedNewest = false;
        const finish = async (ok: boolean) => {
          const w = inFlight.shift()!;
          if (ok) landed = w.value;
          if (w.value === newest) failedNewest = !ok;
          w.answer(ok);
          await settled();
          // The write that follows one that ended is of the newest value asked for, and never an older one.
          for (const next of inFlight) expect(next.value).toBe(newest);
        };
        for (const s of steps) {
          if (s.tur === 'ozgar') {
            newest += 1;
            failedNewest = false;
            queue.ask(newest);
          } else if (s.tur === 'yozildi' && inFlight.length > 0) {
            await finish(s.ok);
          } else if (s.tur === 'yopish' && newest > 0) {
            const before = started.length;
            const again = failedNewest;
            queue.keep(newest);
            await settled();
            // Closing writes the newest value again only when its write failed.
            expect(started.slice(before)).toEqual(again ? [newest] : []);
            failedNewest = false;
          }
        }
        // Closing once more and letting every write land leaves the newest value written.
        if (newest > 0) queue.keep(newest);
        await settled();
        while (inFlight.length > 0) await finish(true);
        // Values are written in the order they were asked for, a failed one at most again.
        for (let i = 1; i < started.length; i += 1) expect(started[i]).toBeGreaterThanOrEqual(started[i - 1]);
        expect(landed).toBe(newest === 0 ? null : newest);
      }),
    );
  });
});
