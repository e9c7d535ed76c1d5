// Applying validated assistant actions: remembered instructions and changes on the timeline.
import type { Clip, ProjectDoc } from '../../project/turlar';
import { getMainVideoTrack, isTrackLocked, mergeSmartPieces, setDucking, smartCameraStrength, transitionLength } from '../../project/tahrir';
import { byStart, patchSettings } from '../../project/tahrir/asos';
import { addAudioClip, addMediaClip } from '../../project/tahrir/qoshish';
import { insertTrack } from '../../project/tahrir/yolaklar';
import { IdCounter } from '../../project/hujjat';
import { objectsToLocate } from '../aqlli/ish';
import { isAutoSubtitle, readAutoSubtitleInfo } from '../subtitr/joylash';
import type { LineLength } from '../subtitr/satrlar';
import { assignCandidateIds, candidateKey, isObjectMark, type Candidate, type MarkGroup, type SmartMarksDoc, type SmartSettings } from '../aqlli/natija';
import { buildAssistantContext, sceneCaptionClip, sceneOfClip, type AssistantContext } from './kontekst';
import type { AssistantAction } from './javob';

export type MontageAction = Extract<AssistantAction, { do: 'camera' | 'split' | 'filter' | 'transition' | 'music' | 'auto_sfx' | 'add_sfx' | 'delete_sfx' | 'caption' | 'subtitles' }>;

export interface MontageSummary {
  kamera: number;
  bolish: number;
  filtr: number;
  otish: number;
  musiqa: number;
  avtoSfx: number;
  sfxQoshildi: number;
  sfxOchdi: number;
  caption: number;
  subtitr: number;
}

export interface AssistantResult {
  /** The new marks document (the same object when nothing in it changed). */
  fayl: SmartMarksDoc;
  sozlama: SmartSettings;
  /** A new drawing style id, null for none; absent when unchanged. */
  uslub?: string | null;
  korsatmalar: string[];
  eslandi: number;
  unutildi: number;
  /** Scenes whose marks are asked again, with extra instructions. */
  qayta: { sahnalar: string[]; korsatma: string[] } | null;
  /** Every section asked again. */
  toliq: { korsatma: string[] } | null;
  /** Scenes whose objects are looked for again. */
  rasm: string[];
  chizish: { sahna: string; izoh: string }[];
  montaj: MontageAction[];
  vaqtlar: string[];
  yangila: { kamera: boolean; otish: boolean; sfx: boolean };
  xulosa: { ochdi: number; qoshildi: number; ozgardi: number; sozlama: boolean };
}

const maxDeletedKeys = 200;

function withDeletedKey(g: MarkGroup, kalit: string): MarkGroup {
  const ochirilgan = [...(g.ochirilgan ?? []).filter((k) => k !== kalit), kalit.slice(0, 200)].slice(-maxDeletedKeys);
  return { ...g, ochirilgan };
}

/** Applies the validated actions to a copy of the marks document, the settings and the instructions. */
export function applyAssistantActions(ctx: AssistantContext, amallar: readonly AssistantAction[]): AssistantResult {
  const eski = ctx.chat.korsatmalar;
  const unut = new Set(amallar.flatMap((a) => (a.do === 'forget' ? [a.indeks] : [])));
  const yangi = amallar.flatMap((a) => (a.do === 'remember' ? [a.korsatma] : []));
  const korsatmalar = [...eski.filter((_, i) => !unut.has(i)), ...yangi.filter((k) => !eski.includes(k))];

  let guruhlar = ctx.fayl.guruhlar;
  const rasm = new Set<string>();
  const xulosa = { ochdi: 0, qoshildi: 0, ozgardi: 0, sozlama: false };
  const groupOfMark = (id: string) => guruhlar.findIndex((g) => g.nomzodlar.some((c) => c.id === id));
  const bolimlar = ctx.bolimlar.map((b) => ({ nom: b.nom, sahnalar: b.sahnalar.map((x) => x.id) }));
  const bolimNomlari = bolimlar.length ? bolimlar : ctx.boblar;
  /** The group of the scene's section, created in section order when missing. */
  const groupOfScene = (sahna: string): number => {
    const nom = bolimNomlari.find((b) => b.sahnalar.includes(sahna))?.nom ?? ctx.boblar[0]?.nom ?? '1-qism';
    const i = guruhlar.findIndex((g) => g.nom === nom);
    if (i >= 0) return i;
    const tartib = bolimNomlari.map((b) => b.nom);
    const oldin = tartib.indexOf(nom);
    let j = guruhlar.findIndex((g) => tartib.indexOf(g.nom) > oldin);
    if (j < 0) j = guruhlar.length;
    guruhlar = [...guruhlar.slice(0, j), { nom, izi: '', nomzodlar: [] }, ...guruhlar.slice(j)];
    return j;
  };
  const setGroup = (i: number, g: MarkGroup) => (guruhlar = guruhlar.map((x, j) => (j === i ? g : x)));

  for (const a of amallar) {
    if (a.do === 'delete') {
      const i = groupOfMark(a.belgi);
      if (i < 0) continue;
      const g = guruhlar[i];
      const c = g.nomzodlar.find((x) => x.id === a.belgi)!;
      setGroup(i, withDeletedKey({ ...g, nomzodlar: g.nomzodlar.filter((x) => x !== c) }, candidateKey(c)));
      xulosa.ochdi++;
    }
  }
  for (const a of amallar) {
    if (a.do !== 'add') continue;
    const i = groupOfScene(a.nomzod.sahna);
    setGroup(i, { ...guruhlar[i], nomzodlar: [...guruhlar[i].nomzodlar, { ...a.nomzod } as Candidate] });
    if (isObjectMark(a.nomzod.tur)) rasm.add(a.nomzod.sahna);
    xulosa.qoshildi++;
  }
  for (const a of amallar) {
    if (a.do !== 'edit' && a.do !== 'refind') continue;
    const i = groupOfMark(a.belgi);
    if (i < 0) continue;
    const g = guruhlar[i];
    const c = g.nomzodlar.find((x) => x.id === a.belgi)!;
    let yangiC: Candidate;
    if (a.do === 'edit') yangiC = { ...a.nomzod, id: c.id };
    else {
      const { quti: _q, tomon: _t, ...qolgan } = c;
      yangiC = { ...qolgan, obyekt: a.obyekt };
    }
    if (isObjectMark(yangiC.tur) && yangiC.quti === undefined) rasm.add(yangiC.sahna);
    let ng: MarkGroup = { ...g, nomzodlar: g.nomzodlar.map((x) => (x === c ? yangiC : x)) };
    if (candidateKey(c) !== candidateKey(yangiC)) ng = withDeletedKey(ng, candidateKey(c));
    setGroup(i, ng);
    // An edit into another section's scene moves the mark to that section's group.
    if (a.do === 'edit' && yangiC.sahna !== c.sahna) {
      const j = groupOfScene(yangiC.sahna);
      const k = groupOfMark(a.belgi);
      if (j !== k) {
        setGroup(k, { ...guruhlar[k], nomzodlar: guruhlar[k].nomzodlar.filter((x) => x.id !== a.belgi) });
        setGroup(j, { ...guruhlar[j], nomzodlar: [...guruhlar[j].nomzodlar, yangiC] });
      }
    }
    if (a.do === 'edit') xulosa.ozgardi++;
  }

  let sozlama = ctx.sozlama;
  for (const a of amallar) if (a.do === 'settings') sozlama = a.sozlama;
  const s0 = ctx.sozlama;
  xulosa.sozlama = JSON.stringify(sozlama) !== JSON.stringify(s0);
  const yangila = {
    kamera: sozlama.kamera !== s0.kamera || sozlama.bolish !== s0.bolish || sozlama.kadrMax !== s0.kadrMax,
    otish: sozlama.otish !== s0.otish || sozlama.kamera !== s0.kamera,
    sfx: sozlama.avtoSfx !== s0.avtoSfx,
  };

  let uslub: string | null | undefined;
  for (const a of amallar) if (a.do === 'style') uslub = a.uslub;

  const toliqKorsatma = amallar.flatMap((a) => (a.do === 'redo_all' ? [a.korsatma] : []));
  const toliq = amallar.some((a) => a.do === 'redo_all') ? { korsatma: toliqKorsatma.filter((k) => k !== '') } : null;
  const redo = amallar.filter((a): a is Extract<AssistantAction, { do: 'redo' }> => a.do === 'redo');
  const qayta = toliq === null && redo.length > 0
    ? { sahnalar: [...new Set(redo.flatMap((a) => a.sahnalar))], korsatma: [...new Set(redo.map((a) => a.korsatma).filter((k) => k !== ''))] }
    : null;

  const chizish = amallar.flatMap((a) => (a.do === 'image' ? [{ sahna: a.sahna, izoh: a.izoh }] : []));
  for (const c of chizish) {
    // The redrawn picture's object boxes no longer hold.
    guruhlar = guruhlar.map((g) => ({
      ...g,
      nomzodlar: g.nomzodlar.map((x) => {
        if (x.sahna !== c.sahna || !isObjectMark(x.tur) || x.quti === undefined) return x;
        const { quti: _q, tomon: _t, ...qolgan } = x;
        return qolgan;
      }),
    }));
    rasm.add(c.sahna);
  }

  const guruhOzgardi = guruhlar !== ctx.fayl.guruhlar;
  const fayl = guruhOzgardi || xulosa.sozlama ? assignCandidateIds({ ...ctx.fayl, sozlama, guruhlar }) : ctx.fayl;
  const r: AssistantResult = {
    fayl,
    sozlama,
    korsatmalar,
    eslandi: yangi.length,
    unutildi: unut.size,
    qayta,
    toliq,
    rasm: [...rasm],
    chizish,
    montaj: amallar.filter((a): a is MontageAction => montageKinds.has(a.do)),
    vaqtlar: amallar.flatMap((a) => (a.vaqt ? [a.vaqt] : [])),
    yangila,
    xulosa,
  };
  if (uslub !== undefined) r.uslub = uslub;
  return r;
}

export interface AssistantCost {
  boblar: number;
  rasmKopi: number;
  /** AI work is needed. */
  qimmat: boolean;
  chizish: number;
}

/** What a confirmed result would ask of the AI: sections asked again, pictures looked at, pictures redrawn. */
export function estimateAssistantCost(ctx: AssistantContext, natija: AssistantResult): AssistantCost {
  const sorovli = natija.toliq
    ? ctx.bolimlar.flatMap((b) => b.sahnalar.filter((s) => s.matn !== '').map((s) => s.id))
    : (natija.qayta?.sahnalar ?? []);
  const sorovSet = new Set(sorovli);
  const boblar = ctx.bolimlar.filter((b) => b.sahnalar.some((s) => sorovSet.has(s.id))).length;
  const rasmlar = new Set(objectsToLocate(natija.fayl, new Set(natija.rasm)).keys());
  if (natija.sozlama.turlar.strelka || natija.sozlama.turlar.doira) for (const s of sorovSet) rasmlar.add(s);
  return { boblar, rasmKopi: rasmlar.size, qimmat: boblar > 0 || rasmlar.size > 0, chizish: natija.chizish.length };
}

const montageKinds = new Set<string>(['camera', 'split', 'filter', 'transition', 'music', 'auto_sfx', 'add_sfx', 'delete_sfx', 'caption', 'subtitles']);

const emptySummary = (): MontageSummary => ({ kamera: 0, bolish: 0, filtr: 0, otish: 0, musiqa: 0, avtoSfx: 0, sfxQoshildi: 0, sfxOchdi: 0, caption: 0, subtitr: 0 });

/** Replaces clips by id; clips on locked tracks stay as they are. */
function withClips(loyiha: ProjectDoc, ozgargan: ReadonlyMap<string, Clip>): ProjectDoc {
  if (ozgargan.size === 0) return loyiha;
  return { ...loyiha, kliplar: loyiha.kliplar.map((k) => (ozgargan.has(k.id) && !isTrackLocked(loyiha, k.yolakId) ? ozgargan.get(k.id)! : k)) };
}

function mainClipsOf(loyiha: ProjectDoc, sahnalar: readonly string[]): Clip[] {
  const asosiy = getMainVideoTrack(loyiha);
  if (!asosiy || asosiy.qulf) return [];
  return loyiha.kliplar.filter((k) => k.yolakId === asosiy.id && sahnalar.includes(sceneOfClip(k) ?? '')).sort(byStart);
}

/** Each scene's first clip on the main track. */
function firstClips(loyiha: ProjectDoc, sahnalar: readonly string[]): Clip[] {
  const birinchi = new Map<string, Clip>();
  for (const k of mainClipsOf(loyiha, sahnalar)) {
    const s = sceneOfClip(k)!;
    if (!birinchi.has(s)) birinchi.set(s, k);
  }
  return [...birinchi.values()];
}

function applyCamera(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'camera' }>): { loyiha: ProjectDoc; soni: number } {
  const l = mergeSmartPieces(loyiha, a.sahnalar);
  const ozgargan = new Map<string, Clip>();
  for (const k of mainClipsOf(l, a.sahnalar)) {
    if (k.turi !== 'rasm') continue;
    if (a.harakat === 'auto') ozgargan.set(k.id, { ...k, harakat: null, sozlama: patchSettings(k.sozlama, { aqlliHold: null, aqlliKamera: null }) });
    else if (a.harakat === 'none') ozgargan.set(k.id, { ...k, harakat: null, sozlama: patchSettings(k.sozlama, { aqlliHold: 1, aqlliKamera: null }) });
    else {
      const kuch = a.kuch ?? k.harakat?.kuch ?? smartCameraStrength.ortacha;
      ozgargan.set(k.id, { ...k, harakat: { id: a.harakat, kuch }, sozlama: patchSettings(k.sozlama, { aqlliHold: null, aqlliKamera: null }) });
    }
  }
  const sahnalar = new Set([...ozgargan.values()].map(sceneOfClip));
  return { loyiha: withClips(l, ozgargan), soni: sahnalar.size };
}

function applySplit(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'split' }>): { loyiha: ProjectDoc; soni: number } {
  const l = a.yoq ? mergeSmartPieces(loyiha, a.sahnalar) : loyiha;
  const ozgargan = new Map<string, Clip>();
  for (const k of mainClipsOf(l, a.sahnalar)) ozgargan.set(k.id, { ...k, sozlama: patchSettings(k.sozlama, { aqlliBolma: a.yoq ? 1 : null }) });
  return { loyiha: withClips(l, ozgargan), soni: new Set(a.sahnalar).size };
}

function applyFilter(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'filter' }>): { loyiha: ProjectDoc; soni: number } {
  const ozgargan = new Map<string, Clip>();
  const patch = a.filtr === null ? { filtr: null } : { filtr: a.filtr, ...a.qiymatlar };
  for (const k of mainClipsOf(loyiha, a.sahnalar)) if (k.turi === 'rasm' || k.turi === 'video') ozgargan.set(k.id, { ...k, sozlama: patchSettings(k.sozlama, patch) });
  return { loyiha: withClips(loyiha, ozgargan), soni: ozgargan.size };
}

/** A sound on the first unlocked sound-effect track without automatic sounds, else on a new "SFX" track. */
function applyAddSound(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'add_sfx' }>): { loyiha: ProjectDoc; soni: number } {
  let l = loyiha;
  let yolak = l.yolaklar.find((y) => y.tur === 'sfx' && !y.qulf && !l.kliplar.some((k) => k.yolakId === y.id && k.bogliq));
  if (!yolak) {
    const hisob = new IdCounter(l.keyingiId);
    const r = insertTrack(l, hisob, 'sfx', 'SFX');
    l = { ...l, yolaklar: r.yolaklar, keyingiId: hisob.keyingi };
    yolak = r.yolak;
  }
  const t = a.tovush;
  const r =
    t.tur === 'kutubxona'
      ? addAudioClip(l, { id: t.id, tur: 'sfx', uzunlik: t.uzunlik }, yolak.id, a.ms)
      : addMediaClip(l, { yol: t.yol ?? '', turi: 'ovoz', uzunlik: t.uzunlik }, yolak.id, a.ms);
  return r.id === null ? { loyiha, soni: 0 } : { loyiha: r.loyiha, soni: 1 };
}

function applyTransition(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'transition' }>): { loyiha: ProjectDoc; soni: number } {
  const ozgargan = new Map<string, Clip>();
  for (const k of firstClips(loyiha, a.sahnalar)) {
    if (k.boshlanish === 0) continue;
    let yangi: Clip;
    if (a.otish === 'auto') yangi = { ...k, otish: null, sozlama: patchSettings(k.sozlama, { aqlliOtish: null, aqlliOtishYoq: null }) };
    else if (a.otish === 'none') yangi = { ...k, otish: null, sozlama: patchSettings(k.sozlama, { aqlliOtish: null, aqlliOtishYoq: 1 }) };
    else yangi = { ...k, otish: { id: a.otish, davomiylik: transitionLength(a.soniya * 1000) }, sozlama: patchSettings(k.sozlama, { aqlliOtish: null, aqlliOtishYoq: null }) };
    ozgargan.set(k.id, yangi);
  }
  return { loyiha: withClips(loyiha, ozgargan), soni: ozgargan.size };
}

function applyMusic(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'music' }>): ProjectDoc {
  const musiqaYolak = new Set(loyiha.yolaklar.filter((y) => y.tur === 'musiqa' && !y.qulf).map((y) => y.id));
  let l = loyiha;
  if (a.balandlik !== undefined) {
    const b = a.balandlik;
    l = { ...l, kliplar: l.kliplar.map((k) => (musiqaYolak.has(k.yolakId) ? { ...k, balandlik: b } : k)) };
  }
  if (a.pasayish !== undefined || a.daraja !== undefined) l = setDucking(l, { yoqiq: a.pasayish, kuch: a.daraja });
  return l;
}

function applyCaption(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'caption' }>): ProjectDoc {
  const ctx = buildAssistantContext(loyiha, { nom: '', pleyhed: 0, tanlanganKlip: null, chat: { versiya: 1, xabarlar: [], korsatmalar: [] } });
  const sahna = ctx.sahnalar.find((s) => s.id === a.sahna);
  const klip = sahna ? sceneCaptionClip(ctx, sahna) : null;
  let l: ProjectDoc = { ...loyiha, sahnalar: loyiha.sahnalar.map((s) => (s.id === a.sahna ? { ...s, caption: a.matn } : s)) };
  if (klip && !isTrackLocked(l, klip.yolakId)) {
    l = a.matn === '' ? { ...l, kliplar: l.kliplar.filter((k) => k.id !== klip.id) } : withClips(l, new Map([[klip.id, { ...klip, matn: a.matn }]]));
  }
  return l;
}

/** Applies the timeline actions in order; locked tracks are never changed. */
export interface MontageOutcome {
  loyiha: ProjectDoc;
  xulosa: MontageSummary;
  /** Automatic passes to run again. */
  qayta: { kamera: boolean; otish: boolean; sfx: boolean };
  /** A new line length to break the automatic subtitles again with, or null. */
  subtitrUzunlik: LineLength | null;
}

/** The look fields (and element) on every automatic subtitle of an unlocked track. */
function applySubtitleLook(loyiha: ProjectDoc, a: Extract<MontageAction, { do: 'subtitles' }>): { loyiha: ProjectDoc; soni: number } {
  const ozgargan = new Map<string, Clip>();
  for (const k of loyiha.kliplar) {
    if (!isAutoSubtitle(k) || isTrackLocked(loyiha, k.yolakId)) continue;
    const yangi: Clip = { ...k, element: a.element ?? k.element, sozlama: patchSettings(k.sozlama, a.maydonlar) };
    if (JSON.stringify(yangi) !== JSON.stringify(k)) ozgargan.set(k.id, yangi);
  }
  return { loyiha: withClips(loyiha, ozgargan), soni: ozgargan.size };
}

export function applyMontageActions(loyiha: ProjectDoc, amallar: readonly MontageAction[]): MontageOutcome {
  const xulosa = emptySummary();
  const qayta = { kamera: false, otish: false, sfx: false };
  let subtitrUzunlik: LineLength | null = null;
  let l = loyiha;
  for (const a of amallar) {
    switch (a.do) {
      case 'camera': {
        const r = applyCamera(l, a);
        l = r.loyiha;
        xulosa.kamera += r.soni;
        if (a.harakat === 'none' || a.harakat === 'auto') qayta.kamera = qayta.otish = true;
        break;
      }
      case 'split': {
        const r = applySplit(l, a);
        l = r.loyiha;
        xulosa.bolish += r.soni;
        qayta.kamera = qayta.otish = true;
        break;
      }
      case 'filter': {
        const r = applyFilter(l, a);
        l = r.loyiha;
        xulosa.filtr += r.soni;
        break;
      }
      case 'add_sfx': {
        const r = applyAddSound(l, a);
        l = r.loyiha;
        xulosa.sfxQoshildi += r.soni;
        break;
      }
      case 'transition': {
        const r = applyTransition(l, a);
        l = r.loyiha;
        xulosa.otish += r.soni;
        qayta.sfx = true;
        if (a.otish === 'auto') qayta.otish = true;
        break;
      }
      case 'music':
        l = applyMusic(l, a);
        xulosa.musiqa++;
        break;
      case 'auto_sfx':
        l = { ...l, avtoSfx: { rejim: a.rejim ?? l.avtoSfx.rejim, balandlik: a.balandlik ?? l.avtoSfx.balandlik } };
        xulosa.avtoSfx++;
        qayta.sfx = true;
        break;
      case 'delete_sfx': {
        const olib = new Set(a.kliplar.filter((id) => {
          const k = l.kliplar.find((x) => x.id === id);
          return k !== undefined && !isTrackLocked(l, k.yolakId);
        }));
        l = olib.size ? { ...l, kliplar: l.kliplar.filter((k) => !olib.has(k.id)) } : l;
        xulosa.sfxOchdi += olib.size;
        break;
      }
      case 'caption':
        l = applyCaption(l, a);
        xulosa.caption++;
        break;
      case 'subtitles': {
        const r = applySubtitleLook(l, a);
        l = r.loyiha;
        xulosa.subtitr += r.soni;
        if (a.uzunlik !== undefined && a.uzunlik !== readAutoSubtitleInfo(l)?.uzunlik) subtitrUzunlik = a.uzunlik;
        break;
      }
    }
  }
  return { loyiha: l, xulosa, qayta, subtitrUzunlik };
}

