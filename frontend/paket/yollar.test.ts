import { describe, expect, it } from 'vitest';
import { collectAbsolutePaths, defaultPackageFileName, formatMegabytes, isInsideFolder, joinRelativePath, looksLikeFilePath, pathKey, safeFileName } from './yollar';

describe('package path helpers', () => {
  it('makes file names safe and short, keeping the extension', () => {
    const hollar: [string, string][] = [
      ['a<b>c:d"e/f\\g|h?i*j.png', 'a_b_c_d_e_f_g_h_i_j.png'],
      ['\u0001nazorat', '_nazorat'],
      ['...yashirin.txt', '_yashirin.txt'],
      ['   ', 'fayl'],
    ];
    for (const [nom, kutilgan] of hollar) expect(safeFileName(nom)).toBe(kutilgan);
    const uzun = safeFileName(`${'x'.repeat(95)}.jpeg`);
    expect(uzun).toHaveLength(80);
    expect(uzun.endsWith('.jpeg')).toBe(true);
    expect(defaultPackageFileName('  Tarix: 1-qism... ')).toBe('Tarix_ 1-qism.lumpak');
    expect(defaultPackageFileName('')).toBe('loyiha.lumpak');
  });

  it('tells absolute file paths from other texts', () => {
    const hollar: [string, boolean][] = [
      ['C:\\Music\\a.mp3', true],
      ['c:/music/A.MP3', true],
      ['\\\\server\\ulush\\x.png', true],
      ['/home/u/rasm/S001.png', true],
      ['Sahna 3. Kirish', false],
      ['https://example.com/a.png', false],
      ['rasm/S001.png', false],
      ['/home/u/papka', false],
      [`/${'a'.repeat(995)}.png`, false],
    ];
    for (const [matn, kutilgan] of hollar) expect(looksLikeFilePath(matn), matn).toBe(kutilgan);
    expect(collectAbsolutePaths({ a: ['/x/1.png', { b: '/x/1.png', c: 'matn', d: 3 }], e: 'C:\\y.wav' })).toEqual(['/x/1.png', 'C:\\y.wav']);
  });

  it('compares paths by separator but keeps letter case', () => {
    expect(pathKey('C:\\Ish\\Loyiha\\')).toBe('C:/Ish/Loyiha');
    expect(pathKey('/home/u/Music/a.mp3')).not.toBe(pathKey('/home/u/music/A.MP3'));
    expect(isInsideFolder('C:\\Ish\\Loyiha\\rasm\\a.png', 'C:/Ish/Loyiha/')).toBe(true);
    expect(isInsideFolder('/home/u/loyiha/a.png', '/home/u/Loyiha')).toBe(false);
    expect(isInsideFolder('/home/u/Loyiha2/a.png', '/home/u/Loyiha')).toBe(false);
  });

  it('joins relative paths in the folder\'s own separator and never climbs out', () => {
    expect(joinRelativePath('C:\\Yangi\\', 'tashqi/001-x.png')).toBe('C:\\Yangi\\tashqi\\001-x.png');
    expect(joinRelativePath('/home/u/yangi', 'rasm\\S001.png')).toBe('/home/u/yangi/rasm/S001.png');
    expect(joinRelativePath('/home/u/yangi', 'tashqi/../../../etc/passwd')).toBe('/home/u/yangi/tashqi/etc/passwd');
    expect(joinRelativePath('/home/u/yangi', './a//b/.')).toBe('/home/u/yangi/a/b');
  });

  it('formats megabytes with one decimal below 10 MiB', () => {
    expect(formatMegabytes(0)).toBe('0.0');
    expect(formatMegabytes(1_572_864)).toBe('1.5');
    expect(formatMegabytes(10_485_760)).toBe('10');
    expect(formatMegabytes(157_286_400)).toBe('150');
  });
});
