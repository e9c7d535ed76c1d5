// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { doc } from '../project/namuna';
import type { PanelPayload } from './holat/tashlash';
import { $$, mount, must, settle, unmountAll } from '../ui/sinovYordami';
import { MediaPanel } from './MediaPanel';

vi.mock('../kopruk/buyruqlar/asos', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/asos')>()), toMediaUrl: (yol: string) => `http://media.test${yol}` }));

beforeEach(() => vi.stubGlobal('fetch', async () => new Response(null, { status: 200 })));
afterEach(() => {
  unmountAll();
  vi.unstubAllGlobals();
});

const press = (sel: string, o: MouseEventInit = {}) =>
  act(() => {
    must(sel).dispatchEvent(new MouseEvent('click', { bubbles: true, ...o }));
  });

describe('the media panel cards', () => {
  it('a click selects, Ctrl toggles, Shift takes the range; a selected card carries the selection', () => {
    const loyiha = doc({
      media: ['a.png', 'b.png', 'c.mp4', 'd.wav'].map((nom) => ({ yol: `/l/${nom}`, turi: nom.endsWith('.png') ? 'rasm' : nom.endsWith('.mp4') ? 'video' : 'ovoz', uzunlik: nom.endsWith('.png') ? null : 3000 })) as never,
    });
    const qoshildi: PanelPayload[] = [];
    mount(<MediaPanel loyiha={loyiha} royxat={null} paketRoyxati={null} zoom={24} eni={320} qosh={(y) => qoshildi.push(y)} tashla={() => undefined} faylQosh={null} />);
    const tanlangan = () => $$('.mp-karta.tanlangan').map((k) => k.dataset.media);
    press('[data-media="a.png"]');
    press('[data-media="c.mp4"]', { shiftKey: true });
    expect(tanlangan()).toEqual(['a.png', 'b.png', 'c.mp4']);
    press('[data-media="b.png"]', { ctrlKey: true });
    expect(tanlangan()).toEqual(['a.png', 'c.mp4']);
    act(() => {
      must('[data-media="c.mp4"]').dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    });
    expect(qoshildi).toEqual([{ tur: 'media', fayllar: [{ yol: '/l/a.png', turi: 'rasm', uzunlik: null }, { yol: '/l/c.mp4', turi: 'video', uzunlik: 3000 }] }]);
    press('[data-media="d.wav"]');
    expect(tanlangan()).toEqual(['d.wav']);
  });

  it('a left press on a card selects no text (a drag moves the card); other buttons keep their default', () => {
    const loyiha = doc({ media: [{ yol: '/l/a.png', turi: 'rasm', uzunlik: null }] as never });
    mount(<MediaPanel loyiha={loyiha} royxat={null} paketRoyxati={null} zoom={24} eni={320} qosh={() => undefined} tashla={() => undefined} faylQosh={null} />);
    const bos = (sel: string, button: number) => {
      const e = new PointerEvent('pointerdown', { bubbles: true, cancelable: true, button, pointerId: 1 });
      act(() => {
        must(sel).dispatchEvent(e);
      });
      return e.defaultPrevented;
    };
    expect([bos('[data-media="a.png"]', 0), bos('[data-media="a.png"]', 2)]).toEqual([true, false]);
    press('[data-tab="otish"]');
    expect(bos('[data-otish-karta="tasodifiy"]', 0)).toBe(true);
  });

  it('marks an added file the program no longer finds on disk', async () => {
    vi.stubGlobal('fetch', async (url: string) => new Response(null, { status: url.endsWith('/yoq.png') ? 404 : 200 }));
    const loyiha = doc({ media: [{ yol: '/l/bor.png', turi: 'rasm', uzunlik: null }, { yol: '/l/yoq.png', turi: 'rasm', uzunlik: null }] as never });
    mount(<MediaPanel loyiha={loyiha} royxat={null} paketRoyxati={null} zoom={24} eni={320} qosh={() => undefined} tashla={() => undefined} faylQosh={null} />);
    await settle();
    expect($$('.mp-karta.yoq').map((k) => [k.dataset.media, k.querySelector('[data-media-yoq]')?.textContent])).toEqual([['yoq.png', 'Fayl topilmadi']]);
  });
});
