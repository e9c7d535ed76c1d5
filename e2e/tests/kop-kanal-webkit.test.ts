// A 5.1 AAC recording in the desktop window (WebKitGTK, which cannot hand such sound over to the
// page): the one-step assembly times the words over the readable recordings, leaves this one out
// and says why; its clip on the timeline, the preview and the narration dialog say why too.
import { execFileSync } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { projectDoc, stillScene, track } from './loyihaHujjati';
import { expect, test } from './lumivar';
import { quietServices } from './qobiq-sahifa';
import { openEditorSteps, runSteps, webkitMissing } from './webkitOyna';

test.use({ lumivarOptions: quietServices });

const ffmpeg = (...args: string[]) => execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });

const scenes = [
  { id: 'S001', matn: 'The sun rises over the hills.' },
  { id: 'S002', matn: 'Birds start to sing in the trees.' },
];
const heard: [string, number][] = [
  ['The', 200], ['sun', 400], ['rises', 700], ['over', 1000], ['the', 1200], ['hills', 1400],
  ['Birds', 2600], ['start', 2900], ['to', 3100], ['sing', 3300], ['in', 3600], ['the', 3700], ['trees', 3900],
];
const reason = "02 olti-kanal.m4a faylining ovozi ikkitadan ko'p kanalli (masalan, 5.1). Bunday ovozni bu oynada o'qib bo'lmaydi.";

test('a 5.1 recording in the desktop window is left out of the word timing and named with its reason wherever it is refused', async ({ lumivar }, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Tong');
  for (const d of ['rasm', 'ovoz']) await mkdir(path.join(papka, d), { recursive: true });
  for (const s of scenes) ffmpeg('-f', 'lavfi', '-i', 'color=c=orange:s=320x180', '-frames:v', '1', path.join(papka, 'rasm', `${s.id}.png`));
  const diktor = path.join(papka, 'ovoz', '01 diktor.wav');
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=330:sample_rate=48000:duration=4.5', '-ac', '1', diktor);
  const olti = path.join(papka, 'ovoz', '02 olti-kanal.m4a');
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=2', '-af', 'pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0', '-c:a', 'aac', olti);
  await writeFile(
    path.join(papka, 'loyiha.json'),
    JSON.stringify(
      projectDoc('Tong', {
        sahnalar: scenes.map((s) => stillScene(s.id, { davomiylik: 2000, matn: s.matn })),
        yolaklar: [track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz'), track('y-musiqa', 'musiqa', 'Musiqa')],
        keyingiId: 1,
      }),
    ),
  );
  // The readable recording's word times as the runner stores them: only the 5.1 one is decoded.
  const iz = (await lumivar.invoke('fayl_izi', { yol: diktor })).body as { hajm: number; ozgargan: number };
  const tahlil = { yol: diktor, ...iz, til: 'en', model: 'elevenlabs-vaqt', dtw: true, uzunlik: 4500, oraliq: [[100, 4200]], sozlar: heard.map(([soz, ms]) => ({ soz, ms })) };
  await writeFile(path.join(papka, 'ovoz', 'sozlar.json'), JSON.stringify({ versiya: 1, til: 'en', tahlil: [tahlil], natija: null }));
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tong', ochilgan: '' }] } })).status).toBe(200);

  const kadr = (nom: string) => JSON.stringify(info.outputPath(nom));
  const qadam = openEditorSteps(
    papka,
    { 'pleyer:sifat': 'past' },
    `  const esc = () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  const matn = (t) => [...document.querySelectorAll(t)].map((e) => e.textContent).join(' | ');
  if (s.bosqich === 'montaj') {
    const b = q('[data-yigish-och]');
    if (b) { b.click(); s.bosqich = 'yigish'; }
    return '';
  }
  if (s.bosqich === 'yigish') {
    const boshla = q('[data-yigish-boshla]');
    const joy = (n) => q('[data-yigish] [data-fayl="' + n + '"]')?.getAttribute('data-joy');
    if (!boshla || boshla.disabled || joy('01 diktor.wav') !== 'diktor' || joy('02 olti-kanal.m4a') !== 'diktor') return '';
    boshla.click();
    s.bosqich = 'hisobot';
    return '';
  }
  if (s.bosqich === 'hisobot') {
    if (!q('[data-yigish-hisobot]')) return '';
    s.hisobot = matn('[data-yigish-hisobot] p');
    s.bosqich = 'yopish';
    return 'kadr ' + ${kadr('yigish-hisobot.png')};
  }
  if (s.bosqich === 'yopish') {
    esc();
    s.bosqich = 'klip';
    s.bosh = performance.now();
    return '';
  }
  if (s.bosqich === 'klip') {
    if (!q('[data-klip] [data-ovoz-oqilmadi="kanallar"]') && performance.now() - s.bosh < 20000) return '';
    s.klip = matn('[data-klip] [data-ovoz-oqilmadi]');
    // Played from the 5.1 clip's start, the preview names it too.
    const k = [...document.querySelectorAll('[data-klip]')].find((e) => e.querySelector('[data-ovoz-oqilmadi]'));
    k?.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    q('[data-ijro]').click();
    s.bosqich = 'ijro';
    s.bosh = performance.now();
    return '';
  }
  if (s.bosqich === 'ijro') {
    if (!q('.p-maslahat[data-ovoz-oqilmadi="kanallar"]') && performance.now() - s.bosh < 15000) return '';
    s.prevyu = matn('.p-maslahat[data-ovoz-oqilmadi]');
    if (q('[data-ijro]').getAttribute('aria-label') === 'Pauza') q('[data-ijro]').click();
    s.bosqich = 'diktor';
    return 'kadr ' + ${kadr('yigish-klip.png')};
  }
  if (s.bosqich === 'diktor') {
    q('[data-diktor-och]').click();
    s.bosqich = 'tashlash';
    return '';
  }
  if (s.bosqich === 'tashlash') {
    if (!q('[data-diktor]')) return '';
    for (const tur of ['kirdi', 'ustida', 'tashlandi']) hostEvent('oyna:tashlash', { tur, x: 600, y: 400, yollar: tur === 'ustida' ? [] : [${JSON.stringify(olti)}] });
    s.bosqich = 'rad';
    s.bosh = performance.now();
    return '';
  }
  if (s.bosqich === 'rad') {
    const qator = q('[data-diktor] [data-fayl="02 olti-kanal.m4a"]');
    if ((!qator || qator.querySelector('[data-uzunlik]')?.textContent === "o'lchanmoqda…") && performance.now() - s.bosh < 20000) return '';
    s.diktor = { qator: qator?.querySelector('[data-uzunlik]')?.textContent ?? null, joy: qator?.getAttribute('data-joy') ?? null, ogoh: matn('[data-diktor-kanallar-kop]') };
    s.bosqich = 'tamom';
    return 'kadr ' + ${kadr('diktor-rad.png')};
  }
  return 'natija ' + JSON.stringify({ hisobot: s.hisobot, klip: s.klip, prevyu: s.prevyu, diktor: s.diktor });`,
  );
  const { natija, out } = await runSteps(lumivar, qadam, 180);
  expect(natija, out).not.toBeNull();
  const r = JSON.parse(natija!) as { hisobot: string; klip: string; prevyu: string; diktor: { qator: string | null; joy: string | null; ogoh: string } };
  expect(r.hisobot, out).toContain("2 ta sahna o'z gapiga moslandi.");
  expect(r.hisobot).toContain(`So'z vaqtiga olinmadi: ${reason}`);
  expect(r.hisobot).not.toContain("So'z vaqti hisoblanmadi");
  expect(r.klip).toBe("Ovozi ikkitadan ko'p kanalli (masalan, 5.1): bu oynada o'qib bo'lmaydi");
  expect(r.prevyu).toBe(reason.replace(/\.$/, ': ijroda eshitilmaydi.'));
  expect(r.diktor).toEqual({ qator: "ikkitadan ko'p kanal", joy: 'yoq', ogoh: `Qo'shilmaydi: ${reason}` });
});
