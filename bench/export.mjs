// The export's speed as a real-time factor (export time / video length) for the 1080p30 sample
// project, in one run: our export in Chromium (as the dialog runs it: against the headless program,
// through the bridge and the file sink), our export in the WebKitGTK window of the desktop program
// (under Xvfb), the time its encoder takes for the same number of frames alone (ten stills of the
// video, made into frames as the export makes them), and a command-line reference on the same length
// (ffmpeg, libx264 veryfast, a six-picture zoom slideshow with AAC 192k; once at x264's own rate
// control, once at the export's 8 Mbit/s). "webkit-gl" runs the WebKitGTK window with its canvases
// drawn through GL, as the program's window did before, to compare. Beside each: the cores
// busy while it ran and the peak memory of the process that holds the page and its workers (the
// whole process for ffmpeg). After each export of ours, its colours: the sample's flat colour fields
// decoded from the MP4 against their exact limited-range BT.709 levels (the largest difference in
// levels, and the PSNR of luma and chroma over the fields). Run by hand:
//   node bench/export.mjs [seconds] [chromium] [webkit] [webkit-gl] [ffmpeg]
// (LUMIVAR_BIN names the program, default build/lumivar; naming parts runs only those, e.g. a
// 30-minute memory run of Chromium alone: node bench/export.mjs 1800 chromium)
import { spawn, spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { cpus, loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { root, startHeadless, writeSample } from './dastur.mjs';
import { buildExportEntry } from '../e2e/eksport-namuna/sahifa.mjs';

const fromE2e = createRequire(path.join(root, 'e2e/package.json'));
const soniya = Number(process.argv[2] ?? 60);
const qismlar = new Set(process.argv.slice(3));
const ishla = (qism) => qismlar.size === 0 || qismlar.has(qism);
const tick = 100; // clock ticks per second of /proc/<pid>/stat
const pageSize = 4096;

/** Every live process as {pid, ppid, cpu seconds, rss bytes, command line}. */
function processes() {
  const royxat = [];
  for (const nom of readdirSync('/proc')) {
    if (!/^\d+$/.test(nom)) continue;
    try {
      const stat = readFileSync(`/proc/${nom}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      royxat.push({
        pid: Number(nom),
        ppid: Number(f[1]),
        cpu: (Number(f[11]) + Number(f[12])) / tick,
        rss: Number(f[21]) * pageSize,
        cmd: readFileSync(`/proc/${nom}/cmdline`, 'utf8').replaceAll('\0', ' '),
      });
    } catch {
      // ended while being read
    }
  }
  return royxat;
}

/**
 * Samples the processes under `roots` (the benchmark itself: the program, the browsers) every 200 ms: their summed CPU time, and the summed memory of
 * those whose command line matches `page` (the page's process). `cores(from, to)` gives the cores
 * busy between two wall-clock times, `peak` the largest memory seen.
 */
function sampler(roots, page, { xabar = null } = {}) {
  const namunalar = [];
  let peak = 0;
  let hozirgi = 0;
  const bosh = Date.now();
  const olch = () => {
    const hammasi = processes();
    const ichida = new Set(roots().filter(Boolean));
    for (let ozgardi = true; ozgardi; ) {
      ozgardi = false;
      for (const p of hammasi) if (ichida.has(p.ppid) && !ichida.has(p.pid)) ichida.add(p.pid), (ozgardi = true);
    }
    const bizniki = hammasi.filter((p) => ichida.has(p.pid));
    namunalar.push({ t: Date.now(), cpu: bizniki.reduce((s, p) => s + p.cpu, 0) });
    hozirgi = bizniki.filter((p) => page.test(p.cmd)).reduce((s, p) => s + p.rss, 0);
    peak = Math.max(peak, hozirgi);
  };
  olch();
  const soat = setInterval(olch, 200);
  // A long run shows its memory as it goes, so that its course is seen before (or without) its end.
  const davriy = xabar ? setInterval(() => console.log(`  ${((Date.now() - bosh) / 1000).toFixed(0).padStart(5)} s: ${xabar} ${MiB(hozirgi)} (eng ko'pi ${MiB(peak)})`), 60_000) : null;
  const at = (t) => namunalar.reduce((eng, n) => (Math.abs(n.t - t) < Math.abs(eng.t - t) ? n : eng));
  return {
    to: () => (clearInterval(soat), clearInterval(davriy ?? undefined), olch()),
    cores: (dan, gacha) => {
      const [a, b] = [at(dan), at(gacha)];
      return b.t > a.t ? (b.cpu - a.cpu) / ((b.t - a.t) / 1000) : NaN;
    },
    get peak() {
      return peak;
    },
  };
}

const MiB = (b) => `${(b / 1048576).toFixed(0)} MiB`;
const qator = (nom, sek, cores, xotira) =>
  console.log(`${nom.padEnd(26)} ${sek.toFixed(1).padStart(7)} s  x${(sek / soniya).toFixed(2)}  ${Number.isFinite(cores) ? cores.toFixed(2) : '?'} yadro  ${xotira ?? ''}`);

/** Our export in Chromium, and the encoder alone on as many frames. */
async function chromiumExport(manzil, entry, papka) {
  const playwright = await import(pathToFileURL(fromE2e.resolve('playwright')).href);
  const { chromium } = playwright.default ?? playwright;
  const brauzer = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
  try {
    const page = await brauzer.newPage();
    await page.goto(manzil);
    await page.addScriptTag({ url: `${manzil}fayl${entry.split('/').map(encodeURIComponent).join('/')}/sinov.js`, type: 'module' });
    await page.waitForFunction(() => 'eksportSinovi' in globalThis);
    const olchov = sampler(() => [process.pid], /--type=renderer/, { xabar: soniya > 300 ? 'sahifa' : null });
    const r = await page.evaluate((p) => globalThis.eksportSinovi.olchov(p, 1080, 30), papka);
    olchov.to();
    const eksport = r.eksport.sarfMs / 1000;
    console.log(`${soniya} s, 1920x1080, 30 kadr/s (${r.kadrlar} kadr), ${r.eksport.kodek}, kadrlar: ${r.kadrYoli}, ${(r.eksport.baytlar / 1048576).toFixed(1)} MB`);
    qator('eksport (Chromium)', eksport, olchov.cores(r.eksportOxiri - r.eksport.sarfMs, r.eksportOxiri), `sahifa ${MiB(olchov.peak)}`);
    qator('faqat kodlash (Chromium)', r.kodlashMs / 1000, NaN);
    // How long the progress stays at its first report (0 %), then each report as seconds@percent.
    const nol = r.jarayon.find(([, kadr]) => kadr > 0);
    console.log(`  0 %: ${nol ? (nol[0] / 1000).toFixed(1) : '?'} s; ${r.jarayon.map(([ms, kadr]) => `${(ms / 1000).toFixed(1)}@${Math.round((kadr / r.kadrlar) * 100)}`).join(' ')}`);
    console.log(`  ${colourLevels(path.join(papka, 'eksport', 'olchov.mp4'), ranglar)}`);
  } finally {
    await brauzer.close();
  }
}

/** Our export through the dialog in a WebKitGTK window under Xvfb, on the dialog's own choices. */
async function webkitExport(manzil, entry, papka, glKanvas = false) {
  const driver = path.join(root, 'e2e/eksport-namuna/webkit_oyna.py');
  const sahifa = `${manzil}fayl${entry.split('/').map(encodeURIComponent).join('/')}/sinov.js`;
  // xvfb-run leaves its Xvfb behind when it is ended by a signal: the whole group is ended instead.
  const p = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', '/usr/bin/python3', driver, manzil, sahifa, papka, String(soniya * 10 + 300)], {
    env: { ...process.env, HOME: path.join(papka, '..', 'home'), ...(glKanvas ? { LUMIVAR_KANVAS_GL: '1' } : {}) },
    stdio: ['ignore', 'pipe', 'inherit'],
    detached: true,
  });
  const tugadi = new Promise((f) => p.on('exit', f));
  const olchov = sampler(() => [process.pid], /WebKitWebProcess/);
  let out = '';
  const natija = await new Promise((resolve) => {
    p.stdout.setEncoding('utf8').on('data', (s) => {
      out += s;
      const m = /^natija .*\| (\d+) ms$/m.exec(out) ?? /^xato .*$/m.exec(out);
      if (m) resolve({ oxiri: Date.now(), m });
    });
    p.on('exit', () => resolve(null));
  });
  olchov.to();
  try {
    process.kill(-p.pid, 'SIGTERM');
  } catch {
    // the group has ended
  }
  await tugadi;
  // Until the group's last process (Xvfb) is gone.
  for (let i = 0; i < 100; i++) {
    try {
      process.kill(-p.pid, 0);
    } catch {
      break;
    }
    await new Promise((f) => setTimeout(f, 100));
  }
  if (!natija || !natija.m[1]) {
    console.log(`eksport (WebKitGTK${glKanvas ? ', GL kanvas' : ''}): ishlamadi: ${natija?.m[0] ?? out.trim().split('\n').at(-1)}`);
    return;
  }
  const ms = Number(natija.m[1]);
  qator(glKanvas ? 'eksport (WebKitGTK, GL kanvas)' : 'eksport (WebKitGTK)', ms / 1000, olchov.cores(natija.oxiri - ms, natija.oxiri), `sahifa ${MiB(olchov.peak)}`);
  const nol = /\| 0%=(\d+) \|/.exec(natija.m[0])?.[1];
  console.log(`  0 %: ${nol ? (Number(nol) / 1000).toFixed(1) : '?'} s`);
  const fayl = /Tayyor: (.+?) \|/.exec(natija.m[0])?.[1];
  if (fayl) console.log(`  ${describeVideo(fayl)}\n  ${colourLevels(fayl, ranglar)}`);
}

/** Exact limited-range BT.709 [Y, Cb, Cr] of an RGB colour. */
function bt709([r, g, b]) {
  const [R, G, B] = [r / 255, g / 255, b / 255];
  const y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
  return [16 + 219 * y, 128 + (224 * (B - y)) / 1.8556, 128 + (224 * (R - y)) / 1.5748];
}

/**
 * The flat colour fields of the sample in the exported video: patches at the fields' centres (the
 * first picture before its text appears, the second after the crossfade, at three times), decoded
 * as the stream's own 4:2:0 samples, against the exact levels.
 */
function colourLevels(fayl, ranglar, eni = 1920, boyi = 1080) {
  const s1 = ranglar.S001;
  const s2 = ranglar.S002;
  const joylar = [
    [0.2, [[s1.chapTepa, 0.25, 0.25], [s1.ongTepa, 0.75, 0.25], [s1.chapPast, 0.25, 0.75], [s1.ongPast, 0.75, 0.75]]],
    ...[3, soniya / 2, soniya - 0.5].map((t) => [t, [[s2.chap, 0.25, 0.5], [s2.ong, 0.75, 0.5]]]),
  ];
  const farq = [0, 0, 0];
  const qayerda = ['', '', ''];
  const xato = [0, 0, 0];
  const soni = [0, 0, 0];
  for (const [t, maydonlar] of joylar) {
    const { stdout, status } = spawnSync('ffmpeg', ['-v', 'error', '-ss', String(t), '-i', fayl, '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'yuv420p', 'pipe:1'], { maxBuffer: 64 << 20 });
    if (status !== 0 || stdout.length < (eni * boyi * 3) / 2) return "ranglar: kadr o'qilmadi";
    const tekisliklar = [
      { bosh: 0, en: eni, olchov: 1, yarim: 16 },
      { bosh: eni * boyi, en: eni / 2, olchov: 2, yarim: 8 },
      { bosh: (eni * boyi * 5) / 4, en: eni / 2, olchov: 2, yarim: 8 },
    ];
    for (const [rang, fx, fy] of maydonlar) {
      const aniq = bt709(rang);
      tekisliklar.forEach((tk, i) => {
        const cx = Math.round((fx * eni) / tk.olchov);
        const cy = Math.round((fy * boyi) / tk.olchov);
        let yigindi = 0;
        let n = 0;
        for (let y = cy - tk.yarim; y < cy + tk.yarim; y++)
          for (let x = cx - tk.yarim; x < cx + tk.yarim; x++) {
            const v = stdout[tk.bosh + y * tk.en + x];
            yigindi += v;
            xato[i] += (v - aniq[i]) ** 2;
            n++;
          }
        soni[i] += n;
        const f = Math.abs(yigindi / n - aniq[i]);
        if (f > farq[i]) [farq[i], qayerda[i]] = [f, `rgb(${rang.join(',')}) ${t} s da: ${(yigindi / n).toFixed(1)}, aniq ${aniq[i].toFixed(1)}`];
      });
    }
  }
  const psnr = (i) => (10 * Math.log10((255 * 255) / Math.max(1e-9, xato[i] / soni[i]))).toFixed(1);
  return `ranglar: eng katta farq Y ${farq[0].toFixed(1)}, Cb ${farq[1].toFixed(1)}, Cr ${farq[2].toFixed(1)} daraja; PSNR Y ${psnr(0)} dB, Cb ${psnr(1)} dB, Cr ${psnr(2)} dB\n    eng kattasi: Y ${qayerda[0]}; Cb ${qayerda[1]}; Cr ${qayerda[2]}`;
}

/** The video stream's delivered bitrate against the asked one, its profile and B-frames, and the encoder's own note when it wrote one. */
function describeVideo(fayl) {
  const { stdout } = spawnSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'stream=profile,bit_rate,has_b_frames,height,avg_frame_rate', '-of', 'json', fayl], { encoding: 'utf8' });
  const v = JSON.parse(stdout).streams[0];
  const [a, b] = v.avg_frame_rate.split('/').map(Number);
  const sorandi = v.height >= 1080 ? (a / b > 30 ? 12e6 : 8e6) : a / b > 30 ? 7.5e6 : 5e6;
  // x264 leaves its settings in the stream as plain text.
  const x264 = /x264 - core \d+.*? - .*?options: ([^\0]*)/.exec(readFileSync(fayl).subarray(0, 1 << 20).toString('latin1'))?.[1];
  const bor = (k) => x264 && new RegExp(`\\b${k}=([^ ]+)`).exec(x264)?.[1];
  return (
    `video ${(Number(v.bit_rate) / 1e6).toFixed(2)} Mbit/s (so'ralgan ${(sorandi / 1e6).toFixed(0)}), ${v.profile}, B-kadrlar: ${v.has_b_frames}` +
    (x264 ? `, x264: cabac=${bor('cabac')} bframes=${bor('bframes')} rc=${bor('rc')} bitrate=${bor('bitrate')}` : ', x264 emas')
  );
}

/**
 * ffmpeg: six pictures in turn, each zooming in, 1080p30 libx264 veryfast, with the music in AAC
 * 192k; at x264's own rate control, or at `bitrate` (the export's 8M at 1080p30).
 */
function ffmpegReference(papka, work, bitrate = null) {
  const rasmlar = ['S001', 'S002', 'S001', 'S002', 'S001', 'S002'].map((n) => path.join(papka, 'rasm', `${n}.png`));
  const har = soniya / rasmlar.length;
  const kirish = rasmlar.flatMap((r) => ['-framerate', '30', '-loop', '1', '-t', String(har), '-i', r]);
  const filtr =
    rasmlar.map((_, i) => `[${i}]scale=1920:1080,zoompan=z='1+0.001*on':d=1:s=1920x1080:fps=30,setsar=1[v${i}]`).join(';') +
    `;${rasmlar.map((_, i) => `[v${i}]`).join('')}concat=n=${rasmlar.length}:v=1:a=0,format=yuv420p[v]`;
  const { stderr, status } = spawnSync(
    '/usr/bin/time',
    ['-f', '%e %U %S %M', 'ffmpeg', '-v', 'error', '-y', ...kirish, '-i', path.join(papka, 'ovoz', 'musiqa', 'musiqa.wav'), '-filter_complex', filtr,
      '-map', '[v]', '-map', `${rasmlar.length}:a`, '-c:v', 'libx264', '-preset', 'veryfast', ...(bitrate ? ['-b:v', bitrate] : []), '-c:a', 'aac', '-b:a', '192k', '-t', String(soniya), path.join(work, 'ffmpeg.mp4')],
    { encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe'] },
  );
  if (status !== 0) throw new Error(`ffmpeg: ${stderr}`);
  return stderr;
}

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-eksport-olchov-'));
let program;
let ranglar;
try {
  console.log(`yuklama (1/5/15 daqiqa): ${loadavg().map((l) => l.toFixed(1)).join(' ')}, ${cpus().length} yadro`);
  const papka = await writeSample(work, soniya * 1000);
  ({ ranglar } = await import(pathToFileURL(path.join(work, 'namuna.mjs')).href));
  const entry = path.join(work, 'sahifa');
  await buildExportEntry(entry);

  let manzil;
  ({ program, manzil } = await startHeadless(work));
  const ruxsat = await fetch(`${manzil}ipc/media_ruxsat`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ yollar: [entry] }) });
  if (!ruxsat.ok) throw new Error(`media_ruxsat: ${ruxsat.status}`);

  if (ishla('chromium')) await chromiumExport(manzil, entry, papka);
  if (ishla('webkit')) await webkitExport(manzil, entry, papka);
  if (ishla('webkit-gl')) await webkitExport(manzil, entry, papka, true);

  if (ishla('ffmpeg')) {
    for (const bitrate of [null, '8M']) {
      const [e, u, s, kb] = ffmpegReference(papka, work, bitrate).trim().split('\n').at(-1).split(' ').map(Number);
      qator(`ffmpeg libx264 veryfast${bitrate ? ` -b:v ${bitrate}` : ''}`, e, (u + s) / e, `jarayon ${MiB(kb * 1024)}`);
    }
  }
  console.log(`yuklama (1/5/15 daqiqa): ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
  program?.kill('SIGTERM');
  await rm(work, { recursive: true, force: true });
}
