// The narration's finishing panels: the silence cut from the narrator window (a narration with a
// long pause in the middle is analysed in the page, the preview names the cut, the cut shortens the
// project as one edit that one Ctrl+Z takes back) and a ready subtitle look applied to every
// automatic subtitle from the inspector's gallery; the autosave writes each state.
import { execFileSync } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import type { Page } from '@playwright/test';
import type { Lumivar } from './lumivar';
import path from 'node:path';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const shots = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../test-results/jimlik');

type StoredClip = { id: string; yolakId: string; boshlanish: number; davomiylik: number; kesim?: number };
const stored = async (papka: string) => (JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: StoredClip[] }).kliplar;
const onTrack = (kliplar: StoredClip[], y: string) =>
  kliplar
    .filter((k) => k.yolakId === y)
    .sort((a, b) => a.boshlanish - b.boshlanish)
    .map((k) => [k.boshlanish, k.davomiylik]);

async function openEditor(lumivar: Lumivar, page: Page, papka: string): Promise<void> {
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: path.basename(papka), ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();
}

test('the narrator window cuts a long pause out of the narration and one undo brings it back', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Jimlik');
  await writeSampleProject(papka, 4000);
  // Narration: 1 s of tone, 1.5 s of silence, 1.5 s of tone, over the whole 4 s project.
  const hikoya = path.join(papka, 'ovoz', 'hikoya.wav');
  execFileSync('ffmpeg', [
    '-v', 'error', '-y',
    '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=1',
    '-f', 'lavfi', '-i', 'anullsrc=r=48000:cl=mono:d=1.5',
    '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=1.5',
    '-filter_complex', '[0][1][2]concat=n=3:v=0:a=1', '-ac', '1', hikoya,
  ]);
  const loyihaYoli = path.join(papka, 'loyiha.json');
  const asl = JSON.parse(await readFile(loyihaYoli, 'utf8')) as { kliplar: StoredClip[] };
  asl.kliplar = asl.kliplar.map((k) => (k.id === 'k4' ? { ...k, davomiylik: 4000 } : k));
  await writeFile(loyihaYoli, JSON.stringify(asl));
  const oldin = await stored(papka);
  await openEditor(lumivar, page, papka);

  await page.locator('[data-diktor-och]').click();
  const panel = page.locator('[data-diktor] [data-jimlik]');
  await expect(panel).toBeVisible();
  // Without scene texts the whole timeline is cut by default.
  await expect(panel.locator('[data-jimlik-rejim]')).toHaveValue('hamma');
  const korinish = panel.locator('[data-jimlik-korinish]');
  await expect(korinish).toHaveText(/^1 ta pauza, 1\.\d s qisqaradi\.$/, { timeout: 30_000 });
  // A shortest pause longer than the gap finds nothing to cut.
  await panel.locator('[data-jimlik-min]').fill('2000');
  await expect(korinish).toHaveText("Bu sozlama bilan kesiladigan pauza yo'q.");
  await expect(panel.locator('[data-jimlik-kes]')).toBeDisabled();
  await panel.locator('[data-jimlik-min]').fill('500');
  await expect(korinish).toHaveText(/^1 ta pauza, 1\.\d s qisqaradi\.$/);
  await panel.scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(shots, 'jimlik-panel.png') });

  await panel.locator('[data-jimlik-kes]').click();
  await expect(panel.locator('[data-jimlik-natija]')).toHaveText(/^1 ta pauza kesildi, video 1\.\d s qisqardi\.$/);
  await page.screenshot({ path: path.join(shots, 'jimlik-natija.png') });

  // Saved: the narration is two pieces end to end, the pictures and text closed up with it, the
  // music untouched.
  let keyin: StoredClip[] = [];
  await expect
    .poll(async () => {
      keyin = await stored(papka);
      return onTrack(keyin, 'y-ovoz').length;
    }, { timeout: 10_000 })
    .toBe(2);
  const ovoz = onTrack(keyin, 'y-ovoz');
  const qisqardi = 4000 - (ovoz[1][0] + ovoz[1][1]);
  expect(qisqardi).toBeGreaterThan(1100);
  expect(qisqardi).toBeLessThan(1400);
  expect(ovoz[0][0] + ovoz[0][1]).toBe(ovoz[1][0]);
  expect(onTrack(keyin, 'y-musiqa')).toEqual(onTrack(oldin, 'y-musiqa'));
  const video = onTrack(keyin, 'y-video');
  expect(video[video.length - 1][0] + video[video.length - 1][1]).toBe(4000 - qisqardi);

  await page.locator('[data-diktor]').press('Escape');
  await expect(page.locator('[data-diktor]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  await expect.poll(async () => onTrack(await stored(papka), 'y-ovoz'), { timeout: 10_000 }).toEqual([[0, 4000]]);
  expect(onTrack(await stored(papka), 'y-video')).toEqual(onTrack(oldin, 'y-video'));
});

test('a ready look from the gallery dresses every automatic subtitle at once', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Tayyorlar');
  await writeSampleProject(papka, 4000);
  const loyihaYoli = path.join(papka, 'loyiha.json');
  const l = JSON.parse(await readFile(loyihaYoli, 'utf8')) as { yolaklar: unknown[]; kliplar: unknown[]; keyingiId: number };
  const subtitr = (id: string, boshlanish: number, matn: string) => ({
    id, yolakId: 'y-sub', turi: 'matn', boshlanish, davomiylik: 1500, matn, element: 'oddiy',
    sozVaqt: [0, 700], sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta', olcham: 1.3 },
  });
  l.yolaklar.unshift({ id: 'y-sub', tur: 'matn', nom: 'Subtitr', qulf: false, ochiq: true });
  l.kliplar.push(subtitr('s1', 0, 'Salom dunyo'), subtitr('s2', 2000, 'Yana bir qator'));
  await writeFile(loyihaYoli, JSON.stringify(l));
  await openEditor(lumivar, page, papka);

  await page.locator('[data-klip="s1"]').click();
  await page.locator('[data-uskuna="tayyorlar"]').click();
  const galereya = page.locator('[data-tayyorlar]');
  await expect(galereya.locator('[data-tayyor]')).toHaveCount(32);
  // Without a channel the 16:9 recommendation is the classic look; the marker font lacks the Uzbek letter.
  await expect(galereya.locator('[data-tayyor="youtube"] [data-tavsiya]')).toBeVisible();
  await expect(galereya.locator('[data-tayyor="marker"] [data-til-belgi]')).toHaveText('EN');
  await expect(galereya.locator('[data-tayyor="kino"] [data-til-belgi]')).toHaveCount(0);
  const hamma = galereya.locator('[data-tayyor-hamma]');
  await expect(hamma).toHaveText('Hamma avtomatik subtitrga (2)');
  await expect(hamma).toBeDisabled();
  await galereya.locator('[data-tayyor="neon"]').click();
  await page.screenshot({ path: path.join(shots, 'tayyorlar.png') });
  await hamma.click();

  type Saved = { id: string; element: string; sozlama: Record<string, unknown> };
  const dressed = async () => {
    const k = (JSON.parse(await readFile(loyihaYoli, 'utf8')) as { kliplar: Saved[] }).kliplar;
    return k.filter((c) => c.id === 's1' || c.id === 's2' || c.id === 'k3').map((c) => [c.id, c.element, c.sozlama?.matnRang ?? null, c.sozlama?.olcham ?? null]);
  };
  await expect
    .poll(dressed, { timeout: 10_000 })
    .toEqual([
      ['k3', 'oddiy', null, null],
      ['s1', 'oddiy', '#5ff8ff', null],
      ['s2', 'oddiy', '#5ff8ff', null],
    ]);
  await expect(galereya.locator('[data-tayyor="neon"][data-joriy]')).toBeVisible();
});
