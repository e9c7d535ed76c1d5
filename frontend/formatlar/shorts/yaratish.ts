// Creating a Short beside its source project: sizes and centres read, the project built and its
// folder made, the media copied in, and the document saved.
import { errorText } from '../../kopruk/buyruqlar/asos';
import { invokeLoyihaYarat, invokePapkaHolati, invokeSahnaNusxa } from '../../kopruk/buyruqlar/loyiha';
import { changeProject, ownChanges } from '../../project/yozuv';
import { newProject } from '../../project/hujjat';
import { getBaseName, joinPath, toSafeFolderName } from '../../project/nomlar';
import { byStart, clipEnd, findTrack } from '../../project/tahrir/asos';
import { projectVersion, type Clip, type MediaKind, type ProjectDoc } from '../../project/turlar';
import type { ShortCut } from './gaplar';
import { buildShortProject, nextShortsName } from './loyiha';
import { rewriteCopiedSounds, planShortCopies, type FileCopy } from './nusxa';
import { loadObjectCentres, measureSubtitleTop, probePictureSizes } from './olchov';

export type CreateStep = 'olcham' | 'yaratilmoqda' | 'nusxalanmoqda';

export interface ShortCreated {
  papka: string;
  kliplar: number;
  nusxa: number;
  toldirildi: number;
  olchamsiz: number;
  subtitr: number;
  aqlliOlindi: number;
  xatolar: string[];
}

export interface CreateShortInput {
  papka: string;
  loyiha: ProjectDoc;
  kesimlar: readonly ShortCut[];
  kattalik: number;
  subtitrNom: string;
  klipFayli: (klip: Clip) => { yol: string; turi: MediaKind } | null;
  bosqich: (b: CreateStep) => void;
}

function parentOf(yol: string): string {
  const t = yol.replace(/\/+$/u, '');
  const i = t.lastIndexOf('/');
  return i <= 0 ? '/' : t.slice(0, i);
}

/** Picture and video clips of video tracks that overlap a cut. */
function framedClips(loyiha: ProjectDoc, kesimlar: readonly ShortCut[]): Clip[] {
  return loyiha.kliplar
    .filter((k) => (k.turi === 'rasm' || k.turi === 'video') && findTrack(loyiha, k.yolakId)?.tur === 'video')
    .filter((k) => kesimlar.some((c) => k.boshlanish < c.oxir && c.bosh < clipEnd(k)))
    .sort(byStart);
}

async function freeShortName(nom: string, ota: string): Promise<string> {
  const band = new Set<string>();
  for (let n = 1; n <= 999; n++) {
    const ism = nextShortsName(nom, (x) => band.has(x));
    const h = await invokePapkaHolati(joinPath(ota, toSafeFolderName(ism)));
    if (!h.bor) return ism;
    band.add(ism);
  }
  return nextShortsName(nom, () => true);
}

export async function createShort(k: CreateShortInput): Promise<ShortCreated> {
  k.bosqich('olcham');
  const yollar = framedClips(k.loyiha, k.kesimlar).flatMap((c) => {
    const f = k.klipFayli(c);
    return f && f.turi !== 'ovoz' ? [f.yol] : [];
  });
  const [olchamlar, markazlar] = await Promise.all([probePictureSizes(yollar), loadObjectCentres(k.papka)]);
  // Clip ids change in the build, so sizes are found through the clip's source.
  const olchamOf = (c: Clip) => {
    const f = k.klipFayli(c);
    return f ? (olchamlar.get(f.yol) ?? null) : null;
  };

  k.bosqich('yaratilmoqda');
  const nom = await freeShortName(k.loyiha.nom, parentOf(k.papka));
  const yangiPapka = joinPath(parentOf(k.papka), toSafeFolderName(nom));
  const asos = { oraliqlar: k.kesimlar, nom, markazlar, subtitrNom: k.subtitrNom, kattalik: k.kattalik };
  const sinov = buildShortProject(k.loyiha, { ...asos, olchamlar: () => null });
  const natija = buildShortProject(k.loyiha, { ...asos, olchamlar: olchamOf, subtitrTepasi: measureSubtitleTop(sinov.loyiha) });
  const bosh = newProject(nom, { kanalId: k.loyiha.kanalId, nisbat: '9:16', uslub: k.loyiha.uslub });
  await invokeLoyihaYarat(yangiPapka, bosh);

  k.bosqich('nusxalanmoqda');
  const xatolar: string[] = [];
  const bajarildi: FileCopy[] = [];
  for (const n of planShortCopies(natija.loyiha, k.papka, k.klipFayli)) {
    try {
      await invokeSahnaNusxa(yangiPapka, n.manba, n.ichki, n.nom);
      bajarildi.push(n);
    } catch (e) {
      xatolar.push(`${getBaseName(n.manba)}: ${errorText(e)}`);
    }
  }
  const tayyor = rewriteCopiedSounds(natija.loyiha, yangiPapka, bajarildi);
  // The built project is laid onto the new one as stored: fields changed there meanwhile stay.
  await changeProject(yangiPapka, ownChanges(bosh, { ...tayyor, versiya: projectVersion, yaratildi: bosh.yaratildi }));
  return {
    papka: yangiPapka,
    kliplar: tayyor.kliplar.length,
    nusxa: bajarildi.length,
    toldirildi: natija.toldirildi,
    olchamsiz: natija.olchamsiz,
    subtitr: natija.subtitr,
    aqlliOlindi: natija.aqlliOlindi,
    xatolar,
  };
}
