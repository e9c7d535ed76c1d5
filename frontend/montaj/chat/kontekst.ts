// The montage snapshot the assistant works from: chapters, scene spans, the montage summary and
// the automatic checks measured on the timeline.
import type { Clip, ProjectDoc } from '../../project/turlar';
import { getMainVideoTrack } from '../../project/tahrir';
import { byStart, clipEnd } from '../../project/tahrir/asos';
import { isAutoSubtitle } from '../subtitr/joylash';
import type { SmartChat } from './hujjat';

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

export type Selection = { tur: 'sahna'; id: string } | { tur: 'klip'; turi: string } | null;

export type CheckKind = 'harakatsiz' | 'otishsiz' | 'musiqaYoq' | 'pasayishOchiq' | 'subtitrYoq' | 'ustmaUst';

export interface AutomaticCheck {
  tur: CheckKind;
  /** Scene ids the check is about. */
  sahnalar: string[];
  /** Time for the "overlap" check. */
  vaqt?: number;
  soni?: number;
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
  kuzatuvlar: AutomaticCheck[];
}

export interface ContextInputs {
  nom: string;
  pleyhed: number;
  tanlanganKlip: string | null;
  chat: SmartChat;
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
  const ctx: AssistantContext = { loyiha, nom: o.nom, boblar, sahnalar, pleyhed: o.pleyhed, tanlov, chat: o.chat, rasmli, musiqalar, sfxlar, subtitrlar, kuzatuvlar: [] };
  ctx.kuzatuvlar = measureChecks(ctx);
  return ctx;
}

const stillLongMs = 6000;
const musicWantedMs = 30000;

/** End of the narration: the last end of a clip on a voice track. */
function narrationEnd(ctx: AssistantContext): number {
  const turlar = trackKinds(ctx.loyiha);
  return ctx.loyiha.kliplar.filter((k) => turlar.get(k.yolakId) === 'ovoz').reduce((m, k) => Math.max(m, clipEnd(k)), 0);
}

export function measureChecks(ctx: AssistantContext): AutomaticCheck[] {
  const natija: AutomaticCheck[] = [];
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

  const diktorli = ctx.sahnalar.some((s) => s.matn.trim() !== '');
  if (ctx.musiqalar.length === 0 && narrationEnd(ctx) >= musicWantedMs) natija.push({ tur: 'musiqaYoq', sahnalar: [] });
  if (ctx.musiqalar.length > 0 && diktorli && !ctx.loyiha.pasayish.yoqiq) natija.push({ tur: 'pasayishOchiq', sahnalar: [] });
  if (diktorli && ctx.subtitrlar.length === 0) natija.push({ tur: 'subtitrYoq', sahnalar: [] });

  const pastda = captionClips(ctx).filter((k) => k.balandlik <= 0.6 && ctx.subtitrlar.some((s) => s.boshlanish < clipEnd(k) && k.boshlanish < clipEnd(s)));
  if (pastda.length) natija.push({ tur: 'ustmaUst', sahnalar: [], soni: pastda.length, vaqt: Math.min(...pastda.map((k) => k.boshlanish)) });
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
  if (check.tur === 'ustmaUst') return check.vaqt ?? null;
  if (check.tur === 'harakatsiz' || check.tur === 'otishsiz') return ctx.sahnalar.find((s) => s.id === check.sahnalar[0])?.bosh ?? null;
  return null;
}
