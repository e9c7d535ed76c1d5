// The ways a project comes into being or is opened: a new project in a folder named after it, a
// folder (with a project, or with loose prompts and pictures), and a prompt package recorded as the
// project's read-only source. Every opening puts the project first in the recent list.
import {
  addRecentProject,
  clipsFromScenes,
  countSceneMedia,
  getBaseName,
  joinPath,
  newProject,
  parseChapterList,
  parseMontageCsv,
  parseProject,
  toSafeFolderName,
  cleanScriptText,
  type ProjectDoc,
  type SceneMediaCounts,
  type SceneWithStart,
  type VisualStyle,
} from '../project';
import { parsePromptQueue, PromptQueueError, writePromptQueue, type QueueInputEntry } from '../project';
import { uiText } from '../matnlar';
import type { FolderStatus, PromptPackage, RecentProject } from '../kopruk/buyruqlar';

/** The commands the openings use; the page passes the real ones, tests a double. */
export interface ProjectsBackend {
  loyihaOqi(papka: string): Promise<unknown>;
  loyihaYarat(papka: string, malumot: unknown): Promise<null>;
  papkaHolati(papka: string): Promise<FolderStatus>;
  paketOqi(papka: string): Promise<PromptPackage>;
  promptlarYoz(papka: string, matn: string, ustiga: boolean): Promise<boolean>;
  standartJoy(): Promise<string>;
  /** Lays a change onto the recent-projects list as it is stored. */
  songgilarOzgartir(ozgarish: (now: RecentProject[]) => RecentProject[]): Promise<unknown>;
  now(): Date;
}

export interface OpenedProject {
  papka: string;
  loyiha: ProjectDoc;
  media: SceneMediaCounts;
  promptlarBor: boolean;
  xabarlar: string[];
}

const sceneSeedLength = 5000;

/** Reads the stored document or fails with the opening's sentence. */
export function readStored(papka: string, qiymat: unknown): ProjectDoc {
  if (qiymat === null || qiymat === undefined) throw new Error(uiText('loyiha.jsonYoq', { papka }));
  const { loyiha, yangiroq } = parseProject(qiymat);
  if (yangiroq) throw new Error(uiText('loyiha.yangiroq'));
  if (loyiha === null) throw new Error(uiText('loyiha.buzilgan'));
  return loyiha;
}

export async function recordOpenedProject(
  b: ProjectsBackend,
  papka: string,
  loyiha: ProjectDoc,
  xabarlar: string[],
  holat?: FolderStatus,
): Promise<OpenedProject> {
  const oz = holat ?? (await b.papkaHolati(papka));
  const vaqt = b.now();
  await b.songgilarOzgartir((now) => addRecentProject(now, papka, loyiha.nom, vaqt));
  return { papka, loyiha, xabarlar, ...(await folderFigures(b, loyiha, oz)) };
}

async function folderFigures(b: Pick<ProjectsBackend, 'papkaHolati'>, loyiha: ProjectDoc, oz: FolderStatus): Promise<Pick<OpenedProject, 'media' | 'promptlarBor'>> {
  const paket = loyiha.manba !== null ? await b.papkaHolati(loyiha.manba.papka).catch(() => null) : null;
  return {
    media: countSceneMedia(loyiha, [...oz.rasm, ...(paket?.rasm ?? [])], [...oz.video, ...(paket?.video ?? [])]),
    promptlarBor: oz.promptlar !== null,
  };
}

/** The card's figures of a project document written meanwhile (by a job whose screen closed), counted again. */
export async function projectFigures(b: Pick<ProjectsBackend, 'papkaHolati'>, papka: string, loyiha: ProjectDoc): Promise<Pick<OpenedProject, 'media' | 'promptlarBor'>> {
  return folderFigures(b, loyiha, await b.papkaHolati(papka));
}

export async function loadProject(b: ProjectsBackend, papka: string, xabarlar: string[] = []): Promise<OpenedProject> {
  const loyiha = readStored(papka, await b.loyihaOqi(papka));
  return recordOpenedProject(b, papka, loyiha, xabarlar);
}

/** One 5 s scene per scene entry of a usable queue, with its clips laid end to end. */
function seedFromQueue(promptlar: string | null): Pick<ProjectDoc, 'sahnalar' | 'kliplar' | 'keyingiId'> {
  const queue = promptlar === null ? null : parsePromptQueue(promptlar);
  const entries = queue === null || queue.xatolar.length > 0 ? [] : queue.sorovlar.filter((e) => e.tur === 'sahna');
  const sahnalar: SceneWithStart[] = entries.map((e, i) => ({
    id: e.id,
    bob: '',
    tur: e.video ? 'hero' : 'still',
    davomiylik: sceneSeedLength,
    caption: '',
    harakat: '',
    sfx: [],
    fayl: '',
    matn: '',
    boshlanish: i * sceneSeedLength,
  }));
  const { kliplar, keyingiId } = clipsFromScenes(sahnalar);
  return { sahnalar: sahnalar.map(({ boshlanish: _b, ...s }) => s), kliplar, keyingiId };
}

export interface NewProjectChoice {
  nom: string;
  ota: string;
  kanalId: string | null;
  nisbat: '16:9' | '9:16';
  uslub: VisualStyle | null;
}

export async function createProject(b: ProjectsBackend, tanlov: NewProjectChoice): Promise<OpenedProject> {
  const papkaNomi = toSafeFolderName(tanlov.nom);
  if (papkaNomi === '') throw new Error(uiText('loyiha.nomLotin'));
  const papka = joinPath(tanlov.ota, papkaNomi);
  const holat = await b.papkaHolati(papka);
  if (holat.loyihaBor) throw new Error(uiText('loyiha.bor', { papka }));
  const loyiha = newProject(
    tanlov.nom.trim(),
    { kanalId: tanlov.kanalId, nisbat: tanlov.nisbat, uslub: tanlov.uslub, ...seedFromQueue(holat.promptlar) },
    b.now(),
  );
  await b.loyihaYarat(papka, loyiha);
  return recordOpenedProject(b, papka, loyiha, []);
}

export async function openFolderAsProject(b: ProjectsBackend, papka: string): Promise<OpenedProject> {
  const holat = await b.papkaHolati(papka);
  if (holat.loyihaBor) return loadProject(b, papka);
  if (holat.promptlar === null && holat.rasm.length === 0 && holat.video.length === 0)
    throw new Error(uiText('loyiha.boshPapka'));
  const loyiha = newProject(getBaseName(papka), seedFromQueue(holat.promptlar), b.now());
  await b.loyihaYarat(papka, loyiha);
  return recordOpenedProject(b, papka, loyiha, [uiText('loyiha.papkadanYaratildi')]);
}

export interface ProjectFromPackage {
  loyiha: ProjectDoc | null;
  promptlar: string | null;
  xatolar: string[];
  ogohlantirishlar: string[];
}

function promptText(text: string): string {
  return text.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n').trim();
}

export function projectFromPackage(paketPapka: string, nom: string, paket: PromptPackage, vaqt: Date): ProjectFromPackage {
  const csv = parseMontageCsv(paket.montaj);
  if (csv.xatolar.length > 0) return { loyiha: null, promptlar: null, xatolar: csv.xatolar, ogohlantirishlar: csv.ogohlantirishlar };
  const { kliplar, keyingiId } = clipsFromScenes(csv.sahnalar);
  const loyiha = newProject(
    nom,
    {
      manba: { tur: 'stickman', papka: paketPapka },
      boblar: parseChapterList(paket.boblar ?? ''),
      sahnalar: csv.sahnalar.map(({ boshlanish: _b, ...s }) => s),
      kliplar,
      keyingiId,
      skript: paket.skript === null ? '' : cleanScriptText(paket.skript, '01-skript.md'),
    },
    vaqt,
  );

  const sorovlar: QueueInputEntry[] = Object.entries(paket.rasmPromptlari)
    .filter(([fayl]) => /^(S\d{3,4}|T\d+)\.txt$/i.test(fayl))
    .map(([fayl, matn]) => {
      const video = paket.videoPromptlari[fayl];
      return {
        id: fayl.slice(0, -4).toUpperCase(),
        sorov: promptText(matn),
        ...(video !== undefined ? { videoSorov: promptText(video) } : {}),
      };
    })
    .sort((a, c) => (a.id < c.id ? -1 : a.id > c.id ? 1 : 0));
  if (sorovlar.length === 0) return { loyiha, promptlar: null, xatolar: [], ogohlantirishlar: csv.ogohlantirishlar };
  try {
    const promptlar = writePromptQueue({ loyiha: nom, nisbat: '16:9', sorovlar });
    return { loyiha, promptlar, xatolar: [], ogohlantirishlar: csv.ogohlantirishlar };
  } catch (e) {
    if (e instanceof PromptQueueError) return { loyiha: null, promptlar: null, xatolar: [e.message], ogohlantirishlar: csv.ogohlantirishlar };
    throw e;
  }
}

export async function openPackageAsProject(b: ProjectsBackend, paketPapka: string, ota: string | null): Promise<OpenedProject> {
  const nom = getBaseName(paketPapka);
  const papkaNomi = toSafeFolderName(nom);
  if (papkaNomi === '') throw new Error(uiText('loyiha.nomLotin'));
  const paket = await b.paketOqi(paketPapka);
  const natija = projectFromPackage(paketPapka, nom, paket, b.now());
  if (natija.loyiha === null) throw new Error(natija.xatolar.join('\n'));
  const papka = joinPath(ota ?? (await b.standartJoy()), papkaNomi);
  const holat = await b.papkaHolati(papka);
  if (holat.loyihaBor) return loadProject(b, papka, [uiText('loyiha.paketOldin')]);

  await b.loyihaYarat(papka, natija.loyiha);
  const xabarlar = [...natija.ogohlantirishlar];
  if (natija.promptlar !== null && (await b.promptlarYoz(papka, natija.promptlar, false)))
    xabarlar.push(uiText('loyiha.promptlarYozildi'));
  return recordOpenedProject(b, papka, natija.loyiha, xabarlar);
}
