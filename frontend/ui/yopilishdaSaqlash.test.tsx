// @vitest-environment happy-dom
// The writes run when the window closes: every open screen's flush, after the field being typed in
// has committed, and the host told only once they have all ended.
import { act, useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { mount, must, unmountAll } from './sinovYordami';
import { flushOpenScreens, registerCloseFlush, saveOnWindowClose, useCloseFlush, writeOnLeaving } from './yopilishdaSaqlash';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: vi.fn(() => true),
  listenEvent: vi.fn(),
  invokeCommand: vi.fn(),
}));

const settled = () => new Promise<void>((r) => setTimeout(r, 0));

/** A promise answered from outside. */
function later(): { promise: Promise<void>; answer: () => void } {
  let answer = () => {};
  const promise = new Promise<void>((r) => (answer = r));
  return { promise, answer };
}

afterEach(() => unmountAll());

describe('the flushes on closing', () => {
  it('run every registered flush at once and settle when the slowest has, a failing one included', async () => {
    const order: string[] = [];
    const slow = later();
    const offs = [
      registerCloseFlush(async () => {
        order.push('sekin boshlandi');
        await slow.promise;
        order.push('sekin tugadi');
      }),
      registerCloseFlush(() => {
        order.push('xato');
        throw new Error('yozilmadi');
      }),
      registerCloseFlush(() => void order.push('tez')),
    ];
    const gone = registerCloseFlush(() => void order.push('olib tashlangan'));
    gone();
    let done = false;
    const flush = flushOpenScreens().then(() => (done = true));
    await settled();
    await settled();
    expect(order).toEqual(['sekin boshlandi', 'xato', 'tez']);
    expect(done).toBe(false);
    slow.answer();
    await flush;
    expect(order.at(-1)).toBe('sekin tugadi');
    for (const off of offs) off();
  });

  it('commit a field still being typed in before the screens write', async () => {
    const written: string[] = [];
    function Field(): ReactElement {
      const [text, setText] = useState('Yangi yozuv');
      useCloseFlush(() => void written.push(text));
      return <textarea data-maydon="" defaultValue={text} onBlur={(e) => setText(e.target.value)} />;
    }
    mount(<Field />);
    const field = must('[data-maydon]') as HTMLTextAreaElement;
    field.focus();
    field.value = 'Tahrirlangan yozuv';
    await act(flushOpenScreens);
    expect(written).toEqual(['Tahrirlangan yozuv']);
  });
});

describe('the window closing', () => {
  beforeEach(() => {
    vi.mocked(kopruk.listenEvent).mockReset().mockResolvedValue(() => {});
    vi.mocked(kopruk.invokeCommand).mockReset().mockResolvedValue(null);
  });

  it("tells the host it may close once the screens' writes have ended", async () => {
    saveOnWindowClose();
    const [olay, chaqir] = vi.mocked(kopruk.listenEvent).mock.calls[0]!;
    expect(olay).toBe('oyna:yopilmoqda');
    const write = later();
    const off = registerCloseFlush(() => write.promise);
    chaqir(null);
    await settled();
    await settled();
    expect(kopruk.invokeCommand).not.toHaveBeenCalled();
    write.answer();
    await settled();
    await settled();
    expect(kopruk.invokeCommand).toHaveBeenCalledWith('oyna:yopishga_tayyor');
    off();
  });
});

describe('the page going', () => {
  it('commits the field being typed in and sends every screen\'s write in the same turn, its leave write before its flush', () => {
    const written: string[] = [];
    function Field(): ReactElement {
      const text = { current: 'Yangi yozuv' };
      useCloseFlush(
        () => new Promise(() => void written.push('flush')),
        () => void written.push('ketish ' + text.current),
      );
      return <textarea data-maydon="" defaultValue={text.current} onBlur={(e) => (text.current = e.target.value)} />;
    }
    mount(<Field />);
    const offs = [registerCloseFlush(() => void written.push('boshqa ekran'))];
    const field = must('[data-maydon]') as HTMLTextAreaElement;
    field.focus();
    field.value = 'Tahrirlangan yozuv';
    writeOnLeaving();
    expect(written).toEqual(['ketish Tahrirlangan yozuv', 'boshqa ekran']);
    expect(document.activeElement).not.toBe(field);
    for (const off of offs) off();
  });
});
