// Script files chosen by the user: decoded whatever their encoding, ordered by name and joined into
// the work's script.
import { compareNames, getBaseName } from '../project';
import { cleanReply } from './javoblar';
import { planFingerprint, type ScriptWork } from './ish';
import { cutUnits } from './qiymat';

export type TextEncodingName = 'utf-16' | 'utf-8' | 'windows-1251';

/** UTF-16 by its byte-order mark, else strict UTF-8, else Windows-1251 (which decodes any bytes). */
export function decodeTextBytes(bytes: Uint8Array): { matn: string; kodlash: TextEncodingName } {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return { matn: new TextDecoder('utf-16le').decode(bytes.subarray(2)), kodlash: 'utf-16' };
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return { matn: new TextDecoder('utf-16be').decode(bytes.subarray(2)), kodlash: 'utf-16' };
  try {
    return { matn: new TextDecoder('utf-8', { fatal: true }).decode(bytes), kodlash: 'utf-8' };
  } catch {
    return { matn: new TextDecoder('windows-1251').decode(bytes), kodlash: 'windows-1251' };
  }
}

/** The files' texts in natural name order, cleaned as replies are, empty ones left out. */
export function scriptFromFiles(files: readonly { yol: string; baytlar: Uint8Array }[]): { skript: string; windows1251: boolean } {
  const decoded = files
    .map((f) => ({ nom: getBaseName(f.yol), ...decodeTextBytes(f.baytlar) }))
    .sort((a, b) => compareNames(a.nom, b.nom));
  const texts = decoded.map((d) => cleanReply(d.matn)).filter((t) => t !== '');
  return { skript: cutUnits(texts.join('\n\n'), 200000), windows1251: decoded.some((d) => d.kodlash === 'windows-1251') };
}

export interface ScriptFileIo {
  /** The chosen paths (none when cancelled). */
  tanla(sarlavha: string): Promise<string[]>;
  oqi(yol: string): Promise<Uint8Array>;
}

/** Replaces the script with chosen files; null when nothing was chosen. */
export async function importScriptFiles(
  work: ScriptWork,
  io: ScriptFileIo,
  sarlavha: string,
): Promise<{ ish: ScriptWork; windows1251: boolean } | null> {
  const paths = await io.tanla(sarlavha);
  if (paths.length === 0) return null;
  const files = [];
  for (const yol of paths) files.push({ yol, baytlar: await io.oqi(yol) });
  const { skript, windows1251 } = scriptFromFiles(files);
  return { ish: { ...work, skript, kesildi: false, skriptRejasi: planFingerprint(work.reja) }, windows1251 };
}
