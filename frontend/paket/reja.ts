// The package plan: what a package holds beside the project folder (outside files, the source
// folder's scene files, the channel logo and the user's own channel, template, style and characters)
// and its manifest.
import type { ProjectDoc } from '../project';
import type { ChannelProfile, RecurringCharacter, VideoTemplate, VisualStyle } from '../kutubxona';
import type { PackageExtra, PackageText } from '../kopruk/buyruqlar';
import { collectAbsolutePaths, fileNameOf, isInsideFolder, pathKey, safeFileName } from './yollar';
import { isRecord } from '../project/qiymat';

export interface PackagePlanInput {
  papka: string;
  loyiha: ProjectDoc;
  /** Further JSON texts searched for paths ({nom: "aqlli/avto.json", matn}). */
  jsonlar: { nom: string; matn: string }[];
  manba: { papka: string; rasm: string[]; video: string[] } | null;
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  uslub: VisualStyle | null;
  personajlar: RecurringCharacter[];
  dastur: string;
}

export interface PackageManifest {
  format: 'lumivar-paket';
  versiya: 1;
  dastur: string;
  yaratildi: string;
  nom: string;
  eskiPapka: string;
  tashqi: { eski: string; ichida: string; hajm: number }[];
  manba: { eskiPapka: string; fayllar: string[] } | null;
  global: { kanal: string | null; logo: string | null; shablon: string | null; uslub: string | null; personajlar: string[] };
  topilmadi: string[];
}

export interface PackageDoc {
  fayllar: PackageExtra[];
  matnlar: PackageText[];
  manifest: PackageManifest;
  tashqiHajm: number;
}

/** Sizes in bytes by path; a path whose look-up failed is absent. */
export type PackageSizes = ReadonlyMap<string, number>;

const byCodeUnits = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** Files outside the project folder that the project or its work documents point to. */
export function collectOutsideFiles(input: PackagePlanInput): string[] {
  const yollar = [...collectAbsolutePaths(input.loyiha)];
  for (const j of input.jsonlar) {
    try {
      yollar.push(...collectAbsolutePaths(JSON.parse(j.matn)));
    } catch {
      // a text that does not parse holds no paths
    }
  }
  const korilgan = new Set<string>();
  const out: string[] = [];
  for (const y of yollar) {
    if (isInsideFolder(y, input.papka)) continue;
    const k = pathKey(y);
    if (korilgan.has(k)) continue;
    korilgan.add(k);
    out.push(y);
  }
  return out.sort(byCodeUnits);
}

const sceneFileName = /^([ST]\d{1,5})(?:-\d+)?\.[A-Za-z0-9]+$/i;

/** The source folder's pictures and clips named after one of the project's scenes. */
export function sourceSceneFiles(loyiha: ProjectDoc, manba: PackagePlanInput['manba']): PackageExtra[] {
  if (manba === null) return [];
  const sahnalar = new Set(loyiha.sahnalar.map((s) => s.id.toUpperCase()));
  const sep = manba.papka.includes('\\') ? '\\' : '/';
  const asos = manba.papka.replace(/[\\/]+$/, '');
  const out: PackageExtra[] = [];
  for (const tur of ['rasm', 'video'] as const) {
    for (const yozuv of manba[tur]) {
      const nom = fileNameOf(yozuv);
      const m = sceneFileName.exec(nom);
      if (m === null || !sahnalar.has(m[1].toUpperCase())) continue;
      out.push({ yol: [asos, tur, nom].join(sep), ichida: `manba/${tur}/${safeFileName(nom)}` });
    }
  }
  return out;
}

/** Every path whose size the plan needs. */
export function packageSizeTargets(input: PackagePlanInput): string[] {
  const out = [...collectOutsideFiles(input), ...sourceSceneFiles(input.loyiha, input.manba).map((f) => f.yol)];
  if (input.kanal !== null && input.kanal.suvLogo !== '') out.push(input.kanal.suvLogo);
  return out;
}

const pretty = (v: unknown) => JSON.stringify(v, null, 1);

export function buildPackagePlan(input: PackagePlanInput, sizes: PackageSizes, now: Date): PackageDoc {
  const fayllar: PackageExtra[] = [];
  const tashqi: PackageManifest['tashqi'] = [];
  const topilmadi: string[] = [];
  let tashqiHajm = 0;

  for (const yol of collectOutsideFiles(input)) {
    const hajm = sizes.get(yol);
    if (hajm === undefined) {
      topilmadi.push(yol);
      continue;
    }
    const ichida = `tashqi/${String(tashqi.length + 1).padStart(3, '0')}-${safeFileName(fileNameOf(yol))}`;
    fayllar.push({ yol, ichida });
    tashqi.push({ eski: yol, ichida, hajm });
    tashqiHajm += hajm;
  }

  const manbaFayllari: string[] = [];
  for (const f of sourceSceneFiles(input.loyiha, input.manba)) {
    const hajm = sizes.get(f.yol);
    if (hajm === undefined) continue;
    fayllar.push(f);
    manbaFayllari.push(f.ichida);
    tashqiHajm += hajm;
  }

  let logo: string | null = null;
  const kanal = input.kanal;
  if (kanal !== null && kanal.suvLogo !== '') {
    const hajm = sizes.get(kanal.suvLogo);
    if (hajm !== undefined) {
      const ext = /\.([A-Za-z0-9]{1,5})$/.exec(kanal.suvLogo)?.[1].toLowerCase() ?? 'png';
      logo = `global/logo.${ext}`;
      fayllar.push({ yol: kanal.suvLogo, ichida: logo });
      tashqiHajm += hajm;
    }
  }

  const matnlar: PackageText[] = [];
  if (kanal !== null) matnlar.push({ ichida: 'global/kanal.json', matn: pretty({ ...kanal, suvLogo: '' }) });
  if (input.shablon !== null) matnlar.push({ ichida: 'global/shablon.json', matn: pretty(input.shablon) });
  if (input.uslub !== null) matnlar.push({ ichida: 'global/uslub.json', matn: pretty(input.uslub) });
  if (input.personajlar.length > 0) matnlar.push({ ichida: 'global/personajlar.json', matn: pretty(input.personajlar) });

  const manifest: PackageManifest = {
    format: 'lumivar-paket',
    versiya: 1,
    dastur: input.dastur,
    yaratildi: now.toISOString(),
    nom: input.loyiha.nom,
    eskiPapka: input.papka,
    tashqi,
    manba: input.manba !== null && manbaFayllari.length > 0 ? { eskiPapka: input.manba.papka, fayllar: manbaFayllari } : null,
    global: {
      kanal: kanal?.id ?? null,
      logo,
      shablon: input.shablon?.id ?? null,
      uslub: input.uslub?.id ?? null,
      personajlar: input.personajlar.map((p) => p.id),
    },
    topilmadi,
  };
  matnlar.unshift({ ichida: 'paket.json', matn: pretty(manifest) });
  return { fayllar, matnlar, manifest, tashqiHajm };
}

export interface PackedGlobals {
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  uslub: VisualStyle | null;
  personajlar: RecurringCharacter[];
}

/**
 * What of the user's library the project uses: its channel, the own template of the script (or of
 * the channel), the channel's own montage style and the own characters of the script's cast.
 */
export function pickPackedGlobals(
  loyiha: ProjectDoc,
  ish: unknown,
  lists: { kanallar: readonly ChannelProfile[]; shablonlar: readonly VideoTemplate[]; uslublar: readonly VisualStyle[]; personajlar: readonly RecurringCharacter[] },
  isBuiltinStyle: (id: string) => boolean,
): PackedGlobals {
  const kanal = lists.kanallar.find((k) => k.id === loyiha.kanalId) ?? null;
  const sozlama = isRecord(ish) && isRecord(ish.sozlama) ? ish.sozlama : {};
  const ishShabloni = typeof sozlama.shablon === 'string' ? sozlama.shablon : '';
  const shablonId = ishShabloni !== '' ? ishShabloni : (kanal?.shablon ?? '');
  const shablon = shablonId.startsWith('o-') ? (lists.shablonlar.find((s) => s.id === shablonId) ?? null) : null;
  const montaj = kanal?.montaj ?? '';
  const uslub = montaj !== '' && !isBuiltinStyle(montaj) ? (lists.uslublar.find((u) => u.id === montaj) ?? null) : null;
  const qahramonlar = isRecord(ish) && Array.isArray(ish.qahramonlar) ? ish.qahramonlar : [];
  const cast = new Set(qahramonlar.flatMap((q) => (isRecord(q) && typeof q.personajId === 'string' && q.personajId.startsWith('o-') ? [q.personajId] : [])));
  return { kanal, shablon, uslub, personajlar: lists.personajlar.filter((p) => cast.has(p.id)) };
}
