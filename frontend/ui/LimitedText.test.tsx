// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, expect, it } from 'vitest';
import { mount, must, unmountAll } from './sinovYordami';
import { LimitedInput } from './LimitedText';

afterEach(unmountAll);

/** A field holding «Saturn!» that keeps what it reports in `kept`. */
function Holder({ limit, kept }: { limit: number; kept: string[] }): ReactElement {
  const [v, setV] = useState('Saturn!');
  return <LimitedInput value={v} limit={limit} onText={(matn) => { kept.push(matn); setV(matn); }} data-maydon="" />;
}

/** An input method composing «l» after «Saturn»: the field's text while it composes, and once it ends. */
function compose(el: HTMLInputElement): { composing: string; ended: string; caret: number | null } {
  act(() => {
    el.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true }));
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(el, 'Saturnl!');
    el.setSelectionRange(7, 7);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
  const composing = el.value;
  act(() => {
    el.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: 'l' }));
  });
  return { composing, ended: el.value, caret: el.selectionStart };
}

it('a full field shows a composed letter while an input method composes it, then refuses it and keeps its last letter', () => {
  const kept: string[] = [];
  mount(<Holder limit={7} kept={kept} />);
  expect(compose(must('[data-maydon]') as HTMLInputElement)).toEqual({ composing: 'Saturnl!', ended: 'Saturn!', caret: 6 });
  expect(kept).toEqual([]);
});
