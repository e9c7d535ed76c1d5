// The texts the page's message lines ([data-xabar]) show, collected as they appear. A message that
// stays a few seconds can come and go between two polls of a test while the machine is busy, so a
// test that waits for one reads this list instead of the line itself.
import type { Page } from '@playwright/test';

/** Starts collecting with the page's next load; call before the page is opened. */
export async function watchMessages(page: Page): Promise<string[]> {
  const shown: string[] = [];
  await page.exposeFunction('__xabarKorsatildi', (matn: string) => void shown.push(matn));
  await page.addInitScript(() => {
    const report = (globalThis as unknown as { __xabarKorsatildi: (matn: string) => void }).__xabarKorsatildi;
    const last = new WeakMap<Element, string>();
    new MutationObserver(() => {
      for (const e of document.querySelectorAll('[data-xabar]')) {
        const matn = e.textContent ?? '';
        if (last.get(e) !== matn) {
          last.set(e, matn);
          report(matn);
        }
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  return shown;
}
