// Sound lengths in WebKitGTK, the engine of the program's desktop window, for an MP3 made as a
// streaming speech service sends it (no Xing/Info header): at its metadata the engine mostly gives
// such a file no length, or a guess. The narration dialog's ElevenLabs run, files dropped on the
// editor and files added with «Fayl qo'shish» must each take the file's true length.
import { execFileSync } from 'node:child_process';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { writeNarratedVideoProject } from '../eksport-namuna/namuna';
import { startWithKey, stopWithKey } from './kalitOmbori';
import { projectDoc } from './loyihaHujjati';
import { expect, test, type Lumivar } from './lumivar';
import { quietServices } from './qobiq-sahifa';
import { startFakeElevenLabs, type ElevenLabsSpeechRequest } from './soxtaServer';
import { decodedMs, hasLengthHeader, streamedMp3 } from './tovush';
import { openEditorSteps, openProjectSteps, runSteps, webkitMissing } from './webkitOyna';

test.use({ lumivarOptions: quietServices });

/** Two MP3 frames of 1152 samples at 44.1 kHz, in ms: how far a measured length may be off. */
const twoFrames = (2 * 1152 * 1000) / 44100;

interface StoredProject {
  media: { yol: string; uzunlik: number | null }[];
  kliplar: { yolakId: string; davomiylik: number; manba?: { yol?: string } }[];
}

const stored = async (papka: string): Promise<StoredProject> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

/** Makes the project in `papka` a recent one of the program, so that its card opens it. */
async function makeRecent(program: Lumivar, papka: string, nom: string): Promise<void> {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom, ochilgan: '' }] } })).status).toBe(200);
}

test("the narration dialog's ElevenLabs run in WebKitGTK puts the service's MP3 on the voice track at its true length", async () => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(240_000);
  const mp3 = streamedMp3(6);
  expect(hasLengthHeader(mp3)).toBe(false);
  const ovozId = 'SinovOvozi01';
  const sorovlar: ElevenLabsSpeechRequest[] = [];
  const fake = await startFakeElevenLabs([{ voice_id: ovozId, name: 'Sinov', category: 'premade' }], (r) => {
    sorovlar.push(r);
    return { mp3, soniya: 6 };
  });
  const program = await startWithKey('elevenlabs', 'sk_sinov_elevenlabs_0123456789', { LUMIVAR_URL_ELEVENLABS: fake.origin });
  try {
    const papka = path.join(program.home, 'Loyihalar', 'ovozli');
    const skript = 'The sun rises over the quiet hills, and the river carries its light down to the sea.';
    await mkdir(path.join(papka, 'video'), { recursive: true });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Ovozli loyiha', { skript })));
    // A video filmed for the project: the recent card's cover is drawn from it by the engine, so the
    // chunk is not the first file the page loads (that one gets its length while the engine starts).
    execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc2=s=320x180:r=30:d=2', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(papka, 'video', 'tortish.mp4')]);
    await makeRecent(program, papka, 'Ovozli loyiha');

    // The voice step's narration dialog, ElevenLabs and the voice chosen, one run; its outcome is
    // answered a moment after it shows, for the placed clip's write to reach the program.
    const qadam = openProjectSteps(
      papka,
      {},
      `  if (s.bosqich === 'ochildi') {
    const b = q('[data-qadam="ovoz"] [data-qadam-och]');
    if (b) { b.click(); s.bosqich = 'diktor'; }
    return '';
  }
  const panel = q('[data-diktor] [data-tts]');
  const tanla = (el, v) => {
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, v);
    el.dispatchEvent(new Event('change', { bubbles: true }));
  };
  if (s.bosqich === 'diktor') {
    const xizmat = panel?.querySelector('[data-tts-xizmat]');
    if (!xizmat) return '';
    if (xizmat.value !== 'elevenlabs') { tanla(xizmat, 'elevenlabs'); return ''; }
    const ovoz = panel.querySelector('[data-tts-ovoz]');
    if (!ovoz || ![...ovoz.options].some((o) => o.value === ${JSON.stringify(ovozId)})) return '';
    if (ovoz.value !== ${JSON.stringify(ovozId)}) { tanla(ovoz, ${JSON.stringify(ovozId)}); return ''; }
    const yarat = panel.querySelector('[data-tts-yarat]');
    if (!yarat || yarat.disabled) return '';
    yarat.click();
    s.bosqich = 'yaratish';
    return '';
  }
  if (s.bosqich === 'yaratish') {
    const natija = panel?.querySelector('[data-tts-natija]');
    const xato = panel?.querySelector('[data-tts-xato]');
    if (!natija && !xato) return '';
    s.javob = { natija: natija ? [...natija.querySelectorAll('p')].map((p) => p.textContent) : null, xato: xato?.textContent ?? null };
    s.bosqich = 'yozish';
    s.bosh = performance.now();
    return '';
  }
  if (performance.now() - s.bosh < 2000) return '';
  return 'natija ' + JSON.stringify(s.javob);`,
      'img[data-muqova]',
    );
    const { natija, out } = await runSteps(program, qadam, 150);
    expect(natija, out).not.toBeNull();
    expect(JSON.parse(natija!), out).toEqual({ natija: ["Tayyor: 1 ta bo'lak Ovoz yo'lagida. Endi so'z vaqtini aniqlash mumkin."], xato: null });
    expect(sorovlar.map((r) => [r.ovoz, r.json.text])).toEqual([[ovozId, skript]]);

    const tts = path.join(papka, 'ovoz', 'tts');
    const fayllar = (await readdir(tts)).filter((n) => /^elevenlabs-[0-9a-f]{16}\.mp3$/.test(n));
    expect(fayllar).toHaveLength(1);
    const yol = path.join(tts, fayllar[0]);
    expect((await readFile(yol)).equals(mp3)).toBe(true);
    const haqiqiy = decodedMs(yol);
    expect(haqiqiy).toBeGreaterThan(6000);
    await expect
      .poll(async () => (await stored(papka)).kliplar.filter((k) => k.yolakId === 'y-ovoz').map((k) => k.manba?.yol), { timeout: 10_000 })
      .toEqual([yol]);
    const [klip] = (await stored(papka)).kliplar.filter((k) => k.yolakId === 'y-ovoz');
    expect(Math.abs(klip.davomiylik - haqiqiy), `${klip.davomiylik} ms placed, ${haqiqiy} ms decoded`).toBeLessThanOrEqual(twoFrames);
  } finally {
    await stopWithKey(program, 'elevenlabs');
    await fake.close();
  }
});

// A project with a video open in the editor. The drop is handed to the page as the desktop host
// sends it; «Fayl qo'shish» is answered through the program's dialog answers.
for (const usul of ['tashlash', "Fayl qo'shish"] as const) {
  test(`streamed MP3s added to the editor in WebKitGTK (${usul}) are measured at their true lengths`, async ({ lumivar }) => {
    test.skip(webkitMissing() !== null, webkitMissing() ?? '');
    test.setTimeout(240_000);
    const papka = path.join(lumivar.home, 'Loyihalar', 'Hikoya');
    await writeNarratedVideoProject(papka);
    await makeRecent(lumivar, papka, 'Hikoya');
    // Four files at once, as a user adds the recordings of a session: the engine gives a file
    // like these its length now and then, when its answer comes late enough.
    const tashqi = path.join(lumivar.home, 'Tashqi');
    await mkdir(tashqi, { recursive: true });
    const soniyalar = { 'bir.mp3': 10, 'ikki.mp3': 8, 'uch.mp3': 6, 'tort.mp3': 4 };
    const fayllar = Object.keys(soniyalar).map((n) => path.join(tashqi, n));
    for (const [nom, soniya] of Object.entries(soniyalar)) {
      const mp3 = streamedMp3(soniya);
      expect(hasLengthHeader(mp3)).toBe(false);
      await writeFile(path.join(tashqi, nom), mp3);
    }
    if (usul === "Fayl qo'shish") await lumivar.addDialogAnswers(fayllar);

    // The sounds go in once the editor has settled, as a user's session has: the engine has loaded
    // the film strip's video (the first file a page loads gets its length while the engine starts)
    // and the preview has been drawn 3 s before (a busy page reads the length late, once found).
    // Cards that get no length in 20 s count as measured, and the longest file is put on the
    // timeline, so that a wrong or missing length fails below, not by running out of time.
    const qadam = openEditorSteps(
      papka,
      {},
      `  const kartalar = ${JSON.stringify(Object.keys(soniyalar))}.map((n) => q('[data-media="' + n + '"]'));
  const kliplar = () => document.querySelectorAll('[data-klip]').length;
  const uzunlik = (k) => k?.querySelector('.mp-uzunlik')?.textContent ?? null;
  if (s.bosqich === 'montaj') {
    if (!q('[data-film] img') || q('canvas[data-prevyu]')?.getAttribute('data-aniq') !== 'true' || !s.soket) return '';
    s.tinch ??= performance.now();
    if (performance.now() - s.tinch < 3000) return '';
    s.oldin = kliplar();
    if (${JSON.stringify(usul)} === 'tashlash') {
      for (const tur of ['kirdi', 'ustida', 'tashlandi']) hostEvent('oyna:tashlash', { tur, x: 600, y: 400, yollar: tur === 'ustida' ? [] : ${JSON.stringify(fayllar)} });
    } else {
      q('.mp-bosh button').click();
    }
    s.bosqich = 'olchash';
    s.bosh = performance.now();
    return '';
  }
  if (s.bosqich === 'olchash') {
    if (kartalar.some((k) => !k) || (kartalar.some((k) => uzunlik(k) === null) && performance.now() - s.bosh < 20000)) return '';
    kartalar[0].dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
    s.bosqich = 'klip';
    s.bosh = performance.now();
    return '';
  }
  if (kliplar() === s.oldin && performance.now() - s.bosh < 10000) return '';
  if (performance.now() - s.bosh < 1500 || q('[data-saqlash]')?.getAttribute('data-saqlash') !== 'tayyor') return '';
  return 'natija ' + JSON.stringify({ uzunliklar: kartalar.map(uzunlik), yangiKlip: kliplar() - s.oldin });`,
    );
    const { natija, out } = await runSteps(lumivar, qadam, 150);
    expect(natija, out).not.toBeNull();
    expect(JSON.parse(natija!), out).toEqual({ uzunliklar: ['0:10', '0:08', '0:06', '0:04'], yangiKlip: 1 });

    const l = await stored(papka);
    for (const fayl of fayllar) {
      const haqiqiy = decodedMs(fayl);
      const media = l.media.find((m) => m.yol === fayl);
      expect(Math.abs((media?.uzunlik ?? 0) - haqiqiy), `${path.basename(fayl)}: ${media?.uzunlik} ms in the media list, ${haqiqiy} ms decoded`).toBeLessThanOrEqual(twoFrames);
    }
    const klip = l.kliplar.find((k) => k.manba?.yol === fayllar[0]);
    const haqiqiy = decodedMs(fayllar[0]);
    expect(Math.abs((klip?.davomiylik ?? 0) - haqiqiy), `${klip?.davomiylik} ms on the timeline, ${haqiqiy} ms decoded`).toBeLessThanOrEqual(twoFrames);
  });
}
