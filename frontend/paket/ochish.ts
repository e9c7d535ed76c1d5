// Opening a package as a new project: reading its manifest, moving the project's paths to this
// computer's folders and merging the packed channel, template, style and characters into the
// user's lists.
import {
  normalizeChannel,
  normalizeCharactersDoc,
  normalizeStylesDoc,
  normalizeTemplatesDoc,
  styleCatalogue,
  type ChannelProfile,
  type RecurringCharacter,
  type VideoTemplate,
  type VisualStyle,
} from '../kutubxona';
import type { PackageManifest } from './reja';
import { isInsideFolder, joinRelativePath, looksLikeFilePath, pathKey } from './yollar';
import { isRecord } from '../project/qiymat';

export type ReadManifest = Omit<PackageManifest, 'format' | 'versiya'> & { format: string; versiya: number };

export type ManifestResult = { ok: true; manifest: ReadManifest } | { ok: false; xato: 'buzuq' | 'begona' | 'yangiroq' };

const textOr = (v: unknown, yoq: string) => (typeof v === 'string' ? v : yoq);
const textOrNull = (v: unknown) => (typeof v === 'string' ? v : null);
const texts = (v: unknown) => (Array.isArray(v) ? v.filter((e): e is string => typeof e === 'string') : []);

export function readManifest(matn: string): ManifestResult {
  let v: unknown;
  try {
    v = JSON.parse(matn);
  } catch {
    return { ok: false, xato: 'buzuq' };
  }
  if (!isRecord(v) || v.format !== 'lumivar-paket' || typeof v.eskiPapka !== 'string' || typeof v.nom !== 'string') {
    return { ok: false, xato: 'begona' };
  }
  if (typeof v.versiya !== 'number' || v.versiya > 1) return { ok: false, xato: 'yangiroq' };
  const tashqi = (Array.isArray(v.tashqi) ? v.tashqi : []).flatMap((e) =>
    isRecord(e) && typeof e.eski === 'string' && typeof e.ichida === 'string' && e.ichida.startsWith('tashqi/')
      ? [{ eski: e.eski, ichida: e.ichida, hajm: typeof e.hajm === 'number' && Number.isFinite(e.hajm) ? e.hajm : 0 }]
      : [],
  );
  const manba = isRecord(v.manba) && typeof v.manba.eskiPapka === 'string' ? { eskiPapka: v.manba.eskiPapka, fayllar: texts(v.manba.fayllar) } : null;
  const g = isRecord(v.global) ? v.global : {};
  return {
    ok: true,
    manifest: {
      format: v.format,
      versiya: v.versiya,
      dastur: textOr(v.dastur, ''),
      yaratildi: textOr(v.yaratildi, ''),
      nom: v.nom,
      eskiPapka: v.eskiPapka,
      tashqi,
      manba,
      global: {
        kanal: textOrNull(g.kanal),
        logo: textOrNull(g.logo),
        shablon: textOrNull(g.shablon),
        uslub: textOrNull(g.uslub),
        personajlar: texts(g.personajlar),
      },
      topilmadi: texts(v.topilmadi),
    },
  };
}

/** Where each outside file of the manifest lands, by the `pathKey` of its old path. */
export function outsideFileTargets(manifest: ReadManifest, papka: string): Map<string, string> {
  return new Map(manifest.tashqi.map((t) => [pathKey(t.eski), joinRelativePath(papka, t.ichida)]));
}

export interface PathMapping {
  eski: string;
  yangi: string;
  tashqi: ReadonlyMap<string, string>;
}

/** The value with every file path of the old project folder or of an outside file moved. */
export function rewriteProjectPaths(qiymat: unknown, m: PathMapping): unknown {
  if (typeof qiymat === 'string') {
    if (!looksLikeFilePath(qiymat)) return qiymat;
    const tashqi = m.tashqi.get(pathKey(qiymat));
    if (tashqi !== undefined) return tashqi;
    if (!isInsideFolder(qiymat, m.eski)) return qiymat;
    const l = pathKey(m.eski).length;
    return joinRelativePath(m.yangi, qiymat.replace(/\\/g, '/').slice(l + 1));
  }
  if (Array.isArray(qiymat)) return qiymat.map((e) => rewriteProjectPaths(e, m));
  if (isRecord(qiymat)) return Object.fromEntries(Object.entries(qiymat).map(([k, e]) => [k, rewriteProjectPaths(e, m)]));
  return qiymat;
}

export function importMapping(manifest: ReadManifest, papka: string): PathMapping {
  return { eski: manifest.eskiPapka, yangi: papka, tashqi: outsideFileTargets(manifest, papka) };
}

/** The opened project document with its paths moved; its source files now live in its own folders. */
export function rewriteImportedProject(hujjat: unknown, manifest: ReadManifest, papka: string): unknown {
  const yangi = rewriteProjectPaths(hujjat, importMapping(manifest, papka));
  if (isRecord(yangi) && yangi.manba) return { ...yangi, manba: null };
  return yangi;
}

export interface PackageGlobals {
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  uslub: VisualStyle | null;
  personajlar: RecurringCharacter[];
}

export function readPackageGlobals(global: readonly (readonly [string, string])[]): PackageGlobals {
  const parsed = (nom: string): unknown => {
    const juft = global.find(([n]) => n === nom);
    if (juft === undefined) return undefined;
    try {
      return JSON.parse(juft[1]);
    } catch {
      return undefined;
    }
  };
  const k = parsed('global/kanal.json');
  const sh = parsed('global/shablon.json');
  const u = parsed('global/uslub.json');
  const p = parsed('global/personajlar.json');
  return {
    kanal: isRecord(k) && typeof k.id === 'string' ? normalizeChannel(k) : null,
    shablon: sh === undefined ? null : (normalizeTemplatesDoc({ versiya: 2, shablonlar: [sh] }).shablonlar[0] ?? null),
    uslub: u === undefined ? null : (normalizeStylesDoc({ versiya: 1, uslublar: [u] }, styleCatalogue).uslublar[0] ?? null),
    personajlar: Array.isArray(p) ? normalizeCharactersDoc({ versiya: 1, personajlar: p }).personajlar : [],
  };
}

export interface UserLists {
  kanallar: ChannelProfile[];
  shablonlar: VideoTemplate[];
  uslublar: VisualStyle[];
  personajlar: RecurringCharacter[];
}

export type GlobalName = 'kanal' | 'shablon' | 'uslub' | 'personajlar';

export interface MergedGlobals {
  kanallar: ChannelProfile[] | null;
  shablonlar: VideoTemplate[] | null;
  uslublar: VisualStyle[] | null;
  personajlar: RecurringCharacter[] | null;
  qoshildi: GlobalName[];
  bor: GlobalName[];
}

/** The lists to write (null: unchanged) and the names added or already present. */
export function mergePackageGlobals(g: PackageGlobals, lists: UserLists, logo: string | null): MergedGlobals {
  const out: MergedGlobals = { kanallar: null, shablonlar: null, uslublar: null, personajlar: null, qoshildi: [], bor: [] };
  if (g.kanal !== null) {
    if (lists.kanallar.some((k) => k.id === g.kanal?.id)) out.bor.push('kanal');
    else {
      const suvTur = logo === null && g.kanal.suvTur === 'logo' ? 'yoq' : g.kanal.suvTur;
      out.kanallar = [...lists.kanallar, { ...g.kanal, suvLogo: logo ?? '', suvTur }];
      out.qoshildi.push('kanal');
    }
  }
  if (g.shablon !== null) {
    if (lists.shablonlar.some((s) => s.id === g.shablon?.id)) out.bor.push('shablon');
    else {
      out.shablonlar = [...lists.shablonlar, g.shablon];
      out.qoshildi.push('shablon');
    }
  }
  if (g.uslub !== null) {
    if (lists.uslublar.some((s) => s.id === g.uslub?.id)) out.bor.push('uslub');
    else {
      out.uslublar = [...lists.uslublar, g.uslub];
      out.qoshildi.push('uslub');
    }
  }
  if (g.personajlar.length > 0) {
    const ids = new Set(lists.personajlar.map((p) => p.id));
    const yangi = g.personajlar.filter((p) => !ids.has(p.id));
    if (yangi.length > 0) {
      out.personajlar = [...lists.personajlar, ...yangi];
      out.qoshildi.push('personajlar');
    }
    if (yangi.length < g.personajlar.length) out.bor.push('personajlar');
  }
  return out;
}
