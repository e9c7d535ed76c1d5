// The page's console errors and uncaught exceptions. Every test's pages are watched by the shared
// `test` below, which fails the test when one of them logged an error it did not declare.
import { test as base, type BrowserContext, type Page } from '@playwright/test';

/** The browser's own icon request at an origin's root, made by no page of ours. */
const browserOwn = (url: string) => new URL(url, 'http://x/').pathname === '/favicon.ico';

/**
 * The origins whose program has been stopped. A page still open there tries to reconnect and its
 * commands fail: the program is gone, not at fault, so what its pages log from then on is not counted.
 * A program started later on the same origin counts again.
 */
const stoppedOrigins = new Set<string>();

export function programStopping(origin: string): void {
  stoppedOrigins.add(origin);
}

export function programStarted(origin: string): void {
  stoppedOrigins.delete(origin);
}

const afterStop = (page: Page): boolean => {
  try {
    return stoppedOrigins.has(new URL(page.url()).origin);
  } catch {
    return false;
  }
};

/** Collects from now on; the browser's own favicon request at the origin's root aside. */
export function watchErrors(page: Page): string[] {
  const xatolar: string[] = [];
  page.on('console', (m) => {
    if (m.type() === 'error' && !browserOwn(m.location().url)) xatolar.push(`${m.text()} ${m.location().url}`);
  });
  page.on('pageerror', (e) => xatolar.push(`${e.name}: ${e.message}`));
  return xatolar;
}

/** Every page of a context, those opened later included. */
function watchContext(context: BrowserContext): string[] {
  const xatolar: string[] = [];
  const kuzat = (page: Page) => {
    page.on('console', (m) => {
      if (m.type() === 'error' && !browserOwn(m.location().url) && !afterStop(page))
        xatolar.push(`console: ${m.text()} (${m.location().url || page.url()})`);
    });
    page.on('pageerror', (e) => {
      if (!afterStop(page)) xatolar.push(`pageerror: ${e.name}: ${e.message} (${page.url()})`);
    });
  };
  context.pages().forEach(kuzat);
  context.on('page', kuzat);
  return xatolar;
}

/**
 * Playwright's `test` whose browser context fails the test at its end when any of its pages logged
 * a console error or threw an uncaught exception. A test that provokes one on purpose names it:
 * `test.use({ expectedPageErrors: [/pattern/] })`.
 */
export const test = base.extend<{ expectedPageErrors: RegExp[] }>({
  expectedPageErrors: [[], { option: true }],
  context: async ({ context, expectedPageErrors }, use, testInfo) => {
    const xatolar = watchContext(context);
    await use(context);
    const kutilmagan = xatolar.filter((x) => !expectedPageErrors.some((r) => r.test(x)));
    if (kutilmagan.length === 0) return;
    await testInfo.attach('page errors', { body: kutilmagan.join('\n'), contentType: 'text/plain' });
    throw new Error(`The page logged ${kutilmagan.length} error(s):\n${kutilmagan.join('\n')}`);
  },
});

export { expect } from '@playwright/test';
