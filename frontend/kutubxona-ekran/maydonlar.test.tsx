// @vitest-environment happy-dom
import { useState, type ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { mount, must, typeInto, unmountAll } from '../ui/sinovYordami';
import { act } from 'react';
import { LongTextField, TextField } from './maydonlar';

afterEach(unmountAll);

function Fields({ boshi }: { boshi: string }): ReactElement {
  const [qisqa, setQisqa] = useState(boshi);
  const [uzun, setUzun] = useState(boshi);
  return (
    <>
      <TextField yorliq="kanal.nom" nom="qisqa" qiymat={qisqa} max={60} ozgar={setQisqa} />
      <LongTextField yorliq="kanal.nom" nom="uzun" qiymat={uzun} max={60} ozgar={setUzun} />
    </>
  );
}

function typeArea(area: HTMLTextAreaElement, value: string): void {
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(area, value);
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('the library forms count characters, an emoji as one', () => {
  const letters = (n: number) => 'k'.repeat(n);
  it.each([
    ['59 letters take an emoji', letters(59), letters(59) + '🎯', letters(59) + '🎯'],
    ['60 letters refuse an emoji', letters(60), letters(60) + '🎯', letters(60)],
    ['a pasted emoji and 60 letters keep the emoji and 59 letters', '', '🎯' + letters(60), '🎯' + letters(59)],
    ['emojis only: 60 of them', '', '🎯'.repeat(61), '🎯'.repeat(60)],
  ])('%s', (_nom, boshi, typed, kept) => {
    mount(<Fields boshi={boshi} />);
    const qisqa = must('input[name=qisqa]') as HTMLInputElement;
    const uzun = must('textarea[name=uzun]') as HTMLTextAreaElement;
    // A browser's maxLength counts UTF-16 units: an emoji would take two places.
    expect([qisqa.maxLength, uzun.maxLength]).toEqual([-1, -1]);
    typeInto(qisqa, typed);
    typeArea(uzun, typed);
    expect([qisqa.value, uzun.value]).toEqual([kept, kept]);
  });
});
