import { describe, expect, it } from 'vitest';
import { decodeTextBytes, importScriptFiles } from './fayllar';
import { emptyScriptWork, planFingerprint, readPlan } from './ish';

const utf8 = (s: string) => new TextEncoder().encode(s);

describe('script files', () => {
  it.each([
    [[0xff, 0xfe, 0x41, 0x00, 0x16, 0x04], 'AЖ', 'utf-16'],
    [[0xfe, 0xff, 0x00, 0x41, 0x04, 0x16], 'AЖ', 'utf-16'],
    [[...utf8('Salom ✓')], 'Salom ✓', 'utf-8'],
    [[0xcf, 0xf0, 0xe8, 0xe2, 0xe5, 0xf2], 'Привет', 'windows-1251'],
  ])('the bytes %j read as %j (%s)', (bytes, text, kodlash) => {
    expect(decodeTextBytes(new Uint8Array(bytes))).toEqual({ matn: text, kodlash });
  });

  it('joins the files in natural name order, cleaned, empty ones left out, and notes a Windows-1251 file', async () => {
    const files: Record<string, Uint8Array> = {
      '/s/qism-10.md': utf8('```\n## Xulosa\n\nOxiri.   \n```'),
      '/s/qism-2.txt': utf8('\uFEFF## Hook\r\n\r\n\r\n\r\nBoshi.'),
      '/s/bosh.txt': utf8('  \n '),
      '/s/qism-3.txt': new Uint8Array([0xcf, 0xf0, 0xe8]),
    };
    const plan = readPlan({ hook: 'h', boblar: [{ nom: 'A' }] });
    const work = { ...emptyScriptWork(), reja: plan, kesildi: true };
    const titles: string[] = [];
    const r = await importScriptFiles(work, { tanla: async (t) => (titles.push(t), Object.keys(files)), oqi: async (yol) => files[yol] }, 'Sarlavha');
    expect(titles).toEqual(['Sarlavha']);
    expect(r?.ish.skript).toBe('## Hook\n\nBoshi.\n\nПри\n\n## Xulosa\n\nOxiri.');
    expect(r?.ish.kesildi).toBe(false);
    expect(r?.ish.skriptRejasi).toBe(planFingerprint(plan));
    expect(r?.windows1251).toBe(true);
    expect(await importScriptFiles(work, { tanla: async () => [], oqi: async () => new Uint8Array() }, 'x')).toBeNull();
  });
});
