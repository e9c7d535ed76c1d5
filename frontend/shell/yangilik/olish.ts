// The news document, asked for at most once per page load and shared by every caller.
import { brandConfig } from '../brend';
import { invokeYangilikOl, isDesktopShell } from '../../kopruk/buyruqlar';

/** The brand's news feed address; empty when the brand has none. */
export const newsSource: string = brandConfig.yangilikManba ?? '';

/**
 * A fetcher for the feed at `manba`: outside the desktop window, or without a feed, null with no
 * call; otherwise the first call's request, whose answer (null for a failure) every later call
 * shares. A failure is not retried until the page loads again.
 */
export function newsFetcher(manba: string): () => Promise<unknown> {
  let sorov: Promise<unknown> | null = null;
  return () => {
    if (manba === '' || !isDesktopShell()) return Promise.resolve(null);
    sorov ??= invokeYangilikOl(manba).then(
      (hujjat) => hujjat,
      () => null,
    );
    return sorov;
  };
}

export const fetchNewsOnce: () => Promise<unknown> = newsFetcher(newsSource);
