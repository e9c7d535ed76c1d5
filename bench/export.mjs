// The export's speed as a real-time factor (export time / video length) for the 60-second 1080p30
// sample project, beside the time its encoder takes for the same number of frames alone (ten stills
// of the video, made into frames as the export makes them). The export runs as the dialog runs it:
// in Chromium against the headless program, through the bridge and the file sink. Run by hand:
//   node bench/export.mjs [seconds]        (LUMIVAR_BIN names the program; default build/lumivar)
import { mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { root, startHeadless, writeSample } from './dastur.mjs';
import { buildExportEntry } from '../e2e/eksport-namuna/sahifa.mjs';

const fromE2e = createRequire(path.join(root, 'e2e/package.json'));
const soniya = Number(process.argv[2] ?? 60);

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-eksport-olchov-'));
let program;
let brauzer;
try {
  const papka = await writeSample(work, soniya * 1000);

  const entry = path.join(work, 'sahifa');
  await buildExportEntry(entry);

  let manzil;
  ({ program, manzil } = await startHeadless(work));
  const ruxsat = await fetch(`${manzil}ipc/media_ruxsat`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ yollar: [entry] }) });
  if (!ruxsat.ok) throw new Error(`media_ruxsat: ${ruxsat.status}`);

  const playwright = await import(pathToFileURL(fromE2e.resolve('playwright')).href);
  const { chromium } = playwright.default ?? playwright;
  brauzer = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
  const page = await brauzer.newPage();
  await page.goto(manzil);
  await page.addScriptTag({ url: `${manzil}fayl${entry.split('/').map(encodeURIComponent).join('/')}/sinov.js`, type: 'module' });
  await page.waitForFunction(() => 'eksportSinovi' in globalThis);
  const r = await page.evaluate((p) => globalThis.eksportSinovi.olchov(p, 1080, 30), papka);

  const jami = r.jamiMs / 1000;
  const eksport = r.eksport.sarfMs / 1000;
  const kodlash = r.kodlashMs / 1000;
  console.log(`${soniya} s, 1920x1080, 30 kadr/s (${r.kadrlar} kadr), ${r.eksport.kodek}, kadrlar: ${r.kadrYoli}`);
  console.log(`eksport:        ${eksport.toFixed(1)} s, real vaqtdan x${(eksport / jami).toFixed(2)} (${(r.kadrlar / eksport).toFixed(1)} kadr/s), ${(r.eksport.baytlar / 1048576).toFixed(1)} MB`);
  console.log(`faqat kodlash:  ${kodlash.toFixed(1)} s, real vaqtdan x${(kodlash / jami).toFixed(2)} (${(r.kadrlar / kodlash).toFixed(1)} kadr/s)`);
} finally {
  await brauzer?.close();
  program?.kill('SIGTERM');
  await rm(work, { recursive: true, force: true });
}
