// Closing the desktop window right after an edit, in WebKitGTK 4.1, the engine of the program's window:
// a text typed into the editor's «Matn» field (committed only when the field is left) and the window's
// close asked 100 ms after the page has the last key, as the host asks it of the page. The header does not say
// saved meanwhile, the page says it may close once it has written, and after the program has ended
// and started again the text is stored.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { openEditorSteps, runSteps, webkitMissing } from './webkitOyna';

const typed = 'Misr piramidalari';

test('a text typed in the editor and its window closed 100 ms after the last key is stored after a restart', async () => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-yopish-'));
  try {
    const papka = path.join(home, 'Loyihalar', 'Misr');
    await mkdir(papka, { recursive: true });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Misr', nisbat: '16:9', skript: '', sahnalar: [], kliplar: [] }));
    const first = await startLumivar({ home });
    let natija: string | null;
    let out: string;
    try {
      expect((await first.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Misr', ochilgan: '' }] } })).status).toBe(200);
      // A text is added and saved; the typed change is then only in the field when the close comes.
      // The page has 5 s to say it may close, the host's bound.
      const qadam = openEditorSteps(
        papka,
        { 'pleyer:sifat': 'past' },
        `  const holat = () => q('[data-saqlash]')?.getAttribute('data-saqlash');
  if (s.bosqich === 'montaj') {
    const b = q('button[aria-label=' + JSON.stringify(${JSON.stringify("Yozuv qo'shish")}) + ']');
    if (!b || holat() !== 'tayyor') return '';
    b.click();
    s.bosqich = 'qoshildi';
    return '';
  }
  if (s.bosqich === 'qoshildi') {
    const t = q('[data-yozuv-matn]');
    if (!t || holat() !== 'tayyor') return '';
    const send = s.soket.send;
    s.soket.send = function (d) {
      if (typeof d === 'string' && JSON.parse(d).buyruq === 'oyna:yopishga_tayyor') s.tayyor ??= performance.now();
      return send.call(this, d);
    };
    // Armed once the keys are sent: the close comes 100 ms after the page has taken the last key
    // (WebKit hands keys to the page one at a time, behind a script run from outside).
    const yop = () => {
      s.sarlavha = holat();
      s.yopildi = performance.now();
      hostEvent('oyna:yopilmoqda', null);
    };
    globalThis.__yop = () => {
      const kut = () => {
        if (t.value !== ${JSON.stringify(typed)}) return;
        t.removeEventListener('input', kut);
        setTimeout(yop, 100);
      };
      t.addEventListener('input', kut);
      kut();
    };
    t.focus();
    t.select();
    s.bosqich = 'yozilmoqda';
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(typed)}, oraliq: 60, bosish: 0, keyin: 'globalThis.__yop()' });
  }
  if (s.bosqich === 'yozilmoqda') {
    if (s.yopildi === undefined) return '';
    if (s.tayyor === undefined && performance.now() - s.yopildi < 5000) return '';
    return 'natija ' + JSON.stringify({ sarlavha: s.sarlavha, tayyor: s.tayyor !== undefined });
  }
  return '';`,
      );
      ({ natija, out } = await runSteps(first, qadam, 150));
    } finally {
      // The host ends the program as soon as the page has answered.
      await first.stop();
    }
    expect(natija, out).not.toBeNull();
    expect.soft(JSON.parse(natija!), 'the header while the text was only in its field, and the page\'s answer').toEqual({ sarlavha: 'kutilmoqda', tayyor: true });

    const second = await startLumivar({ home });
    try {
      const l = (await second.invoke('loyiha_oqi', { papka })).body as { kliplar: { matn?: string }[] };
      expect(l.kliplar.map((k) => k.matn).filter(Boolean)).toEqual([typed]);
    } finally {
      await second.stop();
    }
  } finally {
    await rm(home, { recursive: true, force: true });
  }
});
