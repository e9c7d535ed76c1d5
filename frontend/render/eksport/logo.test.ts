// The export's logo read: a logo it cannot read fails the export with a sentence that says why.
import { afterEach, describe, expect, test, vi } from 'vitest';
import { uiText } from '../../matnlar';
import { loadLogo } from './ishchiPlatforma';
import type { ExportSettings } from './turlar';

const settings = (logoUrl: string | null) =>
  ({ suv: { tur: 'logo', logoUrl, joy: 'ong-past', olcham: 12, korinish: 80 } }) as unknown as ExportSettings;

afterEach(() => vi.unstubAllGlobals());

describe('the export reading the watermark logo', () => {
  test.each([
    ['missing, or never granted to the page (404)', async () => new Response('', { status: 404 }), 'eksport.logoTopilmadi'],
    ['refused by the program otherwise (500)', async () => new Response('', { status: 500 }), 'eksport.logoBerilmadi'],
    ['a request that fails', async () => Promise.reject(new TypeError('Failed to fetch')), 'eksport.logoBerilmadi'],
    ['a file that is not a picture', async () => new Response('matn'), 'eksport.logoBuzilgan'],
  ] as const)('%s fails with its sentence, never a bare status', async (_, javob, kalit) => {
    vi.stubGlobal('fetch', vi.fn(javob));
    vi.stubGlobal('createImageBitmap', vi.fn(async () => Promise.reject(new DOMException('The source image could not be decoded.'))));
    const xato = await loadLogo(settings('http://127.0.0.1/fayl/logo.png')).catch((x: Error) => x.message);
    expect(xato).toBe(uiText(kalit));
    expect(xato).not.toMatch(/\d{3}/);
  });

  test('a picture is the logo at its own size; no logo is none', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('png')));
    vi.stubGlobal('createImageBitmap', vi.fn(async () => ({ width: 64, height: 32 })));
    expect(await loadLogo(settings('http://127.0.0.1/fayl/logo.png'))).toMatchObject({ eni: 64, boyi: 32 });
    expect(await loadLogo(settings(null))).toBeNull();
  });
});
