// A project's road status gathered from its folder, its source package and its work documents, and
// the montage sub-steps document `aqlli/montaj-qadam.json`.
import {
  countSceneMedia,
  emptyMontageSteps,
  groupSceneFiles,
  parseMontageSteps,
  parseRoadAutoState,
  serializeMontageSteps,
  type MontageStepsDoc,
  type ProjectDoc,
  type ProjectStatus,
  type RoadScriptWork,
} from '../project';
import { changeWorkJson, type WorkJson } from '../kopruk/ishHujjati';
import { invokeAqlliOqi, invokePapkaHolati, invokeSeoOqi, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import type { FolderStatus } from '../kopruk/buyruqlar';

export const montageStepsName = 'montaj-qadam.json';

/** The commands the status reads through; the page passes the real ones, tests a double. */
export interface StatusBackend {
  papkaHolati(papka: string): Promise<FolderStatus>;
  ssenariyOqi(papka: string): Promise<unknown>;
  aqlliOqi(papka: string, nom: string): Promise<string | null>;
  seoOqi(papka: string, nom: string): Promise<string | null>;
}

export const programStatusBackend: StatusBackend = {
  papkaHolati: invokePapkaHolati,
  ssenariyOqi: invokeSsenariyOqi,
  aqlliOqi: invokeAqlliOqi,
  seoOqi: invokeSeoOqi,
};

function readScriptWork(q: unknown): RoadScriptWork | null {
  if (typeof q !== 'object' || q === null || Array.isArray(q)) return null;
  const r = q as Record<string, unknown>;
  return {
    skript: typeof r.skript === 'string' ? r.skript : '',
    reja: r.reja ?? null,
    mavzu: typeof r.mavzu === 'string' ? r.mavzu : '',
  };
}

const absent = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);

/** The road's input; every read that fails counts as absent. */
export async function loadProjectStatus(papka: string, loyiha: ProjectDoc, b: StatusBackend = programStatusBackend): Promise<ProjectStatus> {
  const [oz, paket, ish, avto, seo, qadam] = await Promise.all([
    absent(b.papkaHolati(papka)),
    loyiha.manba === null ? Promise.resolve(null) : absent(b.papkaHolati(loyiha.manba.papka)),
    absent(b.ssenariyOqi(papka)),
    absent(b.aqlliOqi(papka, 'avto.json')),
    absent(b.seoOqi(papka, 'seo.json')),
    absent(b.aqlliOqi(papka, montageStepsName)),
  ]);
  const rasmlar = [...(oz?.rasm ?? []), ...(paket?.rasm ?? [])];
  const videolar = [...(oz?.video ?? []), ...(paket?.video ?? [])];
  const media = countSceneMedia(loyiha, rasmlar, videolar);
  const fayllar = groupSceneFiles([...rasmlar, ...videolar]).sahnalar;
  media.rasmBor = loyiha.sahnalar.filter((s) => {
    const f = fayllar[s.id];
    return f !== undefined && (f.rasm.length > 0 || f.video.length > 0);
  }).length;
  media.rasmKerak = loyiha.sahnalar.length;
  const montaj = parseMontageSteps(qadam);
  return {
    loyiha,
    media,
    ish: readScriptWork(ish),
    avto: parseRoadAutoState(avto),
    eksport: oz?.eksport ?? [],
    seoBor: seo !== null,
    aqlliQollandi: montaj.aqlliQollandi,
    otkazilgan: montaj.otkazilgan,
  };
}

export async function readMontageSteps(papka: string): Promise<MontageStepsDoc> {
  return parseMontageSteps(await invokeAqlliOqi(papka, montageStepsName).catch(() => null));
}

const montageStepsJson: WorkJson<MontageStepsDoc> = { oqi: parseMontageSteps, yoz: serializeMontageSteps };

/** Lays a change onto the stored montage steps as they are; answers them as stored then. */
export async function changeMontageSteps(papka: string, ozgarish: (now: MontageStepsDoc) => MontageStepsDoc): Promise<MontageStepsDoc> {
  return (await changeWorkJson(papka, montageStepsName, montageStepsJson, ozgarish)) ?? emptyMontageSteps();
}

/** Records that the smart montage was applied; written only when it was not yet. */
export async function markSmartApplied(papka: string): Promise<void> {
  await changeMontageSteps(papka, (h) => (h.aqlliQollandi ? h : { ...h, aqlliQollandi: true }));
}
