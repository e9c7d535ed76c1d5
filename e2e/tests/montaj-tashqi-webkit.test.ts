// The editor's undo in WebKitGTK 4.1, the engine of the program's desktop window: an own edit, then
// the project written by another writer through the program (not through the page's own modules),
// then Ctrl+Z. The other writer's change stays on screen and on disk.
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, test } from './lumivar';
import { runUnderXvfb, webkitMissing } from './webkitOyna';

const pageDriver = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../eksport-namuna/webkit_sahifa.py');

/** Why this machine cannot run the test, or null. */
test('in the desktop engine a change written elsewhere stays through the editor\'s undo', async ({ lumivar }) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(180_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  const clips = (JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: unknown[] }).kliplar.length;
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna', ochilgan: '' }] } })).status).toBe(200);
  const ish = await mkdtemp(path.join(tmpdir(), 'lumivar-tashqi-'));
  try {
    // Opens the project into the editor, deletes every clip, writes the project from outside the
    // page's modules (the window's own command route, as another writer would), undoes once and
    // answers what the editor shows once its save has settled.
    const qadam = path.join(ish, 'qadam.js');
    await writeFile(
      qadam,
      `(() => {
  const papka = ${JSON.stringify(papka)};
  const s = (globalThis.__tashqi ??= { bosqich: localStorage.getItem('tashqi:sozlandi') ? 'karta' : 'sozla' });
  const q = (t) => document.querySelector(t);
  const key = (k, ctrl) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, ctrlKey: ctrl, bubbles: true }));
  const klips = () => document.querySelectorAll('[data-klip]').length;
  const saved = () => q('[data-saqlash]')?.getAttribute('data-saqlash') === 'tayyor';
  const ipc = (b, args) => fetch(location.pathname + 'ipc/' + b, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(args) });
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('pleyer:sifat', 'past');
    localStorage.setItem('tashqi:sozlandi', '1');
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
  if (s.bosqich === 'kut') {
    // The editor edits once the host has given it the project's hold.
    if (klips() !== ${clips} || q('[data-montaj]')?.getAttribute('data-tutish') !== 'tutadi') return '';
    key('a', true);
    s.bosqich = 'tanlandi';
    return '';
  }
  if (s.bosqich === 'tanlandi') {
    key('Delete');
    s.bosqich = 'ochirildi';
    return '';
  }
  if (s.bosqich === 'ochirildi') {
    if (klips() !== 0 || !saved()) return '';
    s.bosqich = 'yozilmoqda';
    (async () => {
      // The other writer starts from the stored deletion, as a writer coming later would.
      let o;
      do o = await (await ipc('loyiha_oqi', { papka, versiya: true })).json();
      while (o.qiymat.kliplar.length !== 0);
      o.qiymat.nom = 'Tashqaridan';
      o.qiymat.skript = 'Why do we dream?';
      const w = await ipc('loyiha_saqla', { papka, malumot: o.qiymat, asos: o.versiya });
      s.bosqich = w.ok ? 'yozildi' : 'xato ' + (await w.text());
    })().catch((e) => { s.bosqich = 'xato ' + e; });
    return '';
  }
  if (s.bosqich.startsWith('xato ')) return s.bosqich;
  if (s.bosqich === 'yozildi') {
    if (q('.m-nom')?.textContent !== 'Tashqaridan') return '';
    key('z', true);
    s.bosqich = 'qaytarildi';
    return '';
  }
  if (s.bosqich === 'qaytarildi') {
    if (klips() !== ${clips} || !saved()) return '';
    // The undo is on disk once the autosave has run: read it back until it is.
    if (!s.oqilmoqda) {
      s.oqilmoqda = true;
      (async () => {
        const l = await (await ipc('loyiha_oqi', { papka })).json();
        s.diskda = l.kliplar.length;
      })().finally(() => { s.oqilmoqda = false; });
    }
    if (s.diskda !== ${clips}) return '';
    return 'natija ' + JSON.stringify({ nom: q('.m-nom')?.textContent, klips: klips() });
  }
  return '';
})()`,
    );
    const out = await runUnderXvfb(lumivar, [pageDriver, lumivar.manzil, qadam, '150']);
    const m = /^natija (.*)$/m.exec(out);
    expect(m, out).not.toBeNull();
    expect(JSON.parse(m![1])).toEqual({ nom: 'Tashqaridan', klips: clips });
    const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { nom: string; skript: string; kliplar: unknown[] };
    expect(l).toMatchObject({ nom: 'Tashqaridan', skript: 'Why do we dream?' });
    expect(l.kliplar).toHaveLength(clips);
  } finally {
    await rm(ish, { recursive: true, force: true });
  }
});
