// @vitest-environment happy-dom
// The thumbnail document a page leaves before its delayed save: put as a draft based on the document
// last read or written, and none once the save has landed.
import { act, type ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { draftPrefix, type Draft } from '../ui/qoralama';
import { mount, unmountAll } from '../ui/sinovYordami';
import { writeOnLeaving } from '../ui/yopilishdaSaqlash';
import { emptyThumbDoc, thumbDocForSave, updateChosenVariant, type ThumbDoc } from './muqova';
import { useThumbDoc, type ThumbDocHook } from './useThumbDoc';

const stored = JSON.stringify(thumbDocForSave(updateChosenVariant(emptyThumbDoc('16:9'), { matn: 'ESKI' })));
const writes: string[] = [];
vi.mock('../kopruk/buyruqlar/ssenariy', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ssenariy')>()),
  invokePrevyuOqi: vi.fn(() => Promise.resolve(stored)),
  invokePrevyuYoz: vi.fn((_p: string, _n: string, matn: string) => {
    writes.push(matn);
    return Promise.resolve('/p/prevyu/prevyu.json');
  }),
}));

const drafts = (): Draft[] =>
  Object.keys(localStorage)
    .map((k) => (k.startsWith(draftPrefix) ? (JSON.parse(localStorage.getItem(k) ?? 'null') as Draft | null) : null))
    .filter((d): d is Draft => d?.tur === 'prevyu');
const textOf = (d: unknown) => (d as ThumbDoc).variantlar[0]!.matn;

afterEach(() => {
  unmountAll();
  localStorage.clear();
  writes.length = 0;
});

describe('the thumbnail document when its page goes', () => {
  it('is put as a draft while unwritten, and not once written', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      let hook: ThumbDocHook | null = null;
      function Screen(): ReactElement {
        hook = useThumbDoc('/p', '16:9', () => {});
        return <span />;
      }
      mount(<Screen />);
      await act(() => vi.advanceTimersByTimeAsync(1));
      act(() => hook!.tahrir({ matn: 'YANGI' }));

      writeOnLeaving();
      const [d] = drafts();
      expect(d?.args).toEqual({ papka: '/p', format: '16:9' });
      expect(textOf(d!.mine)).toBe('YANGI');

      localStorage.clear();
      await act(() => vi.advanceTimersByTimeAsync(1000));
      expect(writes.map((w) => textOf(JSON.parse(w)))).toContain('YANGI');
      writeOnLeaving();
      expect(drafts()).toHaveLength(0);
    } finally {
      vi.useRealTimers();
    }
  });
});
