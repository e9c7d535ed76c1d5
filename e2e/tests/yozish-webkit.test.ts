// Typing in the desktop window (WebKitGTK) on a loaded machine: the home page's topic, typed with
// key events as the window hands them to the page at a fast typist's pace and «Yaratish» clicked
// 100 ms after the last key, opens the wizard with the whole topic. WebKit sends a click on at once
// while it hands keys over one at a time, each once the page has handled the one before: a page
// that is slow with each key loses the last ones to the click.
import { spawn, type ChildProcess } from 'node:child_process';
import { startWithKey, stopWithKey } from './kalitOmbori';
import { expect, test } from './lumivar';
import { quietServices } from './qobiq-sahifa';
import { runSteps, webkitMissing } from './webkitOyna';

test.use({ lumivarOptions: quietServices });

/** `soni` busy loops, each ending by itself after `soniya` seconds. */
function loadMachine(soni: number, soniya: number): ChildProcess[] {
  const loop = `const oxiri = Date.now() + ${soniya * 1000}; while (Date.now() < oxiri);`;
  return Array.from({ length: soni }, () => spawn(process.execPath, ['-e', loop], { stdio: 'ignore' }));
}

test('a topic typed on a loaded machine reaches the wizard whole when «Yaratish» is clicked 100 ms after the last key', async ({}, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(150_000);
  const mavzu = 'Misr piramidalari';
  // An AI key, so that the wizard goes straight to its questions, which show the topic.
  const program = await startWithKey('gemini', 'AIzaSinovKaliti0123456789abcdefghijklmn', { LUMIVAR_URL_GEMINI: 'http://127.0.0.1:9' });
  const qadam = `(() => {
  const s = (globalThis.__qadam ??= { bosqich: localStorage.getItem('sinov:sozlandi') ? 'bosh' : 'sozla' });
  const q = (t) => document.querySelector(t);
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('sinov:sozlandi', '1');
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'qayta') return '';
  if (s.bosqich === 'bosh') {
    const maydon = q('.hero-kiritish input');
    const tugma = q('.hero-tugma');
    if (!maydon || !tugma || maydon.disabled) return '';
    maydon.focus();
    const r = tugma.getBoundingClientRect();
    s.bosqich = 'usta';
    s.bosh = performance.now();
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(mavzu)}, oraliq: 120, bosish: 100, x: r.x + r.width / 2, y: r.y + r.height / 2 });
  }
  if (s.bosqich === 'usta') {
    // Past the wizard's readiness step (a channel is optional).
    const davom = q('[data-usta-davom]');
    if (davom && !davom.disabled) davom.click();
    const t = q('[data-usta-mavzu]');
    if (!t && performance.now() - s.bosh < 30000) return '';
    s.qiymat = t?.value ?? null;
    s.bosqich = 'tamom';
    return 'kadr ' + ${JSON.stringify(info.outputPath('usta-mavzu.png'))};
  }
  return 'natija ' + JSON.stringify({ usta: s.qiymat, maydon: q('.hero-kiritish input')?.value ?? null });
})()`;
  // Two busy loops, besides whatever else the machine runs.
  const yuk = loadMachine(2, 100);
  try {
    const { natija, out } = await runSteps(program, qadam, 90);
    expect(natija, out).toBe(JSON.stringify({ usta: mavzu, maydon: mavzu }));
  } finally {
    for (const p of yuk) p.kill('SIGKILL');
    await stopWithKey(program, 'gemini');
  }
});
