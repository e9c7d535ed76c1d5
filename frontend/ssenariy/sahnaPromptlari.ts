// From the scene split to its products: the numbered scene table with timing warnings, the image and
// video prompts of every scene and thumbnail written as the prompt-queue text, and the project's
// scenes, chapters and first timeline clips.
import {
  cleanScriptText,
  clipsFromScenes,
  writePromptQueue,
  type Chapter,
  type Clip,
  type ProjectDoc,
  type QueueInputCharacter,
  type QueueInputEntry,
  type Scene,
  type SceneWithStart,
} from '../project';
import {
  castWithLockedLooks,
  chapterNumbers,
  characterSheetPrompt,
  cleanReferenceName,
  composeImagePrompt,
  composeVideoPrompt,
  uniqueReferenceNames,
  type CastLook,
  type RecurringCharacter,
  type VideoTemplate,
} from '../kutubxona';
import { spokenSections, spokenSeconds } from './bolimlar';
import type { ScenePlan, ScriptWork, SectionScenes } from './ish';
import { missingStages, sectionsNeedingScenes } from './quvur';
import { sceneRoles } from './qahramonTanlash';

export type SceneLength = 'uzun' | 'qisqa' | '';

export interface SceneRow {
  id: string;
  bolim: number;
  i: number;
  sahna: ScenePlan;
  soniya: number;
  uzunlik: SceneLength;
}

export interface SceneSummary {
  soniya: number;
  hero: number;
  boshHeroEmas: boolean;
  ketmaKet: string[];
}

/** "S" and the 1-based row number, three digits up to 999 and four from 1000. */
export function sceneId(n: number): string {
  return 'S' + String(n).padStart(3, '0');
}

const hasNarration = (s: ScenePlan) => s.matn.trim() !== '';

/** One row per scene of the given section splits, in section and scene order. */
export function sceneRows(splits: readonly (SectionScenes | null)[], language: string, template: Pick<VideoTemplate, 'sahnaMin' | 'sahnaMax'>): SceneRow[] {
  const rows: SceneRow[] = [];
  splits.forEach((split, bolim) => {
    split?.sahnalar.forEach((sahna, i) => {
      const soniya = hasNarration(sahna) ? spokenSeconds(sahna.matn, language) : 2;
      let uzunlik: SceneLength = '';
      if (hasNarration(sahna)) {
        if (soniya > template.sahnaMax + 1) uzunlik = 'uzun';
        else if (soniya < template.sahnaMin - 1) uzunlik = 'qisqa';
      }
      rows.push({ id: sceneId(rows.length + 1), bolim, i, sahna, soniya, uzunlik });
    });
  });
  return rows;
}

export function sceneSummary(rows: readonly SceneRow[]): SceneSummary {
  const soniya = rows.reduce((sum, r) => sum + r.soniya, 0);
  const heroes = rows.filter((r) => r.sahna.tur === 'hero').length;
  const ketmaKet: string[] = [];
  let start = 0;
  for (let i = 1; i <= rows.length; i++) {
    if (i < rows.length && rows[i].sahna.tur === rows[start].sahna.tur) continue;
    if (i - start > 4) ketmaKet.push(rows[start].id);
    start = i;
  }
  return {
    soniya,
    hero: rows.length === 0 ? 0 : Math.round((heroes / rows.length) * 100),
    boshHeroEmas: rows.length > 0 && rows[0].sahna.tur !== 'hero',
    ketmaKet,
  };
}

/** The splits of the spoken sections only: a work may keep splits of sections since removed. */
export function spokenSplits(work: ScriptWork): (SectionScenes | null)[] {
  const count = spokenSections(work.skript).length;
  return Array.from({ length: count }, (_, i) => work.sahnalar[i] ?? null);
}

export interface ScenePromptRow {
  id: string;
  qator: SceneRow;
  rasm: string;
  video?: string;
  ref: string[];
}

export interface ThumbnailPrompt {
  id: string;
  rasm: string;
  ref: string[];
}

export interface ScenePrompts {
  sahnalar: ScenePromptRow[];
  prevyular: ThumbnailPrompt[];
  qahramonlar: QueueInputCharacter[];
}


function sectionChapters(splits: readonly (SectionScenes | null)[], work: ScriptWork): number[] {
  const headings = spokenSections(work.skript).map((s) => s.sarlavha);
  return chapterNumbers(splits.map((split, i) => split?.sarlavha ?? headings[i] ?? ''));
}

function workCast(work: ScriptWork, userCharacters: readonly RecurringCharacter[]): CastLook[] {
  return castWithLockedLooks(work.qahramonlar, userCharacters);
}

/** Every scene's image and video prompt, the thumbnails' prompts and the character sheets they need. */
export function scenePrompts(work: ScriptWork, template: VideoTemplate, format: '16:9' | '9:16', language: string, userCharacters: readonly RecurringCharacter[]): ScenePrompts {
  const splits = spokenSplits(work);
  const chapters = sectionChapters(splits, work);
  const cast = workCast(work, userCharacters);
  const sahnalar = sceneRows(splits, language, template).map((qator): ScenePromptRow => {
    const s = qator.sahna;
    const rollar = sceneRoles(s);
    const rasm = composeImagePrompt(template, { scene: s.scene, framing: s.framing, avoid: s.avoid, main: s.main, rollar, cast }, chapters[qator.bolim], format);
    const row: ScenePromptRow = { id: qator.id, qator, rasm, ref: uniqueReferenceNames(rollar, cast) };
    if (s.tur === 'hero') row.video = composeVideoPrompt(template, s.harakat, s.tovush);
    return row;
  });
  const prevyular = work.prevyular.map((t, n): ThumbnailPrompt => {
    const rollar = t.main ? ['MAIN'] : [];
    return {
      id: 'T' + String(n + 1),
      rasm: composeImagePrompt(template, { scene: t.scene, framing: t.framing, avoid: t.avoid, main: t.main, rollar, cast }, 0, format),
      ref: uniqueReferenceNames(rollar, cast),
    };
  });
  const used = new Set([...sahnalar, ...prevyular].flatMap((r) => r.ref.map((n) => n.toLowerCase())));
  const sheetFormat = format === '9:16' ? '9:16' : '16:9';
  const qahramonlar: QueueInputCharacter[] = [];
  const taken = new Set<string>();
  for (const c of cast) {
    const nom = cleanReferenceName(c.referensNomi);
    const key = nom.toLowerCase();
    if (nom === '' || !used.has(key) || taken.has(key)) continue;
    taken.add(key);
    qahramonlar.push({ nom, sorov: characterSheetPrompt({ qulf: c.qulf }, template, sheetFormat) });
  }
  return { sahnalar, prevyular, qahramonlar };
}

export function scenePromptRows(work: ScriptWork, template: VideoTemplate, format: '16:9' | '9:16', language: string, userCharacters: readonly RecurringCharacter[]): ScenePromptRow[] {
  return scenePrompts(work, template, format, language, userCharacters).sahnalar;
}

/** The prompt-queue text of the work; throws the format writer's message when it refuses the content. */
export function promptQueueText(work: ScriptWork, template: VideoTemplate, project: Pick<ProjectDoc, 'nom' | 'nisbat'>, userCharacters: readonly RecurringCharacter[]): string {
  const p = scenePrompts(work, template, project.nisbat, work.sozlama.til, userCharacters);
  const sorovlar: QueueInputEntry[] = [
    ...p.sahnalar.map((r) => ({ id: r.id, sorov: r.rasm, videoSorov: r.video ?? '', ref: r.ref })),
    ...p.prevyular.map((t) => ({ id: t.id, sorov: t.rasm, ref: t.ref })),
  ];
  return writePromptQueue({
    loyiha: project.nom.replace(/[\r\n]+/g, ' ').trim(),
    nisbat: project.nisbat,
    qahramonlar: p.qahramonlar,
    sorovlar,
  });
}

export interface SceneStatus {
  bolimlar: number;
  sahnasiz: string[];
  eski: string[];
  bosh: string[];
  videoBosh: string[];
}

const shownHeading = (h: string) => (h.trim() === '' ? '—' : h);

export function sceneStatus(work: ScriptWork, rows: readonly SceneRow[]): SceneStatus {
  const sections = spokenSections(work.skript);
  const sahnasiz: string[] = [];
  const eski: string[] = [];
  sections.forEach((s, i) => {
    const split = work.sahnalar[i];
    if (!split) sahnasiz.push(shownHeading(s.sarlavha));
    else if (split.izi !== s.matn || split.sarlavha !== s.sarlavha) eski.push(shownHeading(s.sarlavha));
  });
  return {
    bolimlar: sections.length,
    sahnasiz,
    eski,
    bosh: rows.filter((r) => r.sahna.scene.trim() === '').map((r) => r.id),
    videoBosh: rows.filter((r) => r.sahna.tur === 'hero' && r.sahna.harakat.trim() === '').map((r) => r.id),
  };
}

// ---- Scene edits of the script screen ----

function withScenes(split: SectionScenes, sahnalar: ScenePlan[]): SectionScenes {
  return { ...split, sahnalar };
}

const words = (text: string) => text.trim().split(/\s+/).filter((w) => w !== '');

/** Cuts scene `i` before word `n`: the second part keeps the fields but no caption. */
export function splitScene(split: SectionScenes, i: number, n: number): SectionScenes {
  const scene = split.sahnalar[i];
  if (!scene) return split;
  const w = words(scene.matn);
  if (n <= 0 || n >= w.length) return split;
  const first = { ...scene, matn: w.slice(0, n).join(' ') };
  const second = { ...scene, matn: w.slice(n).join(' '), caption: '' };
  return withScenes(split, [...split.sahnalar.slice(0, i), first, second, ...split.sahnalar.slice(i + 1)]);
}

/** Scene `i` and the next become one: narrations joined by a blank, sound cues by ", " (300 at most). */
export function mergeWithNext(split: SectionScenes, i: number): SectionScenes {
  const a = split.sahnalar[i];
  const b = split.sahnalar[i + 1];
  if (!a || !b) return split;
  const matn = [a.matn.trim(), b.matn.trim()].filter((t) => t !== '').join(' ');
  const sfx = Array.from([a.sfx.trim(), b.sfx.trim()].filter((t) => t !== '').join(', ')).slice(0, 300).join('');
  return withScenes(split, [...split.sahnalar.slice(0, i), { ...a, matn, sfx }, ...split.sahnalar.slice(i + 2)]);
}

export function updateScene(split: SectionScenes, i: number, fields: Partial<ScenePlan>): SectionScenes {
  const scene = split.sahnalar[i];
  if (!scene) return split;
  return withScenes(split, split.sahnalar.map((s, k) => (k === i ? { ...s, ...fields } : s)));
}

// ---- The project's scenes ----

export interface BuiltScenes {
  loyiha: ProjectDoc;
  sahnalar: number;
  boblar: number;
  kliplar: number;
  captionsiz: boolean;
}

const shiftId = (id: string | null, by: number) => (id === null ? null : id[0] + String(Number(id.slice(1)) + by));

function projectScenes(rows: readonly SceneRow[], splits: readonly (SectionScenes | null)[]): { sahnalar: SceneWithStart[]; boblar: Chapter[] } {
  const sahnalar: SceneWithStart[] = [];
  const boblar: Chapter[] = [];
  let start = 0;
  let lastSection = -1;
  for (const r of rows) {
    const s = r.sahna;
    const heading = splits[r.bolim]?.sarlavha.trim() ?? '';
    const bob = heading === '' ? 'Kirish' : heading;
    if (r.bolim !== lastSection) {
      boblar.push({ boshlanish: start, nom: bob });
      lastSection = r.bolim;
    }
    const hero = s.tur === 'hero';
    const davomiylik = Math.max(500, Math.round(r.soniya * 1000));
    sahnalar.push({
      id: r.id,
      bob,
      tur: s.tur,
      davomiylik,
      caption: s.caption,
      harakat: hero ? '' : s.montaj,
      sfx: s.sfx.split(',').map((x) => x.trim()).filter((x) => x !== ''),
      fayl: hero ? `video/${r.id}.mp4` : `rasm/${r.id}.png`,
      matn: s.matn,
      boshlanish: start,
    });
    start += davomiylik;
  }
  return { sahnalar, boblar };
}

/** The project's scenes and chapters from the work, with first clips when the video track is empty. */
export function buildProjectFromScenes(project: ProjectDoc, work: ScriptWork, template: Pick<VideoTemplate, 'sahnaMin' | 'sahnaMax'>, language: string): BuiltScenes {
  const splits = spokenSplits(work);
  const rows = sceneRows(splits, language, template);
  const { sahnalar, boblar } = projectScenes(rows, splits);
  const plain: Scene[] = sahnalar.map(({ boshlanish: _b, ...s }) => s);
  const base = { ...project, sahnalar: plain, boblar };
  const hasClips = (trackId: string) => project.kliplar.some((k) => k.yolakId === trackId);
  const hasTrack = (trackId: string) => project.yolaklar.some((y) => y.id === trackId);
  if (sahnalar.length === 0 || !hasTrack('y-video') || hasClips('y-video')) {
    return { loyiha: base, sahnalar: plain.length, boblar: boblar.length, kliplar: 0, captionsiz: false };
  }
  const someCaption = sahnalar.some((s) => s.caption !== '');
  const textTrack = hasTrack('y-matn');
  const dropCaptions = someCaption && (!textTrack || hasClips('y-matn'));
  const source = dropCaptions ? sahnalar.map((s) => ({ ...s, caption: '' })) : sahnalar;
  const made = clipsFromScenes(source);
  const by = project.keyingiId - 1;
  const kliplar: Clip[] = made.kliplar.map((k) => ({ ...k, id: shiftId(k.id, by)!, guruh: shiftId(k.guruh, by) }));
  return {
    loyiha: { ...base, kliplar: [...project.kliplar, ...kliplar], keyingiId: made.keyingiId + by },
    sahnalar: plain.length,
    boblar: boblar.length,
    kliplar: kliplar.filter((k) => k.yolakId === 'y-video').length,
    captionsiz: dropCaptions && textTrack,
  };
}

export type ScriptState = 'bosh' | 'yangilash' | 'davom' | 'tayyor';

/** The work's script as spoken text: what the project's `skript` holds. */
export function workNarration(work: ScriptWork): string {
  return cleanScriptText(work.skript, 'skript.md');
}

export function scriptState(work: ScriptWork, project: Pick<ProjectDoc, 'skript' | 'sahnalar'>): ScriptState {
  const p = project.skript.trim();
  const w = workNarration(work);
  const projectHasScenes = project.sahnalar.length > 0;
  if (w === '' && !work.reja) return 'bosh';
  if (w !== '' && (p !== '' || projectHasScenes) && (p !== w || sectionsNeedingScenes(work, false).length > 0)) return 'yangilash';
  if (w === '' || p !== w || !projectHasScenes || missingStages(work).length > 0) return 'davom';
  return 'tayyor';
}

// ---- After a pipeline run ----

export interface FinishIo {
  promptlarYoz(matn: string, ustiga: boolean): Promise<boolean>;
  /**
   * Lays a change onto the project as it is when the run ends (not the copy the run started with),
   * saves it when it changed, and answers the document before and after. `taymlaynsiz`: its clips were
   * left out, since the project is held elsewhere (an editor edits it).
   */
  loyihaOzgartir(ozgarish: (now: ProjectDoc) => ProjectDoc): Promise<{ oldin: ProjectDoc; loyiha: ProjectDoc; taymlaynsiz?: boolean }>;
}

export interface FinishResult {
  /** Dictionary keys of the messages to show, in order. */
  xabarlar: string[];
  loyiha: ProjectDoc;
  /** The project before this step when it changed (kept for one undo), else null. */
  oldingi: ProjectDoc | null;
}

/**
 * Writes the prompt queue and brings the project up to the work after a successful run. A queue that
 * the format writer refuses throws its message before anything is written. The project change is laid
 * onto the project as it is then: what the user changed meanwhile (the channel on the card) stays.
 */
export async function finishScriptRun(o: {
  ish: ScriptWork;
  /** The project for the queue's name and format. */
  loyiha: ProjectDoc;
  shablon: VideoTemplate;
  personajlar: readonly RecurringCharacter[];
  /** The run was fresh, or the state before it was "yangilash". */
  ustiga: boolean;
  io: FinishIo;
}): Promise<FinishResult> {
  const text = promptQueueText(o.ish, o.shablon, o.loyiha, o.personajlar);
  const xabarlar: string[] = [];
  xabarlar.push((await o.io.promptlarYoz(text, o.ustiga)) ? 'ss.oddiy.promptlar' : 'av.promptlarBor');
  const w = workNarration(o.ish);
  let sahnalarBor = false;
  const r = await o.io.loyihaOzgartir((now) => {
    let loyiha = now;
    if (o.ustiga || loyiha.skript.trim() === '') loyiha = loyiha.skript === w ? loyiha : { ...loyiha, skript: w };
    sahnalarBor = loyiha.sahnalar.length > 0 && !o.ustiga;
    return sahnalarBor ? loyiha : buildProjectFromScenes(loyiha, o.ish, o.shablon, o.ish.sozlama.til).loyiha;
  });
  if (sahnalarBor) xabarlar.push('av.sahnalarBor');
  if (r.taymlaynsiz === true) xabarlar.push('promptlar.taymlaynTutilgan');
  return { xabarlar, loyiha: r.loyiha, oldingi: r.loyiha === r.oldin ? null : r.oldin };
}
