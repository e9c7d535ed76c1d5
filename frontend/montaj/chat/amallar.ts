// Applying validated assistant actions: remembered instructions and changes on the timeline.
import type { Clip, ProjectDoc } from '../../project/turlar';
import { getMainVideoTrack, isTrackLocked, mergeSmartPieces, setDucking, smartCameraStrength, transitionLength } from '../../project/tahrir';
import { byStart, patchSettings } from '../../project/tahrir/asos';
import { buildAssistantContext, sceneCaptionClip, sceneOfClip, type AssistantContext } from './kontekst';
import type { AssistantAction } from './javob';

export type MontageAction = Extract<AssistantAction, { do: 'camera' | 'split' | 'transition' | 'music' | 'auto_sfx' | 'delete_sfx' | 'caption' }>;

export interface MontageSummary {
  kamera: number;
  bolish: number;
  otish: number;
  musiqa: number;
  avtoSfx: number;
  sfxOchdi: number;
  caption: number;
}

export interface AssistantResult {
  korsatmalar: string[];
  eslandi: number;
  unutildi: number;
  montaj: MontageAction[];
  vaqtlar: string[];
}

export function applyAssistantActions(ctx: AssistantContext, amallar: readonly AssistantAction[]): AssistantResult {
  const eski = ctx.chat.korsatmalar;
  const unut = new Set(amallar.flatMap((a) => (a.do === 'forget' ? [a.indeks] : [])));
  const yangi = amallar.flatMap((a) => (a.do === 'remember' ? [a.korsatma] : []));
  const korsatmalar = [...eski.filter((_, i) => !unut.has(i)), ...yangi.filter((k) => !eski.includes(k))];
  return {
    korsatmalar,
    eslandi: yangi.length,
    unutildi: unut.size,
    montaj: amallar.filter((a): a is MontageAction => a.do !== 'remember' && a.do !== 'forget'),
    vaqtlar: amallar.flatMap((a) => (a.vaqt ? [a.vaqt] : [])),
  };
}

const emptySummary = (): MontageSummary => ({ kamera: 0, bolish: 0, otish: 0, musiqa: 0, avtoSfx: 0, sfxOchdi: 0, caption: 0 });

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
export function applyMontageActions(loyiha: ProjectDoc, amallar: readonly MontageAction[]): { loyiha: ProjectDoc; xulosa: MontageSummary } {
  const xulosa = emptySummary();
  let l = loyiha;
  for (const a of amallar) {
    switch (a.do) {
      case 'camera': {
        const r = applyCamera(l, a);
        l = r.loyiha;
        xulosa.kamera += r.soni;
        break;
      }
      case 'split': {
        const r = applySplit(l, a);
        l = r.loyiha;
        xulosa.bolish += r.soni;
        break;
      }
      case 'transition': {
        const r = applyTransition(l, a);
        l = r.loyiha;
        xulosa.otish += r.soni;
        break;
      }
      case 'music':
        l = applyMusic(l, a);
        xulosa.musiqa++;
        break;
      case 'auto_sfx':
        l = { ...l, avtoSfx: { rejim: a.rejim ?? l.avtoSfx.rejim, balandlik: a.balandlik ?? l.avtoSfx.balandlik } };
        xulosa.avtoSfx++;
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
    }
  }
  return { loyiha: l, xulosa };
}

