// Opening the export sample project into the montage editor from the projects section.
import type { Page } from '@playwright/test';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, type Lumivar } from './lumivar';
import { openReturning } from './qobiq-sahifa';

/**
 * Writes the sample project, makes it a recent one and opens it into the editor through its card.
 * `tuzat` may change the written project document before it is opened.
 */
export async function openSample(lumivar: Lumivar, page: Page, mavzu = 'qorongi', tuzat?: (loyiha: Record<string, unknown>) => void): Promise<string> {
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  if (tuzat) {
    const fayl = path.join(papka, 'loyiha.json');
    const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
    tuzat(loyiha);
    await writeFile(fayl, JSON.stringify(loyiha));
  }
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna: eksport', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil, { 'zentovira:mavzu': mavzu, 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();
  await expect(page.locator('.m-nom')).toHaveText('Namuna: eksport');
  // The host has answered whether this editor holds the project.
  await expect(page.locator('[data-montaj]')).toHaveAttribute('data-tutish', /^(tutadi|korish)$/, { timeout: 15_000 });
  return papka;
}

/** A clip of the saved loyiha.json. */
export async function storedClip(papka: string, id: string): Promise<Record<string, unknown> & { boshlanish: number; davomiylik: number; sozlama?: Record<string, unknown> }> {
  const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
  return l.kliplar.find((k: { id: string }) => k.id === id);
}
