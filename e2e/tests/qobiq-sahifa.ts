// The main window as the shell's tests open it: outside services the shell asks at start answer
// nothing, and the user is a returning one whose tour is already seen.
import type { Page } from '@playwright/test';
import { expect, type LumivarOptions } from './lumivar';

/** Program options under which the update and news checks reach no server. */
export const quietServices: LumivarOptions = {
  env: { LUMIVAR_URL_YANGILANISH: 'http://127.0.0.1:9', LUMIVAR_URL_YANGILIK: 'http://127.0.0.1:9' },
};

/** Opens the window with the tour already seen and the given preferences stored. */
export async function openReturning(page: Page, manzil: string, saqlangan: Record<string, string> = {}): Promise<void> {
  await page.goto(manzil);
  await page.evaluate(async (qiymatlar) => {
    const hammasi: Record<string, string> = { 'zentovira:tanishuv-korildi': '1', ...qiymatlar };
    for (const [kalit, qiymat] of Object.entries(hammasi)) localStorage.setItem(kalit, qiymat);
    // The choices every copy of the program shares are the program's document: once it holds the
    // mode the first load decided, these are laid onto it (a plain browser has local storage only).
    if (!document.querySelector('meta[name="lumivar-oyna"]')) return;
    const ipc = (b: string, args: unknown) =>
      fetch(location.pathname + 'ipc/' + b, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(args) }).then((r) => r.json());
    let hujjat = await ipc('afzalliklar_oqi', {});
    for (let i = 0; i < 100 && !hujjat?.rejim; i++) {
      await new Promise((r) => setTimeout(r, 100));
      hujjat = await ipc('afzalliklar_oqi', {});
    }
    const maydon: Record<string, string> = { 'zentovira:mavzu': 'mavzu', 'zentovira:rejim': 'rejim', 'zentovira:tanishuv-korildi': 'tanishuv' };
    const yangi = { ...hujjat, versiya: 1 };
    for (const [kalit, qiymat] of Object.entries(hammasi)) if (maydon[kalit]) yangi[maydon[kalit]] = qiymat;
    await ipc('afzalliklar_yoz', { malumot: yangi });
  }, saqlangan);
  await page.reload();
  await expect(page.locator('[data-ilova="lumivar"]')).toBeVisible();
}

/** Opens the page as a returning user in the full mode and goes to the settings section (through the bottom bar's menu on a phone). */
export async function openSettings(page: Page, manzil: string, saqlangan: Record<string, string> = {}): Promise<void> {
  await openReturning(page, manzil, { 'zentovira:rejim': 'toliq', ...saqlangan });
  const bar = page.locator('.pastki-menyu');
  if (await bar.isVisible()) await bar.locator('[data-pastki="koproq"]').click();
  await page.locator('aside [data-nav="sozlamalar"]').click();
  await expect(page.locator('[data-bolim="sozlamalar"] h1')).toHaveText('Sozlamalar');
}
