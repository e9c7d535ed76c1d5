// Timeline automation in the running program: a three-minute project opened into the editor gets
// generated music (stored under ovoz/musiqa), automatic sound effects, subtitles from an SRT file
// chosen in the real dialog and from the stored word timing; audio clips draw their waveforms.
// Automatic sounds stay on their scene's cut through a Shift+Delete.
import type { Page } from '@playwright/test';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';
import { watchMessages } from './xabarlar';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/avtomat-ekran');
const uzunlik = 180_000;

test.use({ lumivarOptions: quietServices });

async function openProject(lumivar: Lumivar, page: Page, papka: string): Promise<void> {
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna: eksport', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil, { 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();
}

async function stored(papka: string): Promise<{
  kliplar: { id: string; yolakId: string; turi: string; boshlanish: number; bogliq: string | null; sozlama: Record<string, unknown>; matn: string; manba: { yol?: string } | null }[];
  yolaklar: { id: string; nom: string }[];
}> {
  return JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
}

test('a three-minute project gets music, sound effects and subtitles, and shows waveforms', async ({ lumivar, page }) => {
  test.setTimeout(240_000);
  await mkdir(shots, { recursive: true });
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, uzunlik);
  const hikoya = path.join(papka, 'ovoz', 'hikoya.wav');
  await writeFile(
    path.join(papka, 'ovoz', 'sozlar.json'),
    JSON.stringify({
      versiya: 1,
      til: 'uz',
      tahlil: [{ yol: hikoya, hajm: 0, ozgargan: 0, til: 'uz', model: null, dtw: false, uzunlik: 3000, oraliq: [[0, 2900]], sozlar: [] }],
      natija: {
        usul: 'whisper', til: 'uz', skript: 'Salom dunyo. Bu sinov.', fayllar: [hikoya], moslandi: 4,
        sozlar: [['Salom', 100], ['dunyo.', 600], ['Bu', 1500], ['sinov.', 1900]].map(([soz, ms]) => ({ soz, fayl: 0, ms, moslandi: true })),
      },
    }),
  );
  const srt = path.join(lumivar.home, 'tarjima.srt');
  await writeFile(srt, '1\r\n00:00:01,000 --> 00:00:03,000\r\nBirinchi <i>qator</i>\r\n\r\n2\r\n00:00:04,5 --> 00:00:06,000\r\nIkkinchi\r\n');
  await lumivar.addDialogAnswers(srt);
  const xabarlar = await watchMessages(page);
  // The next message after an action, however long the action takes: this test's own time bounds it.
  const nextMessage = async (amal: () => Promise<void>): Promise<string | undefined> => {
    const oldin = xabarlar.length;
    await amal();
    await expect.poll(() => xabarlar.length, { timeout: test.info().timeout }).toBeGreaterThan(oldin);
    return xabarlar[oldin];
  };
  await openProject(lumivar, page, papka);

  // The voice and music clips draw their waveforms from the shared worker.
  await expect(page.locator('[data-klip="k4"] canvas[data-toklin]').first()).toBeVisible({ timeout: 20_000 });
  await expect(page.locator('[data-klip="k5"] canvas[data-toklin]').first()).toBeVisible({ timeout: 20_000 });

  // Music: made in a worker, stored under ovoz/musiqa by the naming rule, placed on a music track.
  await page.locator('[data-tab="ovoz"]').click();
  expect(await nextMessage(() => page.locator('[data-musiqa-yarat]').click())).toBe("Fon musiqasi qo'shildi: tinch-1-180000.wav.");
  const wav = path.join(papka, 'ovoz', 'musiqa', 'tinch-1-180000.wav');
  expect((await stat(wav)).size).toBe(44 + 4 * 180 * 44100);

  // Automatic sound effects in the "aqlli" mode: the lone caption and the transition get one each.
  await page.locator('[data-avto-rejim="aqlli"]').click();
  await expect(page.locator('[data-avto-son]')).not.toHaveAttribute('data-avto-son', '0');
  await page.screenshot({ path: path.join(shots, 'ovoz-bolimi.png') });

  // Subtitles: the SRT file through the real dialog, then automatic ones from the word timing.
  await page.locator('[data-tab="subtitr"]').click();
  expect(await nextMessage(() => page.locator('[data-srt]').click())).toBe("2 ta subtitr qo'shildi.");
  // The SRT lines and the sample's caption share the bottom of the frame with them.
  expect(await nextMessage(() => page.locator('[data-subtitr-yarat]').click())).toBe(
    "2 ta subtitr qo'shildi. 2 ta subtitr boshqa yozuv bilan bir vaqtda turibdi: ekranda ustma-ust chiqishi mumkin.",
  );
  await page.screenshot({ path: path.join(shots, 'subtitr-bolimi.png') });

  // The autosave writes all of it.
  await expect
    .poll(async () => {
      const l = await stored(papka);
      return {
        musiqa: l.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1).map((k) => k.manba?.yol),
        sfx: l.kliplar.filter((k) => k.turi === 'ovoz' && k.bogliq !== null).map((k) => k.bogliq),
        srt: l.kliplar.filter((k) => k.turi === 'matn' && k.sozlama.avtoSubtitr === undefined && k.id !== 'k3').map((k) => k.matn),
        avto: l.kliplar.filter((k) => k.sozlama.avtoSubtitr === 1).map((k) => k.matn),
      };
    }, { timeout: 15_000 })
    .toEqual({ musiqa: [wav], sfx: ['k3', 'k2'], srt: ['Birinchi qator', 'Ikkinchi'], avto: ['Salom dunyo.', 'Bu sinov.'] });

  // A second request for the same piece reuses the stored file.
  await page.locator('[data-tab="ovoz"]').click();
  expect(await nextMessage(() => page.locator('[data-musiqa-yarat]').click())).toBe("Fon musiqasi qo'shildi: tinch-1-180000.wav.");
});

test('in the «aqlli» sound mode, Shift+Delete of a scene leaves every other scene\'s sound on its cut', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  // S001–S005 of 15 s each, end to end from 0 on the magnetic main track.
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = ['S001', 'S002', 'S003', 'S004', 'S005'].map((sahnaId, i) => ({
      id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId },
    }));
    l.keyingiId = 10;
  });
  /** Each scene's start and, for each automatic sound, its owner and its start on the owner. */
  const layout = async () => {
    const l = await stored(papka);
    const bosh = new Map(l.kliplar.map((k) => [k.id, k.boshlanish]));
    return {
      sahnalar: l.kliplar.filter((k) => k.yolakId === 'y-video').map((k) => `${k.id}@${k.boshlanish}`).sort(),
      tovushlar: l.kliplar.filter((k) => k.turi === 'ovoz' && k.bogliq !== null).map((k) => ({ egasi: k.bogliq!, joy: k.boshlanish - bosh.get(k.bogliq!)! })).sort((a, b) => a.egasi.localeCompare(b.egasi)),
    };
  };

  // Each plain cut gets a sound, its hit on the cut.
  await page.locator('[data-tab="ovoz"]').click();
  await page.locator('[data-avto-rejim="aqlli"]').click();
  await expect.poll(async () => (await layout()).tovushlar.map((t) => t.egasi), { timeout: 15_000 }).toEqual(['k2', 'k3', 'k4', 'k5']);
  const oldin = await layout();
  expect(oldin.tovushlar.every((t) => t.joy <= 0 && t.joy > -1000)).toBe(true);

  // S003 and its sound go; S004 and S005 close the gap, their sounds as far from their cuts as before.
  await page.locator('[data-klip="k3"]').click();
  await page.keyboard.press('Shift+Delete');
  await expect.poll(layout, { timeout: 10_000 }).toEqual({
    sahnalar: ['k1@0', 'k2@15000', 'k4@30000', 'k5@45000'],
    tovushlar: oldin.tovushlar.filter((t) => t.egasi !== 'k3'),
  });
});
