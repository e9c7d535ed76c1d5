// The montage snapshot the assistant works from: chapters, scene spans, the montage summary and
// the automatic checks measured on the timeline.
import type { Clip, ProjectDoc } from '../../project/turlar';
import { getMainVideoTrack } from '../../project/tahrir';
import { byStart, clipEnd } from '../../project/tahrir/asos';
import { sfxCatalogue } from '../../katalog/sfx';
import { elementCatalogue, listFilters } from '../../render/katalog';
import { isAutoSubtitle } from '../subtitr/joylash';
import { matchSoundName } from '../yigish/sahnaTovush';
import { groupScenesForMarks, type MarkSection } from '../aqlli/bolimlar';
import { isSmartMark } from '../aqlli/joylash';
import { allCandidates, emptySmartMarks, isObjectMark, normaliseMarkWords, type Candidate, type SmartMarksDoc, type SmartSettings } from '../aqlli/natija';
import type { SmartChat } from './hujjat';
import { checkCharacters, type CastTable, type CharacterProblem } from './qahramon';

export interface ContextScene {
  id: string;
  /** 1-based chapter number. */
  bob: number;
  /** Span on the timeline in ms, null when the scene has no main-track clip. */
  bosh: number | null;
  oxir: number | null;
  caption: string;
  matn: string;
  /** The scene's main-track clips by start. */
  kliplar: Clip[];
}

export interface ContextChapter {
  nom: string;
  sahnalar: string[];
}

export type Selection = { tur: 'belgi'; id: string } | { tur: 'sahna'; id: string } | { tur: 'klip'; turi: string } | null;

export type CheckKind = 'belgisiz' | 'harakatsiz' | 'otishsiz' | 'zich' | 'musiqaYoq' | 'pasayishOchiq' | 'subtitrYoq' | 'ustmaUst' | 'topilmadi' | 'sfxYoq' | 'qahramon';

export interface AutomaticCheck {
  tur: CheckKind;
  /** Scene ids the check is about. */
  sahnalar: string[];
  /** Time for the "overlap" check; the start of a stretch or cluster. */
  vaqt?: number;
  /** The end of a stretch or cluster. */
  oxir?: number;
  soni?: number;
  /** Mark ids the check is about. */
  belgilar?: string[];
  /** Scene pictures whose recurring character does not fit the narration. */
  qahramonlar?: CharacterProblem[];
}

/** A candidate of the marks document with its clip on the timeline, if placed. */
export interface ContextMark {
  nomzod: Candidate;
  joy: { klip: string; bosh: number; oxir: number } | null;
}

/** A sound the assistant may add: a library "sfx" sound or one of the user's own short sound files. */
export interface SoundChoice {
  id: string;
  tur: 'kutubxona' | 'fayl';
  uzunlik: number;
  /** The file of an own sound. */
  yol?: string;
  toifa?: string;
}

/** A colour filter of the catalogue with its settings' ranges. */
export interface FilterChoice {
  id: string;
  ai: string;
  sozlamalar: { kalit: string; ai: string; min: number; max: number }[];
}

export interface StyleChoice {
  id: string;
  nom: string;
}

export interface AssistantContext {
  loyiha: ProjectDoc;
  nom: string;
  boblar: ContextChapter[];
  sahnalar: ContextScene[];
  pleyhed: number;
  tanlov: Selection;
  chat: SmartChat;
  /** Scenes that have a picture clip on the timeline. */
  rasmli: ReadonlySet<string>;
  musiqalar: Clip[];
  sfxlar: Clip[];
  subtitrlar: Clip[];
  /** The narration's sections as the marks are asked by. */
  bolimlar: MarkSection[];
  /** The marks document and its candidates by id. */
  fayl: SmartMarksDoc;
  sozlama: SmartSettings;
  belgilar: ContextMark[];
  uslublar: StyleChoice[];
  tovushlar: SoundChoice[];
  filtrlar: FilterChoice[];
  /** The script work's cast by scene, when it has one. */
  qahramonlar: CastTable | null;
  /** The script work's narration language, when there is a script work. */
  til: string | null;
  kuzatuvlar: AutomaticCheck[];
}

export interface ContextInputs {
  nom: string;
  pleyhed: number;
  tanlanganKlip: string | null;
  chat: SmartChat;
  fayl?: SmartMarksDoc;
  uslublar?: readonly StyleChoice[];
  bolimlar?: readonly MarkSection[];
  filtrlar?: readonly FilterChoice[];
  qahramonlar?: CastTable | null;
  til?: string | null;
}

const ownSoundMaxMs = 15000;
const maxOwnSounds = 40;

/** The library's "sfx" sounds, then the project's own sound files up to 15 s as "f1", "f2", …. */
export function soundChoices(loyiha: ProjectDoc): SoundChoice[] {
  const kutubxona = sfxCatalogue.bandlar.filter((b) => b.tur === 'sfx').map((b): SoundChoice => ({ id: b.id, tur: 'kutubxona', uzunlik: b.uzunlik, toifa: b.toifa }));
  const ozi = loyiha.media
    .filter((m) => m.turi === 'ovoz' && m.uzunlik !== null && m.uzunlik > 0 && m.uzunlik <= ownSoundMaxMs)
    .slice(0, maxOwnSounds)
    .map((m, i): SoundChoice => ({ id: `f${i + 1}`, tur: 'fayl', uzunlik: m.uzunlik!, yol: m.yol }));
  return [...kutubxona, ...ozi];
}

export function catalogueFilters(): FilterChoice[] {
  return listFilters(elementCatalogue).map((f) => ({
    id: f.id,
    ai: f.ai,
    sozlamalar: f.sozlamalar.flatMap((x) => (x.ai ? [{ kalit: x.kalit, ai: x.ai, min: x.min, max: x.max }] : [])),
  }));
}

export const sceneOfClip = (k: Clip): string | null => (k.manba?.tur === 'sahna' ? k.manba.sahnaId : null);

function trackKinds(loyiha: ProjectDoc): Map<string, string> {
  return new Map(loyiha.yolaklar.map((y) => [y.id, y.tur]));
}

/** Scenes grouped by their chapter name in scene order; an unnamed chapter is "{n}-qism". */
export function groupChapters(loyiha: ProjectDoc): ContextChapter[] {
  const boblar: ContextChapter[] = [];
  let oldingi: string | null = null;
  for (const s of loyiha.sahnalar) {
    if (boblar.length === 0 || s.bob !== oldingi) {
      boblar.push({ nom: s.bob.trim() || `${boblar.length + 1}-qism`, sahnalar: [] });
      oldingi = s.bob;
    }
    boblar[boblar.length - 1].sahnalar.push(s.id);
  }
  return boblar;
}

export function buildAssistantContext(loyiha: ProjectDoc, o: ContextInputs): AssistantContext {
  const asosiy = getMainVideoTrack(loyiha);
  const turlar = trackKinds(loyiha);
  const asosiyKliplar = asosiy ? loyiha.kliplar.filter((k) => k.yolakId === asosiy.id).sort(byStart) : [];
  const boblar = groupChapters(loyiha);
  const bobOf = new Map<string, number>();
  boblar.forEach((b, i) => b.sahnalar.forEach((id) => bobOf.set(id, i + 1)));
  const sahnalar: ContextScene[] = loyiha.sahnalar.map((s) => {
    const kliplar = asosiyKliplar.filter((k) => sceneOfClip(k) === s.id);
    return {
      id: s.id,
      bob: bobOf.get(s.id) ?? 1,
      bosh: kliplar.length ? Math.min(...kliplar.map((k) => k.boshlanish)) : null,
      oxir: kliplar.length ? Math.max(...kliplar.map(clipEnd)) : null,
      caption: s.caption,
      matn: s.matn,
      kliplar,
    };
  });
  const rasmli = new Set(loyiha.kliplar.filter((k) => k.turi === 'rasm' || k.turi === 'video').map(sceneOfClip).filter((x): x is string => x !== null));
  const musiqalar = loyiha.kliplar.filter((k) => turlar.get(k.yolakId) === 'musiqa');
  const sfxlar = loyiha.kliplar.filter((k) => turlar.get(k.yolakId) === 'sfx').sort(byStart);
  const subtitrlar = loyiha.kliplar.filter(isAutoSubtitle);

  let tanlov: Selection = null;
  const tanlangan = o.tanlanganKlip ? loyiha.kliplar.find((k) => k.id === o.tanlanganKlip) : undefined;
  if (tanlangan) {
    const sahna = sceneOfClip(tanlangan);
    tanlov = sahna && asosiy && tanlangan.yolakId === asosiy.id ? { tur: 'sahna', id: sahna } : { tur: 'klip', turi: tanlangan.turi };
  }
  const fayl = o.fayl ?? emptySmartMarks();
  const belgilar = placedMarks(loyiha, allCandidates(fayl));
  if (tanlangan && isSmartMark(tanlangan)) {
    const b = belgilar.find((m) => m.joy?.klip === tanlangan.id);
    if (b?.nomzod.id) tanlov = { tur: 'belgi', id: b.nomzod.id };
  }
  const ctx: AssistantContext = {
    loyiha, nom: o.nom, boblar, sahnalar, pleyhed: o.pleyhed, tanlov, chat: o.chat, rasmli, musiqalar, sfxlar, subtitrlar,
    bolimlar: [...(o.bolimlar ?? groupScenesForMarks(loyiha, (n) => `${n}-qism`, new Map()))],
    fayl, sozlama: fayl.sozlama, belgilar, uslublar: [...(o.uslublar ?? [])], tovushlar: soundChoices(loyiha), filtrlar: [...(o.filtrlar ?? catalogueFilters())], qahramonlar: o.qahramonlar ?? null, til: o.til ?? null, kuzatuvlar: [],
  };
  ctx.kuzatuvlar = measureChecks(ctx);
  return ctx;
}

/** Each candidate with its placed clip: by the clip's candidate id, else by its type, scene and words. */
export function placedMarks(loyiha: ProjectDoc, nomzodlar: readonly Candidate[]): ContextMark[] {
  const kliplar = loyiha.kliplar.filter(isSmartMark);
  const olingan = new Set<string>();
  const joyOf = (k: Clip) => ({ klip: k.id, bosh: k.boshlanish, oxir: clipEnd(k) });
  const natija = nomzodlar.map((c) => {
    const k = c.id ? kliplar.find((x) => x.sozlama.aqlliId === c.id && !olingan.has(x.id)) : undefined;
    if (k) olingan.add(k.id);
    return { nomzod: c, joy: k ? joyOf(k) : null };
  });
  for (const m of natija) {
    if (m.joy) continue;
    const c = m.nomzod;
    const soz = normaliseMarkWords(c.soz);
    const k = kliplar.find(
      (x) => !olingan.has(x.id) && !x.sozlama.aqlliId && x.sozlama.aqlliTur === c.tur && x.sozlama.aqlliSahna === c.sahna && normaliseMarkWords(String(x.sozlama.aqlliSoz ?? '')) === soz,
    );
    if (k) {
      olingan.add(k.id);
      m.joy = joyOf(k);
    }
  }
  return natija;
}

const stillLongMs = 6000;
const bareStretchMs = 45000;
const busyWindowMs = 10000;
const busyCount = 5;
const musicWantedMs = 30000;

/** End of the narration: the last end of a clip on a voice track. */
function narrationEnd(ctx: AssistantContext): number {
  const turlar = trackKinds(ctx.loyiha);
  return ctx.loyiha.kliplar.filter((k) => turlar.get(k.yolakId) === 'ovoz').reduce((m, k) => Math.max(m, clipEnd(k)), 0);
}

/** The scenes whose span meets [bosh, oxir). */
function scenesIn(ctx: AssistantContext, bosh: number, oxir: number): string[] {
  return ctx.sahnalar.filter((s) => s.bosh !== null && s.oxir !== null && s.bosh < oxir && bosh < s.oxir).map((s) => s.id);
}

/** Stretches of at least 45 s with no placed mark: from 0, between marks, up to the narration end. */
function bareStretches(ctx: AssistantContext): AutomaticCheck[] {
  const oxir = narrationEnd(ctx);
  if (!Object.values(ctx.sozlama.turlar).some(Boolean) || oxir < bareStretchMs) return [];
  const joylar = ctx.belgilar.flatMap((m) => (m.joy ? [m.joy] : [])).sort((a, b) => a.bosh - b.bosh);
  const natija: AutomaticCheck[] = [];
  let t = 0;
  for (const j of [...joylar, { bosh: oxir, oxir }]) {
    const gacha = Math.min(j.bosh, oxir);
    if (gacha - t >= bareStretchMs) natija.push({ tur: 'belgisiz', sahnalar: scenesIn(ctx, t, gacha), vaqt: t, oxir: gacha });
    t = Math.max(t, j.oxir);
  }
  return natija;
}

/** Clusters of 5 or more marks starting within 10 s, each reported once. */
function busyClusters(ctx: AssistantContext): AutomaticCheck[] {
  const boshlar = ctx.belgilar.flatMap((m) => (m.joy ? [m.joy.bosh] : [])).sort((a, b) => a - b);
  const natija: AutomaticCheck[] = [];
  for (let i = 0; i < boshlar.length; ) {
    let j = i;
    while (j + 1 < boshlar.length && boshlar[j + 1] - boshlar[i] <= busyWindowMs) j++;
    if (j - i + 1 >= busyCount) {
      natija.push({ tur: 'zich', sahnalar: [], soni: j - i + 1, vaqt: boshlar[i], oxir: boshlar[j] });
      i = j + 1;
    } else i++;
  }
  return natija;
}

export function measureChecks(ctx: AssistantContext): AutomaticCheck[] {
  const natija: AutomaticCheck[] = [...bareStretches(ctx)];
  const harakatsiz = ctx.sahnalar.filter((s) => {
    const k = s.kliplar[0];
    if (!k || k.turi !== 'rasm' || s.bosh === null || s.oxir === null) return false;
    const harakatli = s.kliplar.some((x) => x.harakat !== null || x.nuqtalar.length > 0);
    return !harakatli && k.sozlama.aqlliHold !== 1 && s.oxir - s.bosh >= stillLongMs;
  });
  if (harakatsiz.length) natija.push({ tur: 'harakatsiz', sahnalar: harakatsiz.map((s) => s.id) });

  const otishsiz = ctx.boblar.slice(1).flatMap((b) => {
    const s = ctx.sahnalar.find((x) => x.id === b.sahnalar[0]);
    const k = s?.kliplar[0];
    return s && k && k.boshlanish > 0 && k.otish === null && k.sozlama.aqlliOtishYoq !== 1 ? [s.id] : [];
  });
  if (otishsiz.length) natija.push({ tur: 'otishsiz', sahnalar: otishsiz });
  natija.push(...busyClusters(ctx));

  const diktorli = ctx.sahnalar.some((s) => s.matn.trim() !== '');
  if (ctx.musiqalar.length === 0 && narrationEnd(ctx) >= musicWantedMs) natija.push({ tur: 'musiqaYoq', sahnalar: [] });
  if (ctx.musiqalar.length > 0 && diktorli && !ctx.loyiha.pasayish.yoqiq) natija.push({ tur: 'pasayishOchiq', sahnalar: [] });
  if (diktorli && ctx.subtitrlar.length === 0) natija.push({ tur: 'subtitrYoq', sahnalar: [] });

  const pastda = captionClips(ctx).filter((k) => k.balandlik <= 0.6 && ctx.subtitrlar.some((s) => s.boshlanish < clipEnd(k) && k.boshlanish < clipEnd(s)));
  if (pastda.length) natija.push({ tur: 'ustmaUst', sahnalar: [], soni: pastda.length, vaqt: Math.min(...pastda.map((k) => k.boshlanish)) });

  const topilmagan = ctx.belgilar.filter((m) => isObjectMark(m.nomzod.tur) && ctx.sozlama.turlar[m.nomzod.tur] && m.nomzod.quti === null);
  if (topilmagan.length) natija.push({ tur: 'topilmadi', sahnalar: [...new Set(topilmagan.map((m) => m.nomzod.sahna))], belgilar: topilmagan.map((m) => m.nomzod.id ?? '') });

  // Planned scene sounds that no library sound matches were never placed.
  const tovushsiz = ctx.loyiha.sahnalar.map((s) => ({ id: s.id, soni: s.sfx.filter((n) => n.trim() !== '' && matchSoundName(n) === null).length })).filter((x) => x.soni > 0);
  if (tovushsiz.length) natija.push({ tur: 'sfxYoq', sahnalar: tovushsiz.map((x) => x.id), soni: tovushsiz.reduce((n, x) => n + x.soni, 0) });

  if (ctx.qahramonlar) {
    const qahramonlar = checkCharacters(ctx.qahramonlar, new Map(ctx.sahnalar.map((s) => [s.id, s.matn])));
    if (qahramonlar.length) natija.push({ tur: 'qahramon', sahnalar: [...new Set(qahramonlar.map((q) => q.sahna))], qahramonlar });
  }
  return natija;
}

/** The text clip grouped with a scene's first main-track clip (its caption), if any. */
export function sceneCaptionClip(ctx: Pick<AssistantContext, 'loyiha'>, sahna: ContextScene): Clip | null {
  const birinchi = sahna.kliplar[0];
  if (!birinchi || birinchi.guruh === null) return null;
  return ctx.loyiha.kliplar.find((k) => k.turi === 'matn' && !isAutoSubtitle(k) && k.guruh === birinchi.guruh && k.id !== birinchi.id) ?? null;
}

function captionClips(ctx: AssistantContext): Clip[] {
  return ctx.sahnalar.map((s) => sceneCaptionClip(ctx, s)).filter((k): k is Clip => k !== null);
}

/** The timeline time the player moves to for a check, or null. */
export function problemStartTime(check: AutomaticCheck, ctx: AssistantContext): number | null {
  if (check.tur === 'ustmaUst' || check.tur === 'belgisiz' || check.tur === 'zich') return check.vaqt ?? null;
  if (check.tur === 'topilmadi') return ctx.belgilar.find((m) => m.nomzod.id === check.belgilar?.[0])?.joy?.bosh ?? null;
  if (check.tur === 'harakatsiz' || check.tur === 'otishsiz' || check.tur === 'sfxYoq' || check.tur === 'qahramon') return ctx.sahnalar.find((s) => s.id === check.sahnalar[0])?.bosh ?? null;
  return null;
}
