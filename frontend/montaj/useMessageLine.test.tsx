// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mount, unmountAll } from '../ui/sinovYordami';
import { useMessageLine, type MessageLine } from './useMessageLine';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe("the editor's message line", () => {
  it('lets a plain report go after 8 s and keeps a warning until it is closed', () => {
    let m: MessageLine | null = null;
    function Probe() {
      m = useMessageLine();
      return null;
    }
    mount(<Probe />);
    act(() => m!.setXabar('3 ta fayl taymlaynga qo\'shildi.'));
    act(() => vi.advanceTimersByTime(8000));
    expect(m!.xabar).toBeNull();
    act(() => m!.ogohlantir('Sahnalar ovozga moslanmadi.'));
    act(() => vi.advanceTimersByTime(60000));
    expect(m!.xabar).toEqual({ matn: 'Sahnalar ovozga moslanmadi.', ogoh: true });
    act(() => m!.yop());
    expect(m!.xabar).toBeNull();
  });
});
