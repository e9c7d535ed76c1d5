// Frames drawn per second by the compositor in a worker, in Chromium: a 1080p frame with three
// picture layers (one with a motion, one with a blurred cover and a filter), a crossfade and two
// text layers, each frame made into a video frame as the export does. Run by hand:
//   node bench/kadr.mjs [seconds]      (LUMIVAR_KADR_GPU=1 lets Chromium use the graphics card)
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { kadrSahifasi } from '../e2e/kadr-namuna/xizmat.mjs';

const e2e = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../e2e');
const playwright = await import(pathToFileURL(createRequire(path.join(e2e, 'package.json')).resolve('playwright')).href);
const { chromium } = playwright.default ?? playwright;

const soniya = Number(process.argv[2] ?? 5);
const sahifa = await kadrSahifasi();
const brauzer = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', ...(process.env.LUMIVAR_KADR_GPU === '1' ? [] : ['--disable-gpu'])],
});
try {
  const page = await brauzer.newPage();
  await page.goto(sahifa.manzil);
  await page.waitForSelector('body[data-tayyor="1"]', { state: 'attached' });
  await page.evaluate(() => kadrSinov.olchov(1000));
  const { fps, kadrlar } = await page.evaluate((ms) => kadrSinov.olchov(ms), soniya * 1000);
  console.log(`1920x1080, 3 rasm + o'tish + 2 yozuv: ${fps.toFixed(1)} kadr/s (${kadrlar} kadr, ${soniya} s)`);
  // Where the time of a frame goes: each part of the frame alone, over the black background.
  const { qismlar } = await page.evaluate((ms) => kadrSinov.tarkib(ms), 1000);
  for (const [nom, ms] of Object.entries(qismlar)) console.log(`  ${nom.padEnd(24)} ${ms.toFixed(2).padStart(6)} ms/kadr`);
} finally {
  await brauzer.close();
  await sahifa.yop();
}
