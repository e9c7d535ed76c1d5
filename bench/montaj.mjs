// The montage editor's responsiveness, beside the 30 and 60 fps budgets: the preview worker's
// frames drawn per second while the 1080p sample project plays (the rate the player reports), and
// the input-to-paint latency of dragging a clip on the timeline (pointer move to the first frame
// painted with the clip in its new place). Runs the program headless with Chromium, and with
// "webkit" the playback also in a WebKitGTK view set up as the desktop window's (under Xvfb;
// "webkit-gl" with the engine's GL canvases, to compare). Run by hand:
//   node bench/montaj.mjs [seconds] [quality] [parts] [chromium] [webkit] [webkit-gl]
// (LUMIVAR_BIN names the program; default build/lumivar; no engine named: Chromium alone)
// The quality is the preview's: yuqori (1080p, the default), orta (720p) or past (480p); comparing
// them shows how much of a frame's time is spent per pixel drawn rather than on media and messages.
// A third argument drops parts of the sample before it opens, to show what each costs: a comma list
// of harakat (the pictures' motion), otish (the crossfade), matn (the text clip), ovoz (the sounds).
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { root, runWebkitSteps, startHeadless, writeSample } from './dastur.mjs';

const fromE2e = createRequire(path.join(root, 'e2e/package.json'));
const dvigatelNomlari = ['chromium', 'webkit', 'webkit-gl'];
const dvigatellar = process.argv.slice(2).filter((a) => dvigatelNomlari.includes(a));
const argumentlar = process.argv.slice(2).filter((a) => !dvigatelNomlari.includes(a));
if (dvigatellar.length === 0) dvigatellar.push('chromium');
const soniya = Number(argumentlar[0] ?? 10);
const sifat = argumentlar[1] || 'yuqori';
const qisqaTomon = { yuqori: 1080, orta: 720, past: 480 }[sifat];
if (!qisqaTomon) throw new Error(`sifat: yuqori, orta yoki past, ${sifat} emas`);
const olib = (argumentlar[2] ?? '').split(',').filter(Boolean);
const yuklama = () => loadavg().map((l) => l.toFixed(1)).join(' ');

/** The playback rates of the sample in a WebKitGTK view under Xvfb, through the same steps as Chromium's. */
async function webkitPlayback(manzil, papka, work, glKanvas) {
  const qadam = path.join(work, 'qadam.js');
  await writeFile(
    qadam,
    `(() => {
  const papka = ${JSON.stringify(papka)};
  const s = (globalThis.__olchov ??= { bosqich: localStorage.getItem('olchov:sozlandi') ? 'karta' : 'sozla' });
  const q = (t) => document.querySelector(t);
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('pleyer:sifat', ${JSON.stringify(sifat)});
    localStorage.setItem('olchov:sozlandi', '1');
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'karta') {
    const k = q('[data-songgi="' + CSS.escape(papka) + '"]');
    if (k) { k.click(); s.bosqich = 'montaj'; }
    return '';
  }
  if (s.bosqich === 'montaj') {
    const m = q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-montaj-och]');
    if (m) { m.click(); s.bosqich = 'kut'; }
    return '';
  }
  const c = q('canvas[data-prevyu]');
  if (s.bosqich === 'kut') {
    if (c?.getAttribute('data-aniq') !== 'true') return '';
    q('[data-ijro]').click();
    Object.assign(s, { bosqich: 'ijro', bosh: performance.now(), rates: [], oldingi: null, sahifa: 0 });
    // The page's own display frames: a busy main thread shows here before the player's rate does.
    (function sana() { s.sahifa++; requestAnimationFrame(sana); })();
    return '';
  }
  const fps = c?.getAttribute('data-fps') ?? null;
  if (fps !== null && fps !== s.oldingi) s.rates.push(Number(fps));
  s.oldingi = fps;
  return performance.now() - s.bosh >= ${soniya * 1000} ? 'natija ' + JSON.stringify({ rates: s.rates, sahifa: s.sahifa / ${soniya} }) : '';
})()`,
  );
  return runWebkitSteps(manzil, qadam, {
    soniya: soniya + 120,
    kenglik: 1920,
    balandlik: 1080,
    env: { HOME: path.join(work, 'home'), ...(glKanvas ? { LUMIVAR_KANVAS_GL: '1' } : {}) },
  });
}

function report(nom, rates, sahifa = null) {
  const ortacha = rates.length ? rates.reduce((a, b) => a + b, 0) / rates.length : 0;
  console.log(`${nom}: prevyu, ${Math.round((qisqaTomon * 16) / 9)}x${qisqaTomon} (${sifat}${olib.length ? `, ${olib.join(', ')}siz` : ''}), ${soniya} s ijro: ${ortacha.toFixed(1)} kadr/s o'rtacha, eng kami ${Math.min(...rates)} (${rates.join(', ')}); yuklama ${yuklama()}`);
  console.log(`  byudjet: 30 kadr/s ${ortacha >= 30 ? 'bajarildi' : 'bajarilmadi'}, 60 kadr/s ${ortacha >= 60 ? 'bajarildi' : 'bajarilmadi'}`);
  if (sahifa !== null) console.log(`  sahifaning o'z kadrlari: ${sahifa.toFixed(0)} kadr/s`);
}

/** The sample without the parts the run drops. */
async function dropParts(papka) {
  if (olib.length === 0) return;
  const fayl = path.join(papka, 'loyiha.json');
  const l = JSON.parse(await readFile(fayl, 'utf8'));
  l.kliplar = l.kliplar
    .filter((k) => !(olib.includes('matn') && k.turi === 'matn') && !(olib.includes('ovoz') && k.turi === 'ovoz'))
    .map((k) => ({ ...k, ...(olib.includes('harakat') ? { harakat: null } : {}), ...(olib.includes('otish') ? { otish: null } : {}) }));
  await writeFile(fayl, JSON.stringify(l));
}

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-montaj-olchov-'));
let program;
let brauzer;
try {
  const papka = await writeSample(work, Math.max(4000, (soniya + 2) * 1000));
  await dropParts(papka);
  let manzil;
  ({ program, manzil } = await startHeadless(work, {
    LUMIVAR_URL_YANGILANISH: 'http://127.0.0.1:9',
    LUMIVAR_URL_YANGILIK: 'http://127.0.0.1:9',
  }));

  // The project is a recent one: the projects section opens it from its card.
  const songgi = await fetch(`${manzil}ipc/songgilar_yoz`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna', ochilgan: '' }] } }),
  });
  if (!songgi.ok) throw new Error(`songgilar_yoz: ${songgi.status}`);

  for (const dvigatel of dvigatellar) {
    if (dvigatel !== 'chromium') {
      const { rates, sahifa } = await webkitPlayback(manzil, papka, work, dvigatel === 'webkit-gl');
      report(dvigatel === 'webkit' ? 'WebKitGTK' : 'WebKitGTK, GL kanvas', rates, sahifa);
    }
    else {
      const playwright = await import(pathToFileURL(fromE2e.resolve('playwright')).href);
      const { chromium } = playwright.default ?? playwright;
      brauzer = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required'] });
      await chromiumRun(brauzer, manzil, papka);
    }
  }
} finally {
  await brauzer?.close();
  program?.kill('SIGTERM');
  await rm(work, { recursive: true, force: true });
}

/** Playback rates and drag latency in Chromium. */
async function chromiumRun(brauzer, manzil, papka) {
  const page = await brauzer.newPage({ viewport: { width: 1920, height: 1080 } });
  await page.goto(manzil);
  await page.evaluate((s) => {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('pleyer:sifat', s);
  }, sifat);
  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  const canvas = page.locator('canvas[data-prevyu]');
  await canvas.waitFor({ state: 'attached' });
  await page.waitForFunction(() => document.querySelector('canvas[data-prevyu]')?.getAttribute('data-aniq') === 'true', null, { timeout: 30000 });

  // Playback: the worker's own one-second rates.
  await page.locator('[data-ijro]').click();
  const rates = [];
  const bosh = Date.now();
  let oldingi = null;
  while (Date.now() - bosh < soniya * 1000) {
    await page.waitForTimeout(250);
    const fps = await canvas.getAttribute('data-fps');
    if (fps !== null && fps !== oldingi) rates.push(Number(fps));
    oldingi = fps;
  }
  await page.keyboard.press('Space');
  report('Chromium', rates);
  // Drag latency (needs the text clip the drag moves).
  if (!olib.includes('matn')) await measureDrag(page);
}

/** Drag latency: pointer moves over the timeline, each timed to the first frame painted after the clip's box moved. */
async function measureDrag(page) {
  for (let i = 0; i < 4; i++) await page.keyboard.press('=');
  await page.evaluate(() => {
    const g = globalThis;
    g.sudrovOlchov = { kirish: 0, namunalar: [] };
    addEventListener('pointermove', (e) => (g.sudrovOlchov.kirish = e.timeStamp), true);
    new MutationObserver((ozgarishlar) => {
      if (!ozgarishlar.some((o) => o.target.dataset?.klip === 'k3')) return;
      const kirish = g.sudrovOlchov.kirish;
      requestAnimationFrame(() => g.sudrovOlchov.namunalar.push(performance.now() - kirish));
    }).observe(document.querySelector('.t'), { attributes: true, attributeFilter: ['style'], subtree: true });
  });
  await page.keyboard.press('Home');
  const r = await page.locator('[data-klip="k3"]').boundingBox();
  await page.mouse.move(r.x + r.width / 2, r.y + r.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 60; i++) {
    await page.mouse.move(r.x + r.width / 2 + i * 3, r.y + r.height / 2);
    await page.waitForTimeout(20);
  }
  await page.mouse.up();
  const kechikish = (await page.evaluate(() => globalThis.sudrovOlchov.namunalar)).sort((a, b) => a - b);
  const median = kechikish[Math.floor(kechikish.length / 2)];
  const p95 = kechikish[Math.floor(kechikish.length * 0.95)];
  console.log(`sudrash: kirishdan chizilgunicha mediana ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms (${kechikish.length} harakat)`);
  console.log(`  byudjet: 33.3 ms (30 kadr/s) ${p95 <= 33.3 ? 'bajarildi' : 'bajarilmadi'}, 16.7 ms (60 kadr/s) ${p95 <= 16.7 ? 'bajarildi' : 'bajarilmadi'}`);
}
