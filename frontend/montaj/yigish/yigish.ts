// One-step assembly: scenes on the main track, narration and music on theirs, word timing, scenes
// retimed to their sentences, subtitles and scene sounds, all as one new project.
import { IdCounter, makeClip } from '../../project/hujjat';
import { getMediaKind, normalizePathKey } from '../../project/manbalar';
import { groupSceneFiles, joinPath, getBaseName } from '../../project/nomlar';
import { byStart } from '../../project/tahrir/asos';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { compareNarratorFiles, isMusicFileName, placeAudioOnTracks, setProjectScript, type NarratorItem } from '../../ovoz/diktor';
import { voiceFilePathsInOrder, type WordTimingFile, type WordTimingResult } from '../../ovoz/sozlarHujjati';
import { catalogueRuntime } from '../../render/katalog';
import { placeSmartMarks } from '../aqlli/joylash';
import type { Candidate } from '../aqlli/natija';
import { placeAutoSubtitles } from '../subtitr/joylash';
import type { LineLength } from '../subtitr/satrlar';
import { clipSourceKey, matchScenesToNarration, scenesDeletedSince, type RetimeError } from './moslash';
import { placeSceneSounds } from './sahnaTovush';

export interface AssemblyInputs {
  sahna: { soni: number; faylsiz: string[]; bor: boolean; yolakYoq: boolean };
  ovozlar: NarratorItem[];
  boshqa: NarratorItem[];
  skript: string;
  skriptdan: 'loyiha' | 'sahnalar' | null;
}

/** What the survey reads of the project folder: the file names of its subfolders. */
export interface AssemblyFolder {
  papka: string;
  rasm: readonly string[];
  video: readonly string[];
  ovoz: readonly string[];
}

const mainTrackId = 'y-video';
const captionTrackId = 'y-matn';
const captionElement = 'kartochka';
const shortestScene = 500;

function onTimeline(loyiha: ProjectDoc): Set<string> {
  return new Set(loyiha.kliplar.flatMap((k) => (k.manba?.tur === 'fayl' ? [normalizePathKey(k.manba.yol)] : [])));
}

const item = (yol: string, joy: NarratorItem['joy'], uzunlik: number | null = null): NarratorItem => ({
  yol,
  nom: getBaseName(yol),
  joy,
  uzunlik,
  olchandi: uzunlik !== null,
  bor: false,
});

/** What the assembly can do with the project and its folder. */
export function surveyAssemblyInputs(loyiha: ProjectDoc, papka: AssemblyFolder | null): AssemblyInputs {
  const rasmlar = groupSceneFiles(papka?.rasm ?? []).sahnalar;
  const videolar = groupSceneFiles(papka?.video ?? []).sahnalar;
  const faylsiz = papka === null ? [] : loyiha.sahnalar
    .filter((s) => (rasmlar[s.id]?.rasm.length ?? 0) === 0 || (s.tur === 'hero' && (videolar[s.id]?.video.length ?? 0) === 0))
    .map((s) => s.id);
  const ishlatilgan = onTimeline(loyiha);
  const ovozYollari = (papka?.ovoz ?? [])
    .map((nom) => joinPath(joinPath(papka!.papka, 'ovoz'), nom))
    .filter((yol) => getMediaKind(yol) === 'ovoz' && !ishlatilgan.has(normalizePathKey(yol)))
    .sort(compareNarratorFiles);
  const ovozKalit = new Set(ovozYollari.map(normalizePathKey));
  const ovozPapka = papka === null ? null : normalizePathKey(joinPath(papka.papka, 'ovoz')) + '/';
  const boshqa = loyiha.media
    .filter((m) => m.turi === 'ovoz' && !ishlatilgan.has(normalizePathKey(m.yol)) && !ovozKalit.has(normalizePathKey(m.yol)))
    .filter((m) => ovozPapka === null || !normalizePathKey(m.yol).startsWith(ovozPapka))
    .map((m) => item(m.yol, isMusicFileName(getBaseName(m.yol)) ? 'musiqa' : 'yoq', m.uzunlik));

  let skript = '';
  let skriptdan: AssemblyInputs['skriptdan'] = null;
  if (loyiha.skript.trim() !== '') {
    skript = loyiha.skript;
    skriptdan = 'loyiha';
  } else {
    const matnlar = loyiha.sahnalar.map((s) => s.matn.trim()).filter((m) => m !== '');
    if (matnlar.length > 0) {
      skript = matnlar.join('\n\n');
      skriptdan = 'sahnalar';
    }
  }
  return {
    sahna: {
      soni: loyiha.sahnalar.length,
      faylsiz,
      bor: loyiha.kliplar.some((k) => k.manba?.tur === 'sahna'),
      yolakYoq: !loyiha.yolaklar.some((y) => y.id === mainTrackId),
    },
    ovozlar: ovozYollari.map((yol) => item(yol, isMusicFileName(getBaseName(yol)) ? 'musiqa' : 'diktor')),
    boshqa,
    skript,
    skriptdan,
  };
}

/** The scenes back to back on the main track at their planned lengths, with their captions when the caption track is free. */
export function layScenesOnTrack(loyiha: ProjectDoc): { loyiha: ProjectDoc; soni: number } {
  if (loyiha.sahnalar.length === 0 || loyiha.kliplar.some((k) => k.manba?.tur === 'sahna') || !loyiha.yolaklar.some((y) => y.id === mainTrackId)) {
    return { loyiha, soni: 0 };
  }
  const yozuv = loyiha.yolaklar.some((y) => y.id === captionTrackId) && !loyiha.kliplar.some((k) => k.yolakId === captionTrackId);
  const hisob = new IdCounter(loyiha.keyingiId);
  const yangi: Clip[] = [];
  let vaqt = 0;
  for (const sahna of loyiha.sahnalar) {
    const davomiylik = Math.max(shortestScene, sahna.davomiylik);
    const hero = sahna.tur === 'hero';
    const id = hisob.take('k');
    const guruh = yozuv && sahna.caption !== '' ? hisob.take('g') : null;
    yangi.push(
      makeClip({ id, yolakId: mainTrackId, turi: hero ? 'video' : 'rasm', boshlanish: vaqt, davomiylik, manba: { tur: 'sahna', sahnaId: sahna.id }, guruh, jim: hero }),
    );
    if (guruh !== null) {
      yangi.push(
        makeClip({ id: hisob.take('k'), yolakId: captionTrackId, turi: 'matn', boshlanish: vaqt, davomiylik, matn: sahna.caption, element: captionElement, guruh }),
      );
    }
    vaqt += davomiylik;
  }
  const natija = { ...loyiha, kliplar: [...loyiha.kliplar, ...yangi], keyingiId: hisob.keyingi };
  return { loyiha: natija, soni: natija.kliplar.filter((k) => k.yolakId === mainTrackId).length };
}

export interface AssemblyChoice {
  sahnalar: boolean;
  ovozlar: readonly NarratorItem[];
  sozVaqti: boolean;
  subtitr: { uzunlik: LineLength; element: string } | null;
  /** Place the stored smart marks. */
  aqlli?: boolean;
  paketSfx: boolean;
}

export interface WordTiming {
  natija: WordTimingResult | null;
  tahlil: readonly WordTimingFile[];
  /** Recordings left out of the timing: their sound has more channels than this engine hands over. */
  kanallarKop?: readonly string[];
}

export interface AssemblyIo {
  ruxsat(yollar: string[]): Promise<unknown>;
  uzunlik(yol: string): Promise<number | null>;
  sozVaqti(so: { yollar: string[]; skript: string; holat: (matn: string, ulush: number) => void }): Promise<WordTiming>;
  klipUzunliklari(loyiha: ProjectDoc): Promise<Map<string, number>>;
  /** The stored smart-mark candidates of switched-on types. */
  nomzodlar?(): Promise<Candidate[]>;
}

export interface AssemblyNames {
  ovoz: string;
  musiqa: string;
  subtitr: string;
  aqlli?: string;
  paketSfx?: string;
}

export type AssemblyStep = 'sahnalar' | 'olchash' | 'ovozlar' | 'sozVaqti' | 'moslash' | 'subtitr' | 'aqlli' | 'sfx';

export interface AssemblyResult {
  loyiha: ProjectDoc;
  sahnalar: number;
  ovozlar: number;
  oqilmadi: string[];
  sozVaqti: 'bor' | 'yoq' | 'xato';
  sozXato: string;
  /** Recordings left out of the word timing: their sound has more channels than this engine hands over. */
  sozKanallarKop: readonly string[];
  moslandi: number | null;
  moslashXato: RetimeError | null;
  topilmadi: string[];
  subtitr: number;
  kotarildi: number;
  aqlli: number;
  aqlliTaxminiy: number;
  aqlliQulf: boolean;
  qulf: boolean;
  sfx: number;
  sfxTopilmadi: { sahna: string; nom: string }[];
  sfxQulf: boolean;
  /** Scenes whose clips the user deleted while the work ran: left deleted. */
  ochirildi: string[];
}

const cancelText = 'bekor';
const isCancel = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '') === cancelText;

/** What the awaited steps found: measured recordings, the word timing, clip lengths and mark candidates. */
interface AssemblyFindings {
  olchangan: NarratorItem[];
  vaqt: WordTiming | null;
  sozVaqti: AssemblyResult['sozVaqti'];
  sozXato: string;
  sozKanallarKop: readonly string[];
  uzunliklar: Map<string, number>;
  nomzodlar: Candidate[] | null;
}

/**
 * Runs the chosen steps in order; null when cancelled after an awaited step. The awaited work runs
 * first; its findings are then laid on the project by one operation, through `qolla` when given (the
 * editor's edit of the project as it is when the work ends), else on `l`.
 */
export async function runAssembly(so: {
  l: ProjectDoc;
  reja: AssemblyInputs;
  tanlov: AssemblyChoice;
  io: AssemblyIo;
  nomlar: AssemblyNames;
  holat: (qadam: AssemblyStep, matn?: string, ulush?: number) => void;
  bekormi: () => boolean;
  qolla?: (f: (l: ProjectDoc) => AssemblyResult) => AssemblyResult;
}): Promise<AssemblyResult | null> {
  const { tanlov, io, holat, bekormi } = so;
  const g: AssemblyFindings = { olchangan: [], vaqt: null, sozVaqti: 'yoq', sozXato: '', sozKanallarKop: [], uzunliklar: new Map(), nomzodlar: null };

  if (tanlov.sahnalar) holat('sahnalar');
  const qoyiladi = tanlov.ovozlar.filter((i) => i.joy !== 'yoq');
  if (qoyiladi.length > 0) {
    holat('olchash');
    await io.ruxsat(qoyiladi.map((i) => i.yol));
    if (bekormi()) return null;
    g.olchangan = await Promise.all(
      qoyiladi.map(async (i) => ({ ...i, uzunlik: i.uzunlik ?? (await io.uzunlik(i.yol).catch(() => null)), olchandi: true })),
    );
    if (bekormi()) return null;
    holat('ovozlar');
  }
  const asos = layAssembly(so.l, g, so.tanlov, so.nomlar, so.reja.skript, true).loyiha;

  const yollar = voiceFilePathsInOrder(asos);
  if (tanlov.sozVaqti && yollar.length > 0 && asos.skript.trim() !== '') {
    holat('sozVaqti');
    try {
      const v = await io.sozVaqti({ yollar, skript: asos.skript, holat: (matn, ulush) => holat('sozVaqti', matn, ulush) });
      if (bekormi()) return null;
      g.sozKanallarKop = v.kanallarKop ?? [];
      if (v.natija !== null) {
        g.vaqt = v;
        g.sozVaqti = 'bor';
      }
    } catch (x) {
      if (isCancel(x) || bekormi()) return null;
      g.sozVaqti = 'xato';
      g.sozXato = (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '');
    }
  }

  if (g.vaqt?.natija) {
    holat('moslash');
    g.uzunliklar = await io.klipUzunliklari(asos);
    if (bekormi()) return null;
  }
  if (tanlov.subtitr !== null && g.vaqt?.natija) holat('subtitr');
  if (tanlov.aqlli && io.nomzodlar) {
    holat('aqlli');
    g.nomzodlar = await io.nomzodlar().catch(() => []);
    if (bekormi()) return null;
  }
  if (tanlov.paketSfx) holat('sfx');

  // Scenes already on the timeline are not laid again: one the user deleted meanwhile stays deleted.
  const tanlovOxiri = { ...so.tanlov, sahnalar: tanlov.sahnalar && !so.l.kliplar.some((k) => k.manba?.tur === 'sahna') };
  const lay = (l: ProjectDoc) => ({ ...layAssembly(l, g, tanlovOxiri, so.nomlar, so.reja.skript, false), ochirildi: scenesDeletedSince(so.l, l) });
  return so.qolla ? so.qolla(lay) : lay(so.l);
}

/** Lays the findings on a project: every step that changes the project, with no wait. */
function layAssembly(l0: ProjectDoc, g: AssemblyFindings, tanlov: AssemblyChoice, nomlar: AssemblyNames, skript: string, faqatOvoz: boolean): AssemblyResult {
  let l = l0;
  const r: AssemblyResult = {
    loyiha: l,
    sahnalar: 0,
    ovozlar: 0,
    oqilmadi: [],
    sozVaqti: g.sozVaqti,
    sozXato: g.sozXato,
    sozKanallarKop: g.sozKanallarKop,
    moslandi: null,
    moslashXato: null,
    topilmadi: [],
    subtitr: 0,
    kotarildi: 0,
    aqlli: 0,
    aqlliTaxminiy: 0,
    aqlliQulf: false,
    qulf: false,
    sfx: 0,
    sfxTopilmadi: [],
    sfxQulf: false,
    ochirildi: [],
  };

  if (tanlov.sahnalar) {
    const s = layScenesOnTrack(l);
    l = s.loyiha;
    r.sahnalar = s.soni;
  }

  if (g.olchangan.length > 0) {
    const bor = g.olchangan.filter((i) => i.uzunlik !== null && i.uzunlik > 0);
    r.oqilmadi = g.olchangan.filter((i) => !(i.uzunlik !== null && i.uzunlik > 0)).map((i) => i.nom);
    const p = placeAudioOnTracks(l, bor, { diktor: nomlar.ovoz, musiqa: nomlar.musiqa });
    if (p.qulf) r.qulf = true;
    else {
      l = p.loyiha;
      r.ovozlar = p.idlar.length;
    }
  }
  if (l.skript.trim() === '' && skript.trim() !== '') l = setProjectScript(l, skript);
  if (faqatOvoz) return { ...r, loyiha: l };

  const vaqt = g.vaqt;
  const natija = vaqt?.natija ?? null;
  const nutq = (yol: string) => vaqt?.tahlil.find((t) => t.yol === yol)?.oraliq;
  if (natija !== null) {
    const m = matchScenesToNarration(l, natija, nutq, g.uzunliklar);
    if (m.xato === null) {
      l = m.loyiha;
      r.moslandi = m.son;
      r.topilmadi = m.topilmadi;
    } else r.moslashXato = m.xato;
  }

  if (tanlov.subtitr !== null && natija !== null) {
    const s = placeAutoSubtitles(l, natija, nutq, { uzunlik: tanlov.subtitr.uzunlik, element: tanlov.subtitr.element, nom: nomlar.subtitr });
    if (s.xato === null) {
      l = s.loyiha;
      r.subtitr = s.son;
      r.kotarildi = s.kotarildi;
    }
  }

  if (g.nomzodlar !== null) {
    const b = placeSmartMarks(l, g.nomzodlar, natija === null ? null : { natija, tahlil: vaqt?.tahlil }, nomlar.aqlli ?? 'Aqlli montaj', { hisob: catalogueRuntime.hisob });
    if (b.xato === 'qulf') r.aqlliQulf = true;
    else {
      l = b.loyiha;
      r.aqlli = b.qoyildi;
      r.aqlliTaxminiy = b.taxminiy;
    }
  }

  if (tanlov.paketSfx) {
    const s = placeSceneSounds(l, { yolakNomi: nomlar.paketSfx ?? 'SFX' });
    if (s.qulf) r.sfxQulf = true;
    else {
      l = s.loyiha;
      r.sfx = s.qoyildi;
      r.sfxTopilmadi = s.topilmadi;
    }
  }

  r.loyiha = l;
  return r;
}

/** Every video clip's source length by its source (`clipSourceKey`): the stored one, else measured once per source. */
export async function measureClipSources(loyiha: ProjectDoc, olcha: (k: Clip) => Promise<number | null>): Promise<Map<string, number>> {
  const birinchi = new Map<string, Clip>();
  for (const k of loyiha.kliplar.filter((k) => k.turi === 'video').sort(byStart)) {
    const kalit = clipSourceKey(k);
    if (kalit !== null && !birinchi.has(kalit)) birinchi.set(kalit, k);
  }
  const uzunliklar = new Map<string, number>();
  await Promise.all(
    [...birinchi].map(async ([kalit, k]) => {
      const ms = k.manbaUzunlik ?? (await olcha(k).catch(() => null));
      if (ms !== null && ms > 0) uzunliklar.set(kalit, ms);
    }),
  );
  return uzunliklar;
}

/** The scene-sound names the plan holds. */
export const countSceneSoundNames = (loyiha: ProjectDoc) => loyiha.sahnalar.reduce((n, s) => n + s.sfx.length, 0);

/** The warning list of names the library lacks: grouped by scene, at most 15 scenes named. */
export function formatMissingSounds(royxat: readonly { sahna: string; nom: string }[]): string {
  const guruhlar = new Map<string, string[]>();
  for (const { sahna, nom } of royxat) guruhlar.set(sahna, [...(guruhlar.get(sahna) ?? []), nom]);
  const qismlar = [...guruhlar].map(([sahna, nomlar]) => `${sahna}: ${nomlar.join(', ')}`);
  if (qismlar.length <= 15) return qismlar.join('; ');
  return `${qismlar.slice(0, 15).join('; ')}; … (+${qismlar.length - 15})`;
}
