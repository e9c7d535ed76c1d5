// The export in WebKitGTK 4.1, the engine of the program's desktop window, set up as the program
// sets up its own view: under Xvfb the sample project is exported through the dialog with the
// engine's own H.264 and AAC encoders (GStreamer), and the file is checked like Chromium's.
import { test, expect, type Lumivar } from './lumivar';
import { spawn, spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ranglar, writeSampleProject } from '../eksport-namuna/namuna';
import { PSNR_MIN, buildTestEntry, decodedFrame, decodedPixels, decodeWhole, expectColoursClose, probe, removeTestEntry, testEntryAddress, topLevelBoxes, lumaPsnr, videoBitrate } from './eksportSahifa';

// The test's own decoding module (sinov.js) brings a second copy of the media library into the page.
// Whichever copy runs second logs it: the test's module, or the editor's code the page loads ahead.
test.use({ expectedPageErrors: [/^console: \[WARNING\]\nMediabunny was loaded twice\./] });

const driver = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../eksport-namuna/webkit_oyna.py');

/** Why this machine cannot run the test, or null. */
function missing(): string | null {
  if (spawnSync('xvfb-run', ['--help'], { stdio: 'ignore' }).error) return 'xvfb-run is not installed';
  const gi = spawnSync('/usr/bin/python3', ['-c', "import gi; gi.require_version('Gtk', '3.0'); gi.require_version('WebKit2', '4.1')"], { stdio: 'ignore' });
  return gi.status === 0 ? null : 'python3-gi with WebKit2 4.1 is not installed';
}

let entry = '';

test.beforeAll(async () => {
  test.setTimeout(180_000);
  if (missing() === null) entry = await buildTestEntry();
});

test.afterAll(() => removeTestEntry(entry));

/** Exports the project in `papka` through the dialog in a WebKitGTK window; answers the file. */
async function exportInWebKit(lumivar: Lumivar, papka: string): Promise<string> {
  const manzil = await testEntryAddress(lumivar, entry);
  const natija = await new Promise<{ code: number | null; out: string }>((resolve) => {
    const p = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', '/usr/bin/python3', driver, lumivar.manzil, manzil, papka, '200'], {
      env: { ...process.env, HOME: lumivar.home },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    p.stdout.setEncoding('utf8').on('data', (s: string) => (out += s));
    p.stderr.setEncoding('utf8').on('data', (s: string) => (out += s));
    p.on('exit', (code) => resolve({ code, out }));
  });
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  const qator = natija.out.split('\n').find((l) => l.startsWith('natija ') || l.startsWith('xato '));
  expect(qator, natija.out).toMatch(new RegExp(`^natija Tayyor: ${fayl.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} \\| `));
  expect(await topLevelBoxes(fayl)).toEqual(['ftyp', 'moov', 'free', 'mdat']);
  return fayl;
}

test('WebKitGTK exports the sample project with its own encoders to H.264 + AAC-LC', async ({ lumivar }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Namuna');
  await writeSampleProject(papka, 4000);
  const fayl = await exportInWebKit(lumivar, papka);
  const { video, audio, duration } = probe(fayl);
  expect(video).toMatchObject({ codec_name: 'h264', width: 1920, height: 1080, nb_read_frames: '120', color_range: 'tv', color_space: 'bt709', color_transfer: 'bt709' });
  expect(audio).toMatchObject({ codec_name: 'aac', profile: 'LC', sample_rate: '48000', channels: 2 });
  expect(duration).toBeGreaterThan(3.95);
  const nuqtalar: [number, number][] = [
    [480, 270],
    [1440, 270],
    [480, 810],
    [1440, 810],
  ];
  expectColoursClose(decodedPixels(fayl, 1.0, 1920, nuqtalar), Object.values(ranglar.S001), 14);
  const tovush = decodeWhole(fayl);
  expect(tovush.max).toBeGreaterThan(-18);
  expect(tovush.max).toBeLessThan(-14);
});

test("WebKitGTK's detailed 1080p30 export has its index ahead of the media and frames that match the compositor's stills", async ({ lumivar, page }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(300_000);
  const papka = path.join(lumivar.home, 'Ayrimli');
  await writeSampleProject(papka, 6000, true);
  const fayl = await exportInWebKit(lumivar, papka);
  // The engine's encoder (GStreamer's openh264enc) spends about 5.8 of the 8 Mbit/s asked here, and
  // no encoder setting the page can give changes that: its bitrate is not checked in this engine.
  expect(videoBitrate(fayl)).toBeGreaterThan(0.5 * 8e6);

  // The stills come from Chromium: times without text, whose glyphs the two engines draw apart.
  await page.goto(lumivar.manzil);
  await page.addScriptTag({ url: await testEntryAddress(lumivar, entry), type: 'module' });
  await page.waitForFunction(() => 'eksportSinovi' in globalThis);
  for (const t of [0.2, 2.25, 4.5]) {
    const still = Buffer.from(await page.evaluate(([p, ms]) => globalThis.eksportSinovi.rasm(p, 1080, ms), [papka, t * 1000] as const), 'base64');
    const dB = lumaPsnr(decodedFrame(fayl, t), still);
    expect(dB, `PSNR at ${t} s`).toBeGreaterThan(PSNR_MIN);
  }
});
