import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { newsFetcher, newsSource } from './olish';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeYangilikOl: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
const manba = 'https://lumivar.uz/yangilik.json';

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
});

afterEach(() => {
  vi.clearAllMocks();
});

/** A back-end answer that the test settles itself. */
function pending(): { resolve: (v: unknown) => void; reject: (e: unknown) => void } {
  let resolve!: (v: unknown) => void;
  let reject!: (e: unknown) => void;
  mocked.invokeYangilikOl.mockReturnValueOnce(
    new Promise((ha, yoq) => {
      resolve = ha;
      reject = yoq;
    }),
  );
  return { resolve, reject };
}

describe('fetchNewsOnce', () => {
  it('reads the brand news feed address', () => {
    expect(newsSource).toBe(manba);
  });

  it('gives every caller of a page load the one answer of one request', async () => {
    const fetchNewsOnce = newsFetcher(manba);
    const javob = pending();
    const birinchi = fetchNewsOnce();
    const ikkinchi = fetchNewsOnce();
    javob.resolve({ video: null });
    expect(await birinchi).toEqual({ video: null });
    expect(await ikkinchi).toBe(await birinchi);
    expect(await fetchNewsOnce()).toBe(await birinchi);
    expect(mocked.invokeYangilikOl.mock.calls).toEqual([[manba]]);
  });

  it('remembers a failure as null and does not ask again', async () => {
    const fetchNewsOnce = newsFetcher(manba);
    pending().reject("Server javobi: 503");
    expect(await fetchNewsOnce()).toBeNull();
    mocked.invokeYangilikOl.mockResolvedValue({ video: {} });
    expect(await fetchNewsOnce()).toBeNull();
    expect(mocked.invokeYangilikOl).toHaveBeenCalledTimes(1);
  });

  it('answers null without a call outside the desktop window or without a feed, and remembers nothing', async () => {
    mocked.isDesktopShell.mockReturnValue(false);
    const fetchNewsOnce = newsFetcher(manba);
    expect(await fetchNewsOnce()).toBeNull();
    expect(await newsFetcher('')()).toBeNull();
    mocked.isDesktopShell.mockReturnValue(true);
    expect(await newsFetcher('')()).toBeNull();
    expect(mocked.invokeYangilikOl).not.toHaveBeenCalled();

    mocked.invokeYangilikOl.mockResolvedValue({ havolalar: {} });
    expect(await fetchNewsOnce()).toEqual({ havolalar: {} });
  });
});
