// The program's pages run in WebKitGTK 4.1, the engine of its desktop window, set up as the program
// sets up its own view (the drivers in eksport-namuna/), under Xvfb against a headless program.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Lumivar } from './lumivar';

const namunalar = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../eksport-namuna');
/** Exports a project through the export dialog's test entry (see the script). */
export const exportDriver = path.join(namunalar, 'webkit_oyna.py');
/** Runs a page with a step script (see the script). */
export const pageDriver = path.join(namunalar, 'webkit_sahifa.py');

/** Why this machine cannot run WebKitGTK pages, or null. */
export function webkitMissing(): string | null {
  if (spawnSync('xvfb-run', ['--help'], { stdio: 'ignore' }).error) return 'xvfb-run is not installed';
  const gi = spawnSync('/usr/bin/python3', ['-c', "import gi; gi.require_version('Gtk', '3.0'); gi.require_version('WebKit2', '4.1')"], { stdio: 'ignore' });
  return gi.status === 0 ? null : 'python3-gi with WebKit2 4.1 is not installed';
}

/** The process groups of the drivers still running in this worker. */
const drivers = new Set<number>();

// A worker that ends (torn down after a test that failed or timed out) takes its drivers, their
// display and their engine's processes with it.
process.on('exit', () => {
  for (const group of drivers) {
    try {
      process.kill(-group, 'SIGKILL');
    } catch {
      // Ended meanwhile.
    }
  }
});

/** Runs a WebKitGTK driver under Xvfb with the program's home, in a process group of its own; answers its output. */
export function runUnderXvfb(lumivar: Pick<Lumivar, 'home'>, args: string[]): Promise<string> {
  return new Promise((resolve) => {
    const p = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', '/usr/bin/python3', ...args], {
      env: { ...process.env, HOME: lumivar.home },
      stdio: ['ignore', 'pipe', 'pipe'],
      detached: true,
    });
    if (p.pid !== undefined) drivers.add(p.pid);
    let out = '';
    p.stdout.setEncoding('utf8').on('data', (s: string) => (out += s));
    p.stderr.setEncoding('utf8').on('data', (s: string) => (out += s));
    p.on('exit', () => {
      if (p.pid !== undefined) drivers.delete(p.pid);
      resolve(out);
    });
  });
}

/**
 * Runs the step script `qadam` on the program's main page in WebKitGTK for at most `soniya` seconds.
 * Answers the text after the script's "natija " line (null when it gave none) and the driver's output.
 */
export async function runSteps(lumivar: Pick<Lumivar, 'home' | 'manzil'>, qadam: string, soniya: number): Promise<{ natija: string | null; out: string }> {
  const ish = await mkdtemp(path.join(tmpdir(), 'lumivar-qadam-'));
  try {
    const fayl = path.join(ish, 'qadam.js');
    await writeFile(fayl, qadam);
    const out = await runUnderXvfb(lumivar, [pageDriver, lumivar.manzil, fayl, String(soniya)]);
    return { natija: /^natija (.*)$/m.exec(out)?.[1] ?? null, out };
  } finally {
    await rm(ish, { recursive: true, force: true });
  }
}

/**
 * A step script that opens the recent project `papka` from its card as a returning user (the tour
 * seen, `saqlangan` stored), then runs `keyingi` at every step: statements that see `s` (the steps'
 * state, whose `bosqich` is "ochildi" once the card was clicked), `q` (querySelector), `papka` and
 * `hostEvent(olay, yuk)`, and return "" to go on or "natija <text>" to end. `hostEvent` hands the
 * page an event as the host sends it (a drop on the window, which a headless program never sends):
 * it goes through the page's socket that last sent a command, from the card's click on. With
 * `kartada`, the card is clicked once it holds an element that the selector finds (its cover).
 */
export function openProjectSteps(papka: string, saqlangan: Record<string, string>, keyingi: string, kartada?: string): string {
  const qiymatlar = { 'zentovira:tanishuv-korildi': '1', ...saqlangan, 'sinov:sozlandi': '1' };
  return `(() => {
  const papka = ${JSON.stringify(papka)};
  const s = (globalThis.__qadam ??= { bosqich: localStorage.getItem('sinov:sozlandi') ? 'karta' : 'sozla' });
  const q = (t) => document.querySelector(t);
  if (s.bosqich === 'sozla') {
    for (const [k, v] of Object.entries(${JSON.stringify(qiymatlar)})) localStorage.setItem(k, v);
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'qayta') return '';
  const hostEvent = (olay, yuk) => s.soket.dispatchEvent(new MessageEvent('message', { data: JSON.stringify({ olay, yuk }) }));
  if (s.bosqich === 'karta') {
    const k = q('[data-songgi="' + CSS.escape(papka) + '"]');
    if (!k || (${JSON.stringify(kartada ?? null)} !== null && !k.querySelector(${JSON.stringify(kartada ?? '*')}))) return '';
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (...a) { s.soket = this; return send.apply(this, a); };
    k.click();
    s.bosqich = 'ochildi';
    return '';
  }
${keyingi}
})()`;
}

/** Like `openProjectSteps`, and then into the montage editor: `keyingi` first sees `bosqich` "montaj" once the editor holds the project. */
export function openEditorSteps(papka: string, saqlangan: Record<string, string>, keyingi: string): string {
  return openProjectSteps(
    papka,
    saqlangan,
    `  if (s.bosqich === 'ochildi') {
    const m = q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-montaj-och]');
    if (m) { m.click(); s.bosqich = 'montajKut'; }
    return '';
  }
  // The editor edits once the program has given it the project's hold.
  if (s.bosqich === 'montajKut') {
    if (q('[data-montaj][data-tutish="tutadi"]')) s.bosqich = 'montaj';
    return '';
  }
${keyingi}`,
  );
}
