// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { must, mount, unmountAll } from '../ui/sinovYordami';
import { WizardTopicField } from './WizardTopicField';

afterEach(unmountAll);

/** An owner whose answers take the field's texts only when the test lays them, as a busy wizard does. */
function Owner({ tutqich }: { tutqich: { yuborildi: string[]; qoy?: (m: string) => void; boshlar: boolean[] } }): ReactElement {
  const [mavzu, setMavzu] = useState('');
  tutqich.qoy = setMavzu;
  return <WizardTopicField mavzu={mavzu} yoz={(m) => tutqich.yuborildi.push(m)} boshmi={(b) => tutqich.boshlar.push(b)} />;
}

const field = () => must('[data-usta-mavzu]') as HTMLTextAreaElement;
function type(value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(field(), value);
    field().dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe("the wizard's topic field", () => {
  it('keeps its newest text while the answers catch up, and shows a topic set from elsewhere', () => {
    const t: { yuborildi: string[]; qoy?: (m: string) => void; boshlar: boolean[] } = { yuborildi: [], boshlar: [] };
    mount(<Owner tutqich={t} />);
    for (const m of ['M', 'Mi', 'Mis']) type(m);
    expect(t.yuborildi).toEqual(['M', 'Mi', 'Mis']);
    expect(t.boshlar.at(-1)).toBe(false);

    // The answers take an older text late: the field keeps what was typed since.
    act(() => t.qoy!('Mi'));
    expect(field().value).toBe('Mis');
    act(() => t.qoy!('Mis'));
    expect(field().value).toBe('Mis');

    // An idea chip sets the topic.
    act(() => t.qoy!('Misr piramidalari'));
    expect(field().value).toBe('Misr piramidalari');
    type('');
    expect(t.boshlar.at(-1)).toBe(true);
  });
});
