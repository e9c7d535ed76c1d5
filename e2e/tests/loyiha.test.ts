// A project's round trip through the page's own model and command client against the program.
import { test, expect } from './lumivar';
import { loadPageModule, openWithClient } from './sahifa-modul';

type Model = typeof import('../../frontend/project/index');
declare const loyihaModeli: Model;

test('a project is created, edited, saved, read back equal and listed among recent projects', async ({ lumivar, page }) => {
  await openWithClient(page, lumivar.manzil);
  await loadPageModule(page, 'project/index.ts', 'loyihaModeli');

  const natija = await page.evaluate(async () => {
    const joy = await buyruqlar.invokeStandartJoy();
    const papka = `${joy}/Qadimgi Misr`;
    const yangi = loyihaModeli.newProject('Qadimgi Misr');
    await buyruqlar.invokeLoyihaYarat(papka, yangi);

    const ochilgan = loyihaModeli.parseProject(await buyruqlar.invokeLoyihaOqi(papka)).loyiha!;
    const matnli = loyihaModeli.addTextClip(ochilgan, 'Piramidalar', 0, 'yozuv/oddiy', 'Matn').loyiha;
    const { versiya } = (await buyruqlar.invokeLoyihaOqiVersiya(papka)) as { versiya: string };
    await buyruqlar.invokeLoyihaSaqlaAsos(papka, matnli, versiya);
    const qaytgan = loyihaModeli.parseProject(await buyruqlar.invokeLoyihaOqi(papka)).loyiha;

    const songgilar = loyihaModeli.addRecentProject([], papka, matnli.nom, new Date('2026-12-13T10:00:00Z'));
    const royxatVersiyasi = ((await buyruqlar.invokeSonggilarOqiVersiya()) as { versiya: string }).versiya;
    await buyruqlar.invokeSonggilarYozAsos(songgilar, royxatVersiyasi);
    const royxat = loyihaModeli.parseRecentProjects(await buyruqlar.invokeSonggilarOqi());
    return { joy, papka, matnli, qaytgan, royxat, holat: await buyruqlar.invokePapkaHolati(papka) };
  });

  expect(natija.joy.endsWith('/Lumivar')).toBe(true);
  expect(natija.qaytgan).toEqual(natija.matnli);
  expect(natija.matnli.kliplar.some((k: { matn?: string }) => k.matn === 'Piramidalar')).toBe(true);
  expect(natija.royxat.map((l: { yol: string }) => l.yol)).toEqual([natija.papka]);
  expect(natija.holat).toMatchObject({ bor: true, loyihaBor: true });
});
