// Path helpers of project packages: safe entry names, telling file paths from other texts, and
// comparing and joining paths written on another computer (either separator).
import { cutUnits } from '../project/qiymat';

const forbiddenInName = /[<>:"/\\|?*\u0000-\u001f]/g;
const extensionTail = /\.[A-Za-z0-9]{1,5}$/;

/** A file name safe on every system; at most 80 characters, keeping its extension. */
export function safeFileName(nom: string): string {
  let s = nom.replace(forbiddenInName, '_').replace(/^\.+/, '_').trim();
  if (s === '') return 'fayl';
  if (s.length > 80) {
    const ext = extensionTail.exec(s)?.[0] ?? '';
    s = cutUnits(s, 80 - ext.length) + ext;
  }
  return s;
}

const filePathPattern = /^(?:[A-Za-z]:[\\/]|\\\\|\/)[^\n]*\.[A-Za-z0-9]{1,5}$/;

/** Whether a JSON string is an absolute file path. */
export function looksLikeFilePath(matn: string): boolean {
  return matn.length < 1000 && filePathPattern.test(matn);
}

/**
 * The comparison key of a path: "\" becomes "/" and trailing "/" go. Letter case is kept: on this
 * system two names that differ only in case are two files.
 */
export function pathKey(yol: string): string {
  return yol.replace(/\\/g, '/').replace(/\/+$/, '');
}

export function isInsideFolder(yol: string, papka: string): boolean {
  return pathKey(yol).startsWith(pathKey(papka) + '/');
}

/** Every file-path string of a JSON value, depth first, each once. */
export function collectAbsolutePaths(qiymat: unknown): string[] {
  const out = new Set<string>();
  const walk = (v: unknown) => {
    if (typeof v === 'string') {
      if (looksLikeFilePath(v)) out.add(v);
    } else if (Array.isArray(v)) {
      for (const e of v) walk(e);
    } else if (v !== null && typeof v === 'object') {
      for (const e of Object.values(v)) walk(e);
    }
  };
  walk(qiymat);
  return [...out];
}

/**
 * A folder joined with a relative path in the folder's own separator. Empty, "." and ".." pieces
 * are dropped, so a path from a package never climbs out of the folder.
 */
export function joinRelativePath(papka: string, nisbiy: string): string {
  const sep = papka.includes('\\') ? '\\' : '/';
  const asos = papka.replace(/[\\/]+$/, '');
  const qismlar = nisbiy.split(/[\\/]/).filter((q) => q !== '' && q !== '.' && q !== '..');
  return [asos, ...qismlar].join(sep);
}

/** The file name after the last "/" or "\". */
export function fileNameOf(yol: string): string {
  return yol.slice(Math.max(yol.lastIndexOf('/'), yol.lastIndexOf('\\')) + 1);
}

/** A size in MB: one decimal below 10 MiB, none from there on. */
export function formatMegabytes(bayt: number): string {
  const mb = bayt / 1_048_576;
  return bayt < 10_485_760 ? mb.toFixed(1) : Math.round(mb).toFixed(0);
}

export function defaultPackageFileName(nom: string): string {
  const asos = safeFileName(nom.trim() || 'loyiha').replace(/\.+$/, '');
  return `${asos}.lumpak`;
}
