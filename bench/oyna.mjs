// The desktop window's start: the program in desktop mode on a display of its own (Xvfb), the
// screen watched 25 times a second from the start. Prints, as medians of the runs, when the window
// first shows (the screen is no longer black), when the web view reports its page loaded (the host's
// start log), and when the page's first content is on screen: text and shapes inside the window, seen
// as many sharp steps between neighbouring pixels away from the window's border (a plain window, its
// edges and the pointer have none). The frame counted as first content and the one a second and a
// half later are saved as PNGs, to be looked at. Run by hand, in a D-Bus session with a keyring as
// the program expects:
//   scripts/test-session node bench/oyna.mjs [runs] [NAME=value ...]
// (LUMIVAR_BIN names the program; NAME=value settings go to the program's environment, e.g.
// WEBKIT_DISABLE_COMPOSITING_MODE=1 to compare; LUMIVAR_OYNA_KADRLAR names the PNGs' folder.)
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { root } from './dastur.mjs';

const runs = Number(process.argv[2] ?? 5);
const env = Object.fromEntries(process.argv.slice(3).map((a) => a.split(/=(.*)/s).slice(0, 2)));
const kadrlar = process.env.LUMIVAR_OYNA_KADRLAR ?? path.join(tmpdir(), 'lumivar-oyna-kadrlar');
const [W, H] = [640, 512];
/** The screen is grabbed at 1280x1024 without the pointer and shrunk to this grey picture. */
const frameBytes = W * H;
/** Neighbouring pixels this many levels apart make a sharp step (a window's scaled edge is 7 apart). */
const stepLevels = 32;
/** The window's outer band left out of the count, in pixels of the grey picture. */
const border = 8;
/** Content: sharp steps on at least this share of the window's interior, in at least this many levels. */
const [contentShare, contentLevels] = [0.004, 12];
/** How long the screen is watched after the first content, for the frame saved beside it. */
const afterMs = 1500;

/** Starts Xvfb on a free display; answers with its process and the display name. */
function startXvfb() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let out = '';
    x.stdio[3].setEncoding('utf8').on('data', (s) => {
      out += s;
      if (out.includes('\n')) resolve({ x, display: `:${out.trim()}` });
    });
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

/**
 * How the grey picture looks: 'qora' (nothing shown), 'tekis' (a window without text or shapes) or
 * 'mazmun', with the count of sharp steps and of levels inside the window.
 */
export function classify(kadr, w = W, h = H) {
  // The window is the box of everything not black (the screen around it is black).
  let [x0, y0, x1, y1] = [w, h, -1, -1];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      if (kadr[y * w + x] > 2) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
  }
  if (x1 - x0 < 2 * border + 2 || y1 - y0 < 2 * border + 2) return { tur: 'qora', qirra: 0, darajalar: 0 };
  const darajalar = new Uint32Array(256);
  let qirra = 0;
  for (let y = y0 + border; y < y1 - border; y++) {
    for (let x = x0 + border; x < x1 - border; x++) {
      const i = y * w + x;
      const v = kadr[i];
      darajalar[v]++;
      if (Math.abs(v - kadr[i + 1]) >= stepLevels || Math.abs(v - kadr[i + w]) >= stepLevels) qirra++;
    }
  }
  const ichki = (x1 - x0 - 2 * border) * (y1 - y0 - 2 * border);
  // A level counts when it covers a few pixels, so the smoothing between two colours adds none.
  const soni = darajalar.filter((n) => n >= 8).length;
  const tur = qirra >= ichki * contentShare && soni >= contentLevels ? 'mazmun' : 'tekis';
  return { tur, qirra, darajalar: soni };
}

/** Writes the grey picture as a PNG. */
function savePng(kadr, fayl) {
  const f = spawn('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'rawvideo', '-pix_fmt', 'gray', '-s', `${W}x${H}`, '-i', '-', fayl], { stdio: ['pipe', 'ignore', 'inherit'] });
  f.stdin.end(kadr);
  return new Promise((resolve, reject) => f.on('exit', (code) => (code === 0 ? resolve(fayl) : reject(new Error(`ffmpeg ${code}`)))));
}

async function once(work, nomi) {
  const { x, display } = await startXvfb();
  const home = path.join(work, `home-${Date.now()}`);
  await mkdir(path.join(home, '.local/share'), { recursive: true });
  let program = null;
  let grab = null;
  try {
    grab = spawn('ffmpeg', ['-loglevel', 'error', '-f', 'x11grab', '-draw_mouse', '0', '-framerate', '25', '-video_size', '1280x1024', '-i', display,
      '-vf', `scale=${W}:${H}:flags=area,format=gray`, '-f', 'rawvideo', '-'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const vaqtlar = { oyna: null, yuklandi: null, mazmun: null };
    let bosh = null;
    let buf = Buffer.alloc(0);
    let birinchi = null;
    let keyingi = null;
    let tayyor;
    const tugadi = new Promise((f) => (tayyor = f));
    grab.stdout.on('data', (b) => {
      buf = Buffer.concat([buf, b]);
      while (buf.length >= frameBytes) {
        const kadr = Buffer.from(buf.subarray(0, frameBytes));
        buf = buf.subarray(frameBytes);
        if (bosh === null) {
          // The first frame is seen: the grab runs, the program starts now.
          bosh = performance.now();
          program = spawn(process.env.LUMIVAR_BIN ?? path.join(root, 'build/lumivar'), [], {
            env: { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, '.local/share'), DISPLAY: display, LUMIVAR_OYNASIZ: '', ...env },
            stdio: ['ignore', 'ignore', 'pipe'],
          });
          let log = '';
          program.stderr.setEncoding('utf8').on('data', (s) => {
            log += s;
            if (vaqtlar.yuklandi === null && /^sahifa yuklandi main$/m.test(log)) vaqtlar.yuklandi = performance.now() - bosh;
          });
          continue;
        }
        const t = performance.now() - bosh;
        const k = classify(kadr);
        if (k.tur !== 'qora' && vaqtlar.oyna === null) vaqtlar.oyna = t;
        if (k.tur === 'mazmun' && vaqtlar.mazmun === null) {
          vaqtlar.mazmun = t;
          birinchi = { kadr, ...k };
        }
        if (vaqtlar.mazmun !== null && t >= vaqtlar.mazmun + afterMs && keyingi === null) keyingi = { kadr, ...k };
        if ((keyingi !== null && vaqtlar.yuklandi !== null) || t > 30_000) tayyor();
      }
    });
    await tugadi;
    const saqlangan = [];
    if (birinchi) saqlangan.push(`${await savePng(birinchi.kadr, path.join(kadrlar, `${nomi}-mazmun.png`))} (${birinchi.qirra} qirra, ${birinchi.darajalar} daraja)`);
    if (keyingi) saqlangan.push(`${await savePng(keyingi.kadr, path.join(kadrlar, `${nomi}-keyin.png`))} (${keyingi.qirra} qirra, ${keyingi.darajalar} daraja)`);
    return { ...vaqtlar, saqlangan };
  } finally {
    grab?.kill('SIGTERM');
    program?.kill('SIGTERM');
    await new Promise((f) => (program && program.exitCode === null ? program.on('exit', f) : f()));
    x.kill('SIGTERM');
    await new Promise((f) => (x.exitCode === null ? x.on('exit', f) : f()));
  }
}

const median = (a) => {
  const b = a.filter((v) => v !== null).sort((p, q) => p - q);
  return b.length ? b[Math.floor((b.length - 1) / 2)] : null;
};
const s = (ms) => (ms === null ? '?' : `${(ms / 1000).toFixed(2)} s`);
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const work = await mkdtemp(path.join(tmpdir(), 'lumivar-oyna-olchov-'));
  await mkdir(kadrlar, { recursive: true });
  try {
    console.log(`yuklama (1/5/15 daqiqa): ${load()}, ${cpus().length} yadro; ${JSON.stringify(env)}`);
    const natijalar = [];
    const nom = new Date().toISOString().replace(/[:.]/g, '-');
    for (let i = 0; i < runs; i++) {
      const v = await once(work, `${nom}-${i + 1}`);
      natijalar.push(v);
      console.log(`  ${i + 1}: oyna ${s(v.oyna)}, sahifa yuklandi ${s(v.yuklandi)}, birinchi mazmun ${s(v.mazmun)}; yuklama ${loadavg()[0].toFixed(1)}`);
      for (const f of v.saqlangan) console.log(`     ${f}`);
    }
    const m = (k) => s(median(natijalar.map((v) => v[k])));
    console.log(`mediana: oyna ${m('oyna')}, sahifa yuklandi ${m('yuklandi')}, birinchi mazmun ${m('mazmun')}`);
    console.log(`yuklama (1/5/15 daqiqa): ${load()}`);
  } finally {
    await rm(work, { recursive: true, force: true });
  }
}
