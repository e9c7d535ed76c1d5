// Every control of the road's screens and dialogs within a new user's reach on a common laptop
// (1366×768), at the window's restored size (1180×760) and at its minimum (820×560): each button's
// centre is hit-testable once its own panel has scrolled it into view, nothing lies under a footer,
// a timeline or another panel, and a tab whose name is cut has the whole name as its tooltip.
import type { Page } from '@playwright/test';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, openSettings, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const sizes = [
  { width: 1366, height: 768 },
  { width: 1180, height: 760 },
  { width: 820, height: 560 },
];

/**
 * The controls inside `scope` that a user cannot click: each one is scrolled into view by its own
 * scrolling panels (as a user would scroll them), then its centre must lie in the window and hit
 * the control itself. A box that does not scroll for the user (overflow hidden) may not be scrolled
 * to reach it, and the page's body never scrolls: the app frame is fixed. A tab whose name is cut
 * must carry the whole name as its tooltip.
 */
async function outOfReach(page: Page, scope: string): Promise<string[]> {
  return page.evaluate((scope) => {
    const faults: string[] = [];
    const root = [...document.querySelectorAll(scope)].at(-1);
    if (!root) return [`${scope}: yo'q`];
    const name = (el: Element) => {
      const data = [...el.attributes].filter((a) => a.name.startsWith('data-')).map((a) => (a.value ? `${a.name}=${a.value}` : a.name));
      const text = (el.getAttribute('aria-label') ?? el.getAttribute('title') ?? el.textContent ?? '').trim().slice(0, 40);
      return `${el.tagName.toLowerCase()} «${text}»${data.length ? ` [${data.join(' ')}]` : ''}`;
    };
    const controls = [...root.querySelectorAll<HTMLElement>('button, select, summary, a[href], [role=tab], input[type=checkbox], input[type=radio]')].filter((el) => {
      if (!el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true })) return false;
      const r = el.getBoundingClientRect();
      // A native control drawn by a label (a hidden radio) is reached through that label.
      return r.width >= 2 && r.height >= 2;
    });
    for (const el of controls) {
      // Boxes that a user cannot scroll along an axis (overflow hidden or clip), with their offsets.
      const clipped: [Element, boolean, boolean, number, number][] = [];
      for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) {
        const s = getComputedStyle(a);
        const [x, y] = [/hidden|clip/.test(s.overflowX), /hidden|clip/.test(s.overflowY)];
        if (x || y) clipped.push([a, x, y, a.scrollLeft, a.scrollTop]);
      }
      el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const forced = clipped.filter(([a, x, y, left, top]) => (x && a.scrollLeft !== left) || (y && a.scrollTop !== top));
      for (const [a, x, y, left, top] of forced) {
        if (x) a.scrollLeft = left;
        if (y) a.scrollTop = top;
      }
      const r = el.getBoundingClientRect();
      const x = r.left + r.width / 2;
      const y = r.top + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      if (forced.length > 0) faults.push(`${name(el)}: faqat yashirin qutini surib ko'rinadi`);
      else if (x < 0 || y < 0 || x > innerWidth || y > innerHeight) faults.push(`${name(el)}: oynadan tashqarida (${Math.round(x)}, ${Math.round(y)})`);
      else if (!(hit && el.contains(hit))) faults.push(`${name(el)}: ustida ${hit ? name(hit) : 'hech narsa'} (${Math.round(x)}, ${Math.round(y)})`);
      if (el.getAttribute('role') === 'tab') {
        const cut = [el, ...el.querySelectorAll('*')].some((e) => e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible');
        if (cut && el.title !== (el.textContent ?? '').trim()) faults.push(`${name(el)}: nomi kesilgan, to'liq nomi yo'q`);
      }
    }
    const body = document.scrollingElement!;
    if (body.scrollTop !== 0 || body.scrollLeft !== 0) faults.push(`sahifa surildi (${body.scrollLeft}, ${body.scrollTop})`);
    return faults;
  }, scope);
}

interface Step {
  nom: string;
  /** Brings the screen into this state (a tab, a selected clip). */
  qil?: (page: Page) => Promise<void>;
}

interface Screen {
  nom: string;
  /** Opens the screen in a fresh program; answers the selector of the part whose controls are checked. */
  och: (page: Page, lumivar: Lumivar) => Promise<string>;
  /** The states of the screen checked in turn; one state by default. */
  holatlar?: Step[];
}

/** The sample project opened on its road map card. */
async function openCard(page: Page, lumivar: Lumivar): Promise<string> {
  const papka = await openSample(lumivar, page);
  await page.locator('[data-chiqish]').click();
  await expect(page.locator(`[data-ochilgan-loyiha="${papka}"]`)).toBeVisible();
  return papka;
}

/** The sample project's card, then one road step's button. */
async function openStep(page: Page, lumivar: Lumivar, qadam: string): Promise<void> {
  const papka = await openCard(page, lumivar);
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="${qadam}"]`).click();
}

const click = (selector: string) => async (page: Page) => {
  await page.locator(selector).first().click();
};

/** Selects a clip of the timeline, then one of the inspector's tabs. */
const inspector = (klip: string, tab: string) => async (page: Page) => {
  await page.locator(`[data-klip="${klip}"]`).click();
  await page.locator(`[data-uskuna="${tab}"]`).click();
};

const editorTabs: Step[] = [
  ...['media', 'ovoz', 'yozuv', 'shakl', 'otish', 'subtitr', 'quiz'].map((t) => ({ nom: `media paneli: ${t}`, qil: click(`[data-media-panel] [data-tab="${t}"]`) })),
  ...[
    ['k1', 'umumiy'], ['k1', 'kadr'], ['k1', 'harakat'],
    ['k3', 'yozuv'], ['k3', 'umumiy'], ['k3', 'kadr'],
    ['k4', 'umumiy'], ['k4', 'ovoz'],
  ].map(([klip, tab]) => ({ nom: `inspektor: ${klip} ${tab}`, qil: inspector(klip, tab) })),
  { nom: 'inspektor: AI yordamchi', qil: click('[data-ong-tab="chat"]') },
];

const screens: Screen[] = [
  {
    nom: 'bosh sahifa',
    och: async (page, lumivar) => {
      await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
      return '.ilova';
    },
  },
  {
    nom: 'video ustasi',
    och: async (page, lumivar) => {
      await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
      await page.locator('.hero-forma input').fill('Nega tush koramiz');
      await page.locator('.hero-forma button[type="submit"]').click();
      await expect(page.getByRole('dialog', { name: 'Video ustasi' })).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: "loyiha yo'l xaritasi",
    och: async (page, lumivar) => {
      await openCard(page, lumivar);
      return '.ilova';
    },
    holatlar: [{ nom: 'kartochka' }, { nom: 'boshqa amallar', qil: click('[data-boshqa-amallar]') }],
  },
  {
    nom: 'ssenariy',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'ssenariy');
      await expect(page.locator('[data-ss-orqaga]')).toBeVisible();
      return '.ilova';
    },
  },
  {
    nom: 'rasmlar',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'rasmlar');
      await expect(page.getByRole('dialog', { name: 'Sahna rasmlari' })).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: 'diktor (ovoz)',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'ovoz');
      await expect(page.locator('[data-diktor]')).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: "Ovozlar bo'limi",
    och: async (page, lumivar) => {
      await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
      await page.locator('aside [data-nav="ovozlar"]').click();
      await expect(page.locator('[data-bolim="ovozlar"]')).toBeVisible();
      return '.ilova';
    },
  },
  {
    nom: 'montaj',
    och: async (page, lumivar) => {
      await openSample(lumivar, page);
      return '[data-montaj]';
    },
    holatlar: editorTabs,
  },
  {
    nom: 'yig\'ish',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'yigish');
      await expect(page.getByRole('dialog')).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: 'aqlli montaj',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'bezash');
      await expect(page.getByRole('dialog')).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: 'eksport',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'eksport');
      await expect(page.getByRole('dialog', { name: 'Eksport' })).toBeVisible();
      return '[role=dialog]';
    },
  },
  {
    nom: 'SEO va muqova',
    och: async (page, lumivar) => {
      await openStep(page, lumivar, 'youtube');
      await expect(page.getByRole('dialog', { name: 'Nashrga tayyorlash' })).toBeVisible();
      return '[role=dialog]';
    },
    holatlar: ['matnlar', 'prevyu', 'youtube'].map((t) => ({ nom: t, qil: click(`[data-nashr-tab="${t}"]`) })),
  },
  {
    nom: 'sozlamalar',
    och: async (page, lumivar) => {
      await openSettings(page, lumivar.manzil);
      return '.ilova';
    },
  },
];

for (const screen of screens) {
  test(`${screen.nom}: every control is within reach at 1366×768, 1180×760 and 820×560`, async ({ lumivar, page }, info) => {
    test.setTimeout(180_000);
    await page.setViewportSize(sizes[0]);
    const scope = await screen.och(page, lumivar);
    await page.evaluate(() => document.fonts.ready);
    const faults: string[] = [];
    for (const holat of screen.holatlar ?? [{ nom: '' }]) {
      for (const size of sizes) {
        await page.setViewportSize(size);
        await holat.qil?.(page);
        // A layout that settles over a frame or two (a panel measuring itself) is given them.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const nom = [screen.nom, holat.nom, `${size.width}×${size.height}`].filter(Boolean).join(' · ');
        faults.push(...(await outOfReach(page, scope)).map((f) => `${nom}: ${f}`));
        await page.screenshot({ path: info.outputPath(`${nom.replace(/[^\w×-]+/g, '-')}.png`) });
      }
    }
    expect(faults).toEqual([]);
  });
}
