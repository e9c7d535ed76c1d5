// Typing in the desktop window (WebKitGTK) on a loaded machine: the home page's topic, typed with
// key events as the window hands them to the page at a fast typist's pace and «Yaratish» clicked
// 100 ms after the last key, opens the wizard with the whole topic, keys that come after the click
// included; the «Avto» and script screens' topics, typed and started the same way, reach the AI
// whole, and so does an «Avto» topic whose last key reaches the page after the click, and a channel
// name whose last letters reach its form after «Saqlash» is stored whole. WebKit sends
// a click on at once while it hands keys over one at a time, each once the page has handled the one
// before: a page that is slow with each key gets the last ones after the click.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { availableParallelism } from 'node:os';
import path from 'node:path';
import { startWithKey, stopWithKey } from './kalitOmbori';
import { expect, test } from './lumivar';
import { quietServices } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';
import { openProjectSteps, runSteps, webkitMissing } from './webkitOyna';

test.use({ lumivarOptions: quietServices });

/** `soni` busy loops, each ending by itself after `soniya` seconds. */
function loadMachine(soni: number, soniya: number): ChildProcess[] {
  const loop = `const oxiri = Date.now() + ${soniya * 1000}; while (Date.now() < oxiri);`;
  return Array.from({ length: soni }, () => spawn(process.execPath, ['-e', loop], { stdio: 'ignore' }));
}

/** Tries of typing the topic and clicking «Yaratish» in one window. */
const tries = 10;

test('a topic typed on a loaded machine reaches the wizard whole in each of ten tries of clicking «Yaratish» 100 ms after the last key', async ({}, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(600_000);
  const mavzu = 'Misr piramidalari';
  // An AI key, so that the wizard goes straight to its questions, which show the topic.
  const program = await startWithKey('gemini', 'AIzaSinovKaliti0123456789abcdefghijklmn', { LUMIVAR_URL_GEMINI: 'http://127.0.0.1:9' });
  // Each try types the topic at 120 ms a key and clicks 100 ms after the last key; a try is read
  // once the page has had all of its keys, whenever they come. In every other try the page is as
  // slow as a loaded machine makes it, deterministically: each key costs it 150 ms, more than the
  // pace they are typed at, so keys are still on their way at the click, and the first key after
  // the click holds it for 2.5 s, longer than any quiet the typing guard waits for.
  const qadam = `(() => {
  const s = (globalThis.__qadam ??= { bosqich: localStorage.getItem('sinov:sozlandi') ? 'bosh' : 'sozla', urinish: 0, qiymatlar: [] });
  const q = (t) => document.querySelector(t);
  const band = (ms) => { const oxiri = performance.now() + ms; while (performance.now() < oxiri); };
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('sinov:sozlandi', '1');
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'qayta') return '';
  if (!s.tinglaydi) {
    s.tinglaydi = true;
    window.addEventListener('keydown', (e) => { if (e.isTrusted) { s.kalitlar++; if (s.sekin) band(150); } });
    window.addEventListener('click', (e) => { if (e.isTrusted) s.bosildi = true; }, true);
    window.addEventListener('keyup', (e) => { if (e.isTrusted && s.sekin && s.bosildi && !s.toxtadi) { s.toxtadi = true; band(2500); } });
  }
  if (s.bosqich === 'bosh') {
    if (s.urinish === ${tries}) return 'natija ' + JSON.stringify(s.qiymatlar);
    const maydon = q('.hero-kiritish input');
    const tugma = q('.hero-tugma');
    if (!maydon || !tugma || maydon.disabled || q('[data-usta-mavzu], [data-usta-davom]')) return '';
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(maydon, '');
    maydon.dispatchEvent(new Event('input', { bubbles: true }));
    maydon.focus();
    Object.assign(s, { kalitlar: 0, bosildi: false, toxtadi: false, sekin: s.urinish % 2 === 1, bosqich: 'usta' });
    const r = tugma.getBoundingClientRect();
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(mavzu)}, oraliq: 120, bosish: 100, x: r.x + r.width / 2, y: r.y + r.height / 2 });
  }
  if (s.bosqich === 'usta') {
    // Past the wizard's readiness step (a channel is optional).
    const davom = q('[data-usta-davom]');
    if (davom && !davom.disabled) davom.click();
    const t = q('[data-usta-mavzu]');
    if (!t || s.kalitlar < ${mavzu.length}) return '';
    s.qiymatlar.push(t.value);
    s.urinish += 1;
    s.bosqich = 'yopish';
    return s.urinish === 1 ? 'kadr ' + ${JSON.stringify(info.outputPath('usta-mavzu.png'))} : '';
  }
  if (s.bosqich === 'yopish') {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    s.bosqich = 'bosh';
    return '';
  }
  return '';
})()`;
  // Two busy loops per core the run may use, besides whatever else the machine runs.
  const yuk = loadMachine(2 * availableParallelism(), 500);
  try {
    const { natija, out } = await runSteps(program, qadam, 500);
    expect(natija, out).toBe(JSON.stringify(Array.from({ length: tries }, () => mavzu)));
  } finally {
    for (const p of yuk) p.kill('SIGKILL');
    await stopWithKey(program, 'gemini');
  }
});

/**
 * A program with a Gemini key whose fake answers each prompt with no plan after `kechikish` ms (so
 * each run ends by itself once it has asked), and a recent project «Misr» with an empty script work.
 */
async function misrProject(kechikish: number) {
  const prompts: string[] = [];
  const fake = await startFakeGemini(async ({ prompt }) => {
    prompts.push(prompt);
    await new Promise((r) => setTimeout(r, kechikish));
    return 'nothing';
  });
  const program = await startWithKey('gemini', 'AIzaSinovKaliti0123456789abcdefghijklmn', { LUMIVAR_URL_GEMINI: fake.origin });
  const papka = path.join(program.home, 'Loyihalar', 'Misr');
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Misr', nisbat: '16:9', skript: '', sahnalar: [], kliplar: [] }));
  await writeFile(
    path.join(papka, 'ssenariy', 'ish.json'),
    JSON.stringify({ versiya: 3, mavzu: '', sozlama: { shablon: 'ilmiy', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: true } }),
  );
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Misr', ochilgan: '' }] } })).status).toBe(200);
  return { prompts, fake, program, papka };
}

/** Runs of each field below, typed one after another in one window. */
const runs = 3;

for (const [nom, ochish, maydon, tugma, toxtat] of [
  ['«Avto»', `q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-boshqa-amallar]')?.click(); q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-avto-och]')?.click();`, '[data-avto-mavzu]', '[data-avto-boshla]', '[data-avto-toxtat]'],
  ['script', `q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-qadam-och="ssenariy"]')?.click();`, '[data-ss-mavzu]', '[data-ss-yoz]', '[data-ss-toxtat]'],
] as const) {
  test(`a topic typed into the ${nom} field on a loaded machine goes to the AI whole when its button is clicked 100 ms after the last key`, async ({}, info) => {
    test.skip(webkitMissing() !== null, webkitMissing() ?? '');
    test.setTimeout(240_000);
    const mavzu = 'Misr piramidalari';
    // Each answer comes after a while, so the run is seen busy.
    const { prompts, fake, program, papka } = await misrProject(3000);
    const qadam = openProjectSteps(
      papka,
      {},
      `  if (s.bosqich === 'ochildi') {
    ${ochish}
    if (q(${JSON.stringify(maydon)})) { s.bosqich = 'ekran'; s.run = 0; s.qiymatlar = []; }
    return '';
  }
  if (!s.tinglaydi) {
    s.tinglaydi = true;
    window.addEventListener('keydown', (e) => { if (e.isTrusted) s.kalitlar++; }, true);
  }
  const maydon = q(${JSON.stringify(maydon)});
  if (s.bosqich === 'ekran') {
    if (s.run === ${runs}) return 'natija ' + JSON.stringify(s.qiymatlar);
    if (!maydon || maydon.disabled || q(${JSON.stringify(toxtat)})) return '';
    // The first letter is put in beforehand: a blank topic shows a note above the button, which
    // leaves with the first letter and moves the button to where the user then clicks it.
    if (maydon.value !== ${JSON.stringify(mavzu[0])}) {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(maydon, ${JSON.stringify(mavzu[0])});
      maydon.dispatchEvent(new Event('input', { bubbles: true }));
      return '';
    }
    maydon.focus();
    maydon.setSelectionRange(1, 1);
    const r = q(${JSON.stringify(tugma)}).getBoundingClientRect();
    s.bosqich = 'yozildi';
    s.bosh = performance.now();
    s.kalitlar = 0;
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(mavzu.slice(1))}, oraliq: 120, bosish: 100, x: r.x + r.width / 2, y: r.y + r.height / 2 });
  }
  if (s.bosqich === 'yozildi') {
    // Read once the run is seen busy and the page has had all of the try's keys.
    const stop = q(${JSON.stringify(toxtat)});
    if ((!stop || s.kalitlar < ${mavzu.length - 1}) && performance.now() - s.bosh < 30000) return '';
    // The run goes on until it has asked and ends by itself.
    s.qiymatlar.push(maydon?.value ?? null);
    s.run += 1;
    s.bosqich = 'ekran';
    return s.run === 1 ? 'kadr ' + ${JSON.stringify(info.outputPath('yozildi.png'))} : '';
  }
  return '';`,
    );
    const yuk = loadMachine(2, 200);
    try {
      const { natija, out } = await runSteps(program, qadam, 200);
      expect(natija, out).toBe(JSON.stringify(Array.from({ length: runs }, () => mavzu)));
      // The AI was asked about the whole topic, never about a part of it.
      const asked = prompts.map((p) => /Misr p[a-z]*/.exec(p)?.[0]).filter((m) => m !== undefined);
      expect(asked.length, out).toBeGreaterThan(0);
      expect(new Set(asked)).toEqual(new Set([mavzu]));
    } finally {
      for (const p of yuk) p.kill('SIGKILL');
      await stopWithKey(program, 'gemini');
      await fake.close();
    }
  });
}

test('a topic whose last key reaches the «Avto» field after «Boshlash» starts the script step whole in each of three tries', async ({}, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const mavzu = 'Misr piramidalari';
  const { prompts, fake, program, papka } = await misrProject(200);
  // Each try types all but the last letter, clicks «Boshlash» and types the last letter 50 ms after
  // the click. The page is busy for a second as the click comes, as a loaded machine keeps it, so the
  // last key reaches it only after the click, once the start no longer waits for keys. A try is read
  // once the page has had all of its keys, whenever they come.
  const qadam = openProjectSteps(
    papka,
    {},
    `  if (s.bosqich === 'ochildi') {
    q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-boshqa-amallar]')?.click();
    q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-avto-och]')?.click();
    if (q('[data-avto-mavzu]')) { s.bosqich = 'ekran'; s.run = 0; s.qiymatlar = []; }
    return '';
  }
  if (!s.tinglaydi) {
    s.tinglaydi = true;
    window.addEventListener('keydown', (e) => { if (e.isTrusted) s.kalitlar++; }, true);
    window.addEventListener('click', (e) => {
      if (!e.isTrusted || s.bosqich !== 'yozildi') return;
      const oxiri = performance.now() + 1000;
      while (performance.now() < oxiri);
    }, true);
  }
  const maydon = q('[data-avto-mavzu]');
  if (s.bosqich === 'ekran') {
    // The try's run has ended.
    if (!maydon || maydon.disabled || q('[data-avto-toxtat]')) return '';
    if (s.run === 1 && !s.kadr) {
      s.kadr = true;
      return 'kadr ' + ${JSON.stringify(info.outputPath('kech-kalit.png'))};
    }
    if (s.run === ${runs}) return 'natija ' + JSON.stringify(s.qiymatlar);
    if (maydon.value !== ${JSON.stringify(mavzu[0])}) {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(maydon, ${JSON.stringify(mavzu[0])});
      maydon.dispatchEvent(new Event('input', { bubbles: true }));
      return '';
    }
    maydon.focus();
    maydon.setSelectionRange(1, 1);
    const r = q('[data-avto-boshla]').getBoundingClientRect();
    s.bosqich = 'yozildi';
    s.kalitlar = 0;
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(mavzu.slice(1, -1))}, oraliq: 120, bosish: 100, x: r.x + r.width / 2, y: r.y + r.height / 2, kech: ${JSON.stringify(mavzu.slice(-1))}, kechOraliq: 50 });
  }
  if (s.bosqich === 'yozildi') {
    if (s.kalitlar < ${mavzu.length - 1}) return '';
    s.qiymatlar.push(maydon?.value ?? null);
    s.run += 1;
    s.bosqich = 'ekran';
    return '';
  }
  return '';`,
  );
  try {
    const { natija, out } = await runSteps(program, qadam, 200);
    expect(natija, out).toBe(JSON.stringify(Array.from({ length: runs }, () => mavzu)));
    // Every run asked the AI about the whole topic, and the work holds it.
    const asked = prompts.map((p) => /Misr p[a-z]*/.exec(p)?.[0]).filter((m) => m !== undefined);
    expect(asked.length, out).toBeGreaterThanOrEqual(runs);
    expect(new Set(asked)).toEqual(new Set([mavzu]));
    expect((JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8')) as { mavzu: string }).mavzu).toBe(mavzu);
  } finally {
    await stopWithKey(program, 'gemini');
    await fake.close();
  }
});

test('a channel name whose last letters reach the form after «Saqlash» is stored whole, once', async ({ lumivar }, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const nom = 'Kanal C';
  const boshi = 'Kan';
  // The channel form is opened from the side bar, «Kan» is typed into its name at 120 ms a key,
  // «Saqlash» is clicked 100 ms after the last key, and «al C» comes from 50 ms after the click on,
  // as keys a busy page gets after a click. Read once the page has had every key and the form has
  // closed on its save.
  const qadam = `(() => {
  const s = (globalThis.__qadam ??= { bosqich: localStorage.getItem('sinov:sozlandi') ? 'bosh' : 'sozla', kalitlar: 0 });
  const q = (t) => document.querySelector(t);
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('zentovira:rejim', 'toliq');
    localStorage.setItem('sinov:sozlandi', '1');
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'qayta') return '';
  if (!s.tinglaydi) {
    s.tinglaydi = true;
    window.addEventListener('keydown', (e) => { if (e.isTrusted) s.kalitlar++; }, true);
  }
  if (s.bosqich === 'bosh') {
    const nav = q('aside [data-nav="kanallar"]');
    if (nav) { nav.click(); s.bosqich = 'royxat'; }
    return '';
  }
  if (s.bosqich === 'royxat') {
    const yangi = q('[data-kanal-yangi]');
    if (yangi) { yangi.click(); s.bosqich = 'forma'; }
    return '';
  }
  if (s.bosqich === 'forma') {
    const maydon = q('[data-kanal-formasi] input[name="nom"]');
    const tugma = q('[data-kanal-saqla]');
    if (!maydon || !tugma) return '';
    maydon.focus();
    s.bosqich = 'yozildi';
    s.bosh = performance.now();
    const r = tugma.getBoundingClientRect();
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(boshi)}, oraliq: 120, bosish: 100, x: r.x + r.width / 2, y: r.y + r.height / 2, kech: ${JSON.stringify(nom.slice(boshi.length))}, kechOraliq: 50 });
  }
  if (s.bosqich === 'yozildi') {
    if ((s.kalitlar < ${nom.length} || q('[data-kanal-formasi]')) && performance.now() - s.bosh < 30000) return '';
    s.bosqich = 'kadr';
    return 'kadr ' + ${JSON.stringify(info.outputPath('kanal-saqlandi.png'))};
  }
  if (s.bosqich === 'kadr') {
    const kartalar = [...document.querySelectorAll('[data-kanal]')].map((k) => k.dataset.kanal);
    return 'natija ' + JSON.stringify({ kartalar, xabar: q('[data-kx-xabar]')?.textContent ?? null });
  }
  return '';
})()`;
  const { natija, out } = await runSteps(lumivar, qadam, 120);
  expect(natija, out).toBe(JSON.stringify({ kartalar: [nom], xabar: `«${nom}» kanali saqlandi.` }));
  const kanallar = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8')) as { kanallar: { nom: string }[] };
  expect(kanallar.kanallar.map((k) => k.nom)).toEqual([nom]);
});
