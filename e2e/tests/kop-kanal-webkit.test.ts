// A 5.1 AAC recording in the desktop window (WebKitGTK), its voice in the centre channel alone: the
// one-step assembly times the words over it as over the other recording, its clip draws its waveform, the
// preview plays it mixed down to stereo (the centre in both sides) and the narration dialog takes it
// with its length, with no refusal anywhere.
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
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

test('a 5.1 recording in the desktop window is word-timed, drawn, played mixed down to stereo and taken by the narration dialog', async ({ lumivar }, info) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Tong');
  for (const d of ['rasm', 'ovoz']) await mkdir(path.join(papka, d), { recursive: true });
  for (const s of scenes) ffmpeg('-f', 'lavfi', '-i', 'color=c=orange:s=320x180', '-frames:v', '1', path.join(papka, 'rasm', `${s.id}.png`));
  const diktor = path.join(papka, 'ovoz', '01 diktor.wav');
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=330:sample_rate=48000:duration=4.5', '-ac', '1', diktor);
  const olti = path.join(papka, 'ovoz', '02 olti-kanal.m4a');
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=2', '-af', 'pan=5.1|c2=c0', '-c:a', 'aac', '-b:a', '192k', olti);
  // A second take of it, not on the timeline, for the narration dialog to add.
  const yana = path.join(papka, '03 yana.m4a');
  await copyFile(olti, yana);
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
  // The first recording's word times as the runner stores them: only the 5.1 one is decoded.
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
    return '';
  }
  const klip = q('[data-klip][title^="02 olti-kanal.m4a "]');
  if (s.bosqich === 'klip') {
    // Drawn or refused: either is the program's last word on the clip.
    if (!klip?.querySelector('canvas[data-toklin], [data-ovoz-oqilmadi]')) return '';
    s.klip = { toklin: klip.querySelectorAll('canvas[data-toklin]').length, rad: matn('[data-klip] [data-ovoz-oqilmadi]') };
    // Played from the 5.1 clip's start: each sound buffer the preview starts is noted with the
    // loudest sample of each of its channels.
    s.buferlar = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      const b = this.buffer;
      if (b) s.buferlar.push(Array.from({ length: b.numberOfChannels }, (_, k) => b.getChannelData(k).reduce((m, v) => Math.max(m, Math.abs(v)), 0)));
      return start.apply(this, a);
    };
    klip.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    q('[data-ijro]').click();
    s.bosqich = 'ijro';
    return '';
  }
  if (s.bosqich === 'ijro') {
    // Until the 5.1 sound has been started a few times (a stereo buffer: the other recording is
    // mono), or the preview names a sound it cannot play.
    const rad = q('.p-maslahat[data-ovoz-oqilmadi]');
    if (!rad && s.buferlar.filter((b) => b.length === 2).length < 3) return '';
    s.prevyu = { rad: rad?.textContent ?? null, stereo: s.buferlar.filter((b) => b.length === 2) };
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
    for (const tur of ['kirdi', 'ustida', 'tashlandi']) hostEvent('oyna:tashlash', { tur, x: 600, y: 400, yollar: tur === 'ustida' ? [] : [${JSON.stringify(yana)}] });
    s.bosqich = 'olchov';
    return '';
  }
  if (s.bosqich === 'olchov') {
    const qator = q('[data-diktor] [data-fayl="03 yana.m4a"]');
    if (!qator || qator.querySelector('[data-uzunlik]')?.textContent === "o'lchanmoqda…") return '';
    s.diktor = { qator: qator.querySelector('[data-uzunlik]').textContent, joy: qator.getAttribute('data-joy'), ogoh: matn('[data-diktor-kanallar-kop]') };
    s.bosqich = 'tamom';
    return 'kadr ' + ${kadr('diktor.png')};
  }
  return 'natija ' + JSON.stringify({ hisobot: s.hisobot, klip: s.klip, prevyu: s.prevyu, diktor: s.diktor });`,
  );
  const { natija, out } = await runSteps(lumivar, qadam, 180);
  expect(natija, out).not.toBeNull();
  const r = JSON.parse(natija!) as {
    hisobot: string;
    klip: { toklin: number; rad: string };
    prevyu: { rad: string | null; stereo: number[][] };
    diktor: { qator: string; joy: string; ogoh: string };
  };
  expect(r.hisobot, out).toContain("2 ta sahna o'z gapiga moslandi.");
  expect(r.hisobot).not.toContain("So'z vaqtiga olinmadi");
  expect(r.hisobot).not.toContain("So'z vaqti hisoblanmadi");
  // The runner decoded the 5.1 recording and kept its analysis: two seconds, heard as speech.
  const saqlangan = JSON.parse(await readFile(path.join(papka, 'ovoz', 'sozlar.json'), 'utf8')) as { tahlil: { yol: string; uzunlik: number; oraliq: [number, number][] }[] };
  const oltiTahlil = saqlangan.tahlil.find((t) => t.yol === olti);
  expect(oltiTahlil?.uzunlik).toBeGreaterThan(1900);
  expect(oltiTahlil?.uzunlik).toBeLessThan(2200);
  expect(oltiTahlil?.oraliq.length).toBeGreaterThan(0);
  expect(r.klip).toEqual({ toklin: 1, rad: '' });
  // The centre's tone (at 1/8) comes into both sides alike at −3 dB, never cut to the silent front pair.
  expect(r.prevyu.rad).toBeNull();
  for (const [chap, ong] of r.prevyu.stereo) {
    expect(chap).toBeGreaterThan(0.05);
    expect(Math.abs(chap - ong)).toBeLessThan(0.005);
  }
  expect(r.diktor).toEqual({ qator: '0:02', joy: 'diktor', ogoh: '' });
});
