// The desktop window's start: the program in desktop mode on a display of its own (Xvfb), the
// screen watched 25 times a second from the start. Prints, as medians of the runs, when the window
// first shows (the screen is no longer black), when the web view reports its page loaded (the host's
// start log), and when the page's first content is on screen (the window is no longer one plain
// colour). Run by hand, in a D-Bus session with a keyring as the program expects:
//   scripts/test-session node bench/oyna.mjs [runs] [NAME=value ...]
// (LUMIVAR_BIN names the program; NAME=value settings go to the program's environment, e.g.
// WEBKIT_DISABLE_COMPOSITING_MODE=1 to compare.)
import { spawn } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { root } from './dastur.mjs';

const runs = Number(process.argv[2] ?? 5);
const env = Object.fromEntries(process.argv.slice(3).map((a) => a.split(/=(.*)/s).slice(0, 2)));
const [W, H] = [320, 256];
/** The screen is grabbed at 1280x1024 and shrunk to this grey picture. */
const frameBytes = W * H;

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

/** How the grey picture looks: 'qora' (nothing shown), 'tekis' (one plain colour over the window) or 'mazmun'. */
function classify(kadr) {
  const soni = new Uint32Array(256);
  for (const v of kadr) soni[v]++;
  if (soni[0] > frameBytes * 0.98) return 'qora';
  // The most common colour other than the black around the window is its background.
  let fon = 1;
  for (let v = 1; v < 256; v++) if (soni[v] > soni[fon]) fon = v;
  let boshqa = 0;
  for (let v = 1; v < 256; v++) if (Math.abs(v - fon) > 6) boshqa += soni[v];
  return boshqa > frameBytes * 0.003 ? 'mazmun' : 'tekis';
}

async function once(work) {
  const { x, display } = await startXvfb();
  const home = path.join(work, `home-${Date.now()}`);
  await mkdir(path.join(home, '.local/share'), { recursive: true });
  let program = null;
  let grab = null;
  try {
    grab = spawn('ffmpeg', ['-loglevel', 'error', '-f', 'x11grab', '-framerate', '25', '-video_size', '1280x1024', '-i', display,
      '-vf', `scale=${W}:${H}:flags=area,format=gray`, '-f', 'rawvideo', '-'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const vaqtlar = { oyna: null, yuklandi: null, mazmun: null };
    let bosh = null;
    let buf = Buffer.alloc(0);
    let tayyor;
    const tugadi = new Promise((f) => (tayyor = f));
    grab.stdout.on('data', (b) => {
      buf = Buffer.concat([buf, b]);
      while (buf.length >= frameBytes) {
        const kadr = buf.subarray(0, frameBytes);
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
        if (k !== 'qora' && vaqtlar.oyna === null) vaqtlar.oyna = t;
        if (k === 'mazmun' && vaqtlar.mazmun === null) vaqtlar.mazmun = t;
        if ((vaqtlar.mazmun !== null && vaqtlar.yuklandi !== null) || t > 30_000) tayyor();
      }
    });
    await tugadi;
    return vaqtlar;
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

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-oyna-olchov-'));
try {
  console.log(`yuklama (1/5/15 daqiqa): ${loadavg().map((l) => l.toFixed(1)).join(' ')}, ${cpus().length} yadro; ${JSON.stringify(env)}`);
  const natijalar = [];
  for (let i = 0; i < runs; i++) {
    const v = await once(work);
    natijalar.push(v);
    console.log(`  ${i + 1}: oyna ${s(v.oyna)}, sahifa yuklandi ${s(v.yuklandi)}, birinchi mazmun ${s(v.mazmun)}`);
  }
  const m = (k) => s(median(natijalar.map((v) => v[k])));
  console.log(`mediana: oyna ${m('oyna')}, sahifa yuklandi ${m('yuklandi')}, birinchi mazmun ${m('mazmun')}`);
  console.log(`yuklama (1/5/15 daqiqa): ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  await rm(work, { recursive: true, force: true });
}
