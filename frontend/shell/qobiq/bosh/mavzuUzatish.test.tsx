// @vitest-environment happy-dom
// A topic typed into the home field and carried to the wizard's topic field by «Yaratish», with keys
// that come late, as WebKitGTK hands them over: some after the click, before the wizard's field
// opens, and some after it has opened. Each key lands where the focus is, at that field's caret.
import fc from 'fast-check';
import { act, useState, type ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { WizardTopicField } from '../../../loyihaOchish/WizardTopicField';
import { mount, must, unmountAll } from '../../../ui/sinovYordami';
import { HomeHero } from './HomeHero';

afterEach(unmountAll);

/** The home hero and, once `och` is called, the wizard's topic field with the topic the hero started with. */
function Screens({ tutqich }: { tutqich: { och?: () => void; boshlandi?: string } }): ReactElement {
  const [mavzu, setMavzu] = useState<string | null>(null);
  const [ochiq, setOchiq] = useState(false);
  tutqich.och = () => setOchiq(true);
  return (
    <>
      <HomeHero
        yopiq={false}
        tashqiMavzu={null}
        boshla={(m) => {
          tutqich.boshlandi = m;
          setMavzu(m);
        }}
      />
      {ochiq && mavzu !== null && <WizardTopicField mavzu={mavzu} yoz={() => undefined} boshmi={() => undefined} />}
      <input data-boshqa="" />
    </>
  );
}

/** One key as the engine types it: the character at the focused field's caret, then its input event. */
function key(harf: string): void {
  const el = document.activeElement;
  if (!(el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement)) return;
  const proto = el instanceof HTMLInputElement ? HTMLInputElement.prototype : HTMLTextAreaElement.prototype;
  const setter = Object.getOwnPropertyDescriptor(proto, 'value')!.set!;
  const [a, b] = [el.selectionStart ?? el.value.length, el.selectionEnd ?? el.value.length];
  act(() => {
    setter.call(el, el.value.slice(0, a) + harf + el.value.slice(b));
    el.setSelectionRange(a + harf.length, a + harf.length);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

/** A topic as people type one: a letter first, then letters and spaces. */
const topic = fc
  .tuple(fc.constantFrom(...'MaqsZ'), fc.array(fc.constantFrom(...'abcdeo xyzM'), { maxLength: 24 }))
  .map(([bosh, qolgan]) => bosh + qolgan.join(''));

/** A topic with where the click comes (after at least one key) and where the wizard's field opens (not before the click). */
const lateKeys = topic.chain((matn) =>
  fc.integer({ min: 1, max: matn.length }).chain((bosildi) => fc.integer({ min: bosildi, max: matn.length }).map((ochildi) => [matn, bosildi, ochildi] as const)),
);

describe('a topic carried from the home field to the wizard', () => {
  it('reaches the wizard whole, wherever its late keys land, and no key goes into another field', () => {
    fc.assert(
      fc.property(
        lateKeys,
        ([matn, bosildi, ochildi]) => {
          try {
            const t: { och?: () => void; boshlandi?: string } = {};
            mount(<Screens tutqich={t} />);
            const uy = must('.hero-kiritish input') as HTMLInputElement;
            act(() => uy.focus());
            // Keys in up to the click; «Yaratish» reads the field; the rest come late.
            for (const harf of matn.slice(0, bosildi)) key(harf);
            act(() => {
              must('.hero-forma').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
            });
            expect(t.boshlandi).toBe(matn.slice(0, bosildi).trim());
            for (const harf of matn.slice(bosildi, ochildi)) key(harf);
            act(() => t.och!());
            for (const harf of matn.slice(ochildi)) key(harf);
            expect((must('[data-usta-mavzu]') as HTMLTextAreaElement).value).toBe(matn);
            expect((must('[data-boshqa]') as HTMLInputElement).value).toBe('');
          } finally {
            unmountAll();
          }
        },
      ),
      { numRuns: 150 },
    );
  });

  it('leaves a wizard opened with another topic as it is', () => {
    const t: { och?: () => void; boshlandi?: string } = {};
    mount(<Screens tutqich={t} />);
    const uy = must('.hero-kiritish input') as HTMLInputElement;
    act(() => uy.focus());
    for (const harf of 'Misr') key(harf);
    act(() => {
      must('.hero-forma').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
    });
    unmountAll();
    // Another screen opens the wizard with a topic of its own: the home field's text stays out of it.
    mount(<WizardTopicField mavzu="Okean tubi" yoz={() => undefined} boshmi={() => undefined} />);
    const maydon = must('[data-usta-mavzu]') as HTMLTextAreaElement;
    expect(maydon.value).toBe('Okean tubi');
    expect(document.activeElement).toBe(maydon);
    expect([maydon.selectionStart, maydon.selectionEnd]).toEqual([10, 10]);
  });
});
