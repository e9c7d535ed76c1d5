// The smart-montage run: marks asked per section and merged into `natija.json`, objects of arrow and
// circle marks looked up in their scene pictures, and the pass that lays camera, marks, transitions
// and sounds on the project as one edit.
import type { AiAnswer, AiImage, AiRequest } from '../../kopruk/buyruqlar/turlar';
import { uiText } from '../../matnlar';
import { applySmartCamera, applySmartTransitions, type FocusPoint, type StillPredicate } from '../../project/tahrir/aqlliKamera';
import type { ProjectDoc } from '../../project/turlar';
import type { WordTimingDoc } from '../../ovoz/sozlarHujjati';
import { catalogueRuntime, type MotionEvaluator } from '../../render/katalog';
import { placeAutoSfx } from '../avto/avtoSfx';
import { defaultSilenceMode, runSilenceCut, silenceDefaults, type SpeechByPath } from '../avto/jimlik';
import { buildMarksPrompt, marksSystemPrompt, narrationLanguage, parseMarksReply, type MarkSection, type MarksReply } from './bolimlar';
import { publishReason, retryText } from '../../nashr/qaytaSorov';
import { placeSmartMarks, sceneSpans } from './joylash';
import {
  allCandidates,
  assignCandidateIds,
  candidateKey,
  isNewerSmartMarks,
  isObjectMark,
  parseSmartMarks,
  requestFingerprint,
  serializeSmartMarks,
  type Candidate,
  type MarkGroup,
  type SmartMarksDoc,
  type SmartSettings,
} from './natija';
import { boxFormatFor, buildLocatePrompt, locateSystemPrompt, parseLocateReply, type BoxFormat } from './obyekt';
import { sameContent } from '../../project/tenglik';

export interface SmartIo {
  oqi(): Promise<string | null>;
  /** Lays a change of the stored text onto it as it is, based on the version read, and answers the text then. */
  ozgartir(f: (matn: string | null) => string | null): Promise<string | null>;
  ai(sorov: AiRequest, kutish: (soniya: number) => void): Promise<AiAnswer>;
  /** The scene's picture as JPEG at the size the service is sent, with that size; null without a picture, a failure when it cannot be read. */
  rasm(sahna: string, xizmat: string, model: string): Promise<{ rasm: AiImage; w: number; h: number } | null>;
}

export interface MarksInput {
  sarlavha: string;
  bolimlar: readonly MarkSection[];
  sozlama: SmartSettings;
  korsatmalar: readonly string[];
  til: string | null;
}

/** A section asked (with the seconds left of a wait), or the n-th of `jami` pictures looked at. */
export type Progress = { bob: number; jami: number; nom: string; soniya: number } | { sahna: string; n: number; jami: number };

export interface MarksReport {
  fayl: SmartMarksDoc;
  soralgan: number;
  keshdan: number;
  tashlandi: number;
  xatolar: { nom: string; muammo: { kod: 'ai'; matn: string } | { kod: 'bosh' | 'json' } }[];
  /** Sections whose unusable reply was asked for once more: each cost a second request. */
  qayta: string[];
  toxtadi: boolean;
}

export const isCancelError = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '') === 'bekor';
const messageOf = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '');

/** What a run would ask: per section its request text, fingerprint and whether it must be sent. */
export function planMarkRequests(doc: SmartMarksDoc, k: MarksInput, yangidan: boolean, qoshimcha: readonly string[] = []) {
  const nomlar = k.bolimlar.map((b) => b.nom);
  const til = narrationLanguage(k.bolimlar, k.til);
  return k.bolimlar.map((bolim, indeks) => {
    const matn = buildMarksPrompt({ sarlavha: k.sarlavha, bolimNomlari: nomlar, indeks, bolim, sozlama: k.sozlama, korsatmalar: [...k.korsatmalar, ...qoshimcha], til });
    const izi = requestFingerprint(matn);
    const kerak = yangidan || qoshimcha.length > 0 || !doc.guruhlar.some((g) => g.nom === bolim.nom && g.izi === izi);
    return { bolim, matn, izi, kerak, til };
  });
}

/** A section's new group: kept assistant candidates, then the new ones that the user did not delete and that do not clash with them. */
export function mergeSectionMarks(eski: MarkGroup | undefined, nom: string, izi: string, yangi: readonly Candidate[], tozala: boolean): MarkGroup {
  const ochirilgan = eski?.ochirilgan ?? [];
  const qoldi = tozala ? [] : (eski?.nomzodlar ?? []).filter((c) => c.manba === 'chat');
  const ochiq = new Set(ochirilgan);
  const kalitlar = new Set(qoldi.map(candidateKey));
  const qoshiladi = yangi.filter(
    (c) => !ochiq.has(candidateKey(c)) && !kalitlar.has(candidateKey(c)) && !qoldi.some((q) => q.sahna === c.sahna && q.tur === c.tur),
  );
  const g: MarkGroup = { nom, izi, nomzodlar: [...qoldi, ...qoshiladi] };
  if (ochirilgan.length > 0) g.ochirilgan = ochirilgan;
  return g;
}

type MarksRun = { io: SmartIo; xizmat: string; model: string; kirish: MarksInput; holat: (p: Progress) => void; toxtadimi: () => boolean };

/**
 * Lays a change onto the marks file as it is now (read fresh; a file from a newer version is
 * refused), writes it when it changed and answers it: a run never writes back a copy it read
 * earlier, so what another writer put there meanwhile stays.
 */
export async function layMarks(io: SmartIo, ozgarish: (now: SmartMarksDoc) => SmartMarksDoc): Promise<SmartMarksDoc> {
  const lay = (matn: string | null): string | null => {
    if (isNewerSmartMarks(matn)) throw new Error(uiText('aqlli.yangiroq'));
    const now = parseSmartMarks(matn);
    const next = ozgarish(now);
    const text = serializeSmartMarks(next);
    return next === now || text === serializeSmartMarks(now) ? matn : text;
  };
  return parseSmartMarks(await io.ozgartir(lay));
}

/**
 * The change from `base` to `mine` as a change of the marks file as it is: the settings and the
 * section groups `mine` changed take its version (compared by content), every other one stays.
 */
export function ownMarkChanges(base: SmartMarksDoc, mine: SmartMarksDoc): (now: SmartMarksDoc) => SmartMarksDoc {
  const nomlar = [...new Set([...base.guruhlar, ...mine.guruhlar].map((g) => g.nom))];
  const guruh = (d: SmartMarksDoc, nom: string) => d.guruhlar.find((g) => g.nom === nom);
  const ozgargan = nomlar.filter((nom) => !sameContent(guruh(base, nom), guruh(mine, nom)));
  const sozlama = !sameContent(base.sozlama, mine.sozlama);
  return (now) => {
    if (!sozlama && ozgargan.length === 0) return now;
    let guruhlar = now.guruhlar;
    for (const nom of ozgargan) {
      const m = guruh(mine, nom);
      if (m === undefined) guruhlar = guruhlar.filter((g) => g.nom !== nom);
      else if (guruhlar.some((g) => g.nom === nom)) guruhlar = guruhlar.map((g) => (g.nom === nom ? m : g));
      else guruhlar = [...guruhlar, m];
    }
    const oxirgiId = Math.max(now.oxirgiId ?? 0, mine.oxirgiId ?? 0);
    return assignCandidateIds({ ...now, ...(sozlama ? { sozlama: mine.sozlama } : {}), guruhlar, ...(oxirgiId > 0 ? { oxirgiId } : {}) });
  };
}

/**
 * Takes back a change from `oldin` to `keyin` on the marks file as it is: each section group and the
 * settings the change made go back to `oldin` while they are still as the change left them; what was
 * written since (in those or in other groups) stays.
 */
export function takeBackMarks(oldin: SmartMarksDoc, keyin: SmartMarksDoc): (now: SmartMarksDoc) => SmartMarksDoc {
  const guruh = (d: SmartMarksDoc, nom: string) => d.guruhlar.find((g) => g.nom === nom);
  const nomlar = [...new Set([...keyin.guruhlar, ...oldin.guruhlar].map((g) => g.nom))];
  return (now) => {
    const back: SmartMarksDoc = {
      ...keyin,
      sozlama: sameContent(now.sozlama, keyin.sozlama) ? oldin.sozlama : keyin.sozlama,
      guruhlar: nomlar.flatMap((nom) => {
        const g = sameContent(guruh(now, nom), guruh(keyin, nom)) ? guruh(oldin, nom) : guruh(keyin, nom);
        return g === undefined ? [] : [g];
      }),
    };
    return ownMarkChanges(keyin, back)(now);
  };
}

/** The marks file as read, with this run's settings (a file from a newer version is refused), and an empty report. */
export async function openSmartMarks(o: { io: SmartIo; kirish: MarksInput }): Promise<MarksReport> {
  const matn = await o.io.oqi();
  if (isNewerSmartMarks(matn)) throw new Error(uiText('aqlli.yangiroq'));
  const fayl = { ...parseSmartMarks(matn), sozlama: o.kirish.sozlama };
  return { fayl, soralgan: 0, keshdan: 0, tashlandi: 0, xatolar: [], qayta: [], toxtadi: false };
}

/**
 * Asks the sections' marks in turn, merging each usable answer, with the run's settings, into the
 * file as it is then; `r.fayl` follows the file. A section whose call fails or whose reply stays
 * unusable is recorded and skipped; a stop ends the loop.
 */
export async function askSectionsInTurn<X extends { bolim: MarkSection }>(
  o: MarksRun,
  r: MarksReport,
  kerak: readonly X[],
  sorov: (x: X, doc: SmartMarksDoc) => { matn: string; til: string | null },
  yangidan: boolean,
  birlashtir: (doc: SmartMarksDoc, x: X, nomzodlar: Candidate[]) => SmartMarksDoc,
): Promise<void> {
  for (const [n, x] of kerak.entries()) {
    if (o.toxtadimi()) {
      r.toxtadi = true;
      return;
    }
    const { matn, til } = sorov(x, r.fayl);
    const bob = { bob: n + 1, jami: kerak.length, nom: x.bolim.nom };
    o.holat({ ...bob, soniya: 0 });
    const javob = await askSectionMarks(o, r, bob, x.bolim, matn, til, yangidan);
    if (javob === 'toxtadi') {
      r.toxtadi = true;
      return;
    }
    if (javob === null) continue;
    if ('muammo' in javob) {
      r.xatolar.push({ nom: x.bolim.nom, muammo: javob.muammo });
      continue;
    }
    r.tashlandi += javob.tayyor.tashlandi;
    const nomzodlar = javob.tayyor.nomzodlar;
    r.fayl = await layMarks(o.io, (now) => assignCandidateIds(birlashtir({ ...now, sozlama: o.kirish.sozlama }, x, nomzodlar)));
  }
}

/**
 * One section's marks. An unusable reply is asked for once more, uncached, with the reason and the
 * reply it gave; a failed call is recorded and answers null, a stop 'toxtadi'.
 */
async function askSectionMarks(
  o: MarksRun,
  r: MarksReport,
  bob: { bob: number; jami: number; nom: string },
  bolim: MarkSection,
  matn: string,
  til: string | null,
  yangidan: boolean,
): Promise<MarksReply | null | 'toxtadi'> {
  let javob: MarksReply | null = null;
  let sorov = matn;
  try {
    for (let urinish = 0; urinish < 2; urinish++) {
      const a = await o.io.ai(
        { xizmat: o.xizmat, model: o.model || undefined, tizim: marksSystemPrompt, matn: sorov, qidiruv: false, yangidan: yangidan || urinish > 0 },
        (soniya) => o.holat({ ...bob, soniya }),
      );
      r.soralgan++;
      if (a.keshdan) r.keshdan++;
      javob = parseMarksReply(a.matn, bolim, o.kirish.sozlama, til);
      if ('tayyor' in javob || o.toxtadimi() || urinish > 0) break;
      sorov = retryText(matn, a.matn, publishReason(javob.muammo.kod));
      r.qayta.push(bolim.nom);
    }
  } catch (e) {
    if (isCancelError(e) || o.toxtadimi()) return 'toxtadi';
    r.xatolar.push({ nom: bolim.nom, muammo: { kod: 'ai', matn: messageOf(e) } });
    return null;
  }
  return javob;
}

export async function generateSmartMarks(o: {
  io: SmartIo;
  kirish: MarksInput;
  xizmat: string;
  model: string;
  yangidan: boolean;
  qoshimcha?: readonly string[];
  tozala?: boolean;
  holat: (p: Progress) => void;
  toxtadimi: () => boolean;
}): Promise<MarksReport> {
  const r = await openSmartMarks(o);
  const kerak = planMarkRequests(r.fayl, o.kirish, o.yangidan, o.qoshimcha).filter((x) => x.kerak);
  await askSectionsInTurn(o, r, kerak, (x) => x, o.yangidan, (doc, x, nomzodlar) => {
    const eski = doc.guruhlar.find((g) => g.nom === x.bolim.nom);
    const g = mergeSectionMarks(eski, x.bolim.nom, x.izi, nomzodlar, o.tozala ?? false);
    return { ...doc, guruhlar: eski ? doc.guruhlar.map((v) => (v === eski ? g : v)) : [...doc.guruhlar, g] };
  });
  // Groups of sections that no longer exist go; the rest follow the section order.
  const tartib = new Map(o.kirish.bolimlar.map((b, i) => [b.nom, i]));
  r.fayl = await layMarks(o.io, (now) => {
    const guruhlar = now.guruhlar.filter((g) => tartib.has(g.nom)).sort((a, b) => tartib.get(a.nom)! - tartib.get(b.nom)!);
    return { ...now, sozlama: o.kirish.sozlama, guruhlar };
  });
  return r;
}

const maxObjectsPerScene = 5;

/** Scene → its distinct objects still to look up (enabled arrow and circle candidates without a box). */
export function objectsToLocate(doc: SmartMarksDoc, yangidan: ReadonlySet<string> = new Set()): Map<string, string[]> {
  const m = new Map<string, string[]>();
  for (const c of allCandidates(doc)) {
    if (!isObjectMark(c.tur) || !doc.sozlama.turlar[c.tur] || c.obyekt.trim() === '') continue;
    if (c.quti !== undefined && !yangidan.has(c.sahna)) continue;
    const r = m.get(c.sahna) ?? [];
    if (!r.includes(c.obyekt) && r.length < maxObjectsPerScene) r.push(c.obyekt);
    m.set(c.sahna, r);
  }
  return m;
}

export interface LocateReport {
  fayl: SmartMarksDoc;
  soralgan: number;
  keshdan: number;
  topildi: number;
  topilmadi: number;
  xatolar: { sahna: string; matn: string }[];
  toxtadi: boolean;
}

export async function locateMarkObjects(o: {
  io: SmartIo;
  fayl: SmartMarksDoc;
  xizmat: string;
  model: string;
  format: BoxFormat;
  yangidan?: ReadonlySet<string>;
  holat: (p: Progress) => void;
  toxtadimi: () => boolean;
}): Promise<LocateReport> {
  let doc = o.fayl;
  const r: LocateReport = { fayl: doc, soralgan: 0, keshdan: 0, topildi: 0, topilmadi: 0, xatolar: [], toxtadi: false };
  const navbat = [...objectsToLocate(doc, o.yangidan)];
  for (const [i, [sahna, obyektlar]] of navbat.entries()) {
    if (o.toxtadimi()) {
      r.toxtadi = true;
      break;
    }
    o.holat({ sahna, n: i + 1, jami: navbat.length });
    let rasm: Awaited<ReturnType<SmartIo['rasm']>>;
    try {
      rasm = await o.io.rasm(sahna, o.xizmat, o.model);
    } catch (e) {
      r.xatolar.push({ sahna, matn: messageOf(e) || 'rasm topilmadi' });
      continue;
    }
    if (rasm === null) {
      r.xatolar.push({ sahna, matn: 'rasm topilmadi' });
      continue;
    }
    let javob: AiAnswer;
    try {
      javob = await o.io.ai(
        {
          xizmat: o.xizmat,
          model: o.model || undefined,
          tizim: locateSystemPrompt,
          matn: buildLocatePrompt(obyektlar, o.format, rasm),
          qidiruv: false,
          yangidan: o.yangidan?.has(sahna) ?? false,
          rasmlar: [rasm.rasm],
        },
        () => {},
      );
    } catch (e) {
      if (isCancelError(e) || o.toxtadimi()) {
        r.toxtadi = true;
        break;
      }
      r.xatolar.push({ sahna, matn: messageOf(e) });
      continue;
    }
    r.soralgan++;
    if (javob.keshdan) r.keshdan++;
    const topilgan = parseLocateReply(javob.matn, obyektlar, o.format, rasm);
    if (topilgan === null) {
      r.xatolar.push({ sahna, matn: "javobda JSON yo'q" });
      continue;
    }
    for (const t of topilgan.values()) {
      if (t.quti) r.topildi++;
      else r.topilmadi++;
    }
    // The boxes go onto the scene's marks as the file holds them now.
    doc = await layMarks(o.io, (now) => ({
      ...now,
      guruhlar: now.guruhlar.map((g) => ({
        ...g,
        nomzodlar: g.nomzodlar.map((c) => {
          const t = c.sahna === sahna && isObjectMark(c.tur) ? topilgan.get(c.obyekt) : undefined;
          if (!t) return c;
          const { tomon: _eski, ...qolgan } = c;
          return { ...qolgan, quti: t.quti, ...(t.tomon ? { tomon: t.tomon } : {}) };
        }),
      })),
    }));
  }
  r.fayl = doc;
  return r;
}

export { boxFormatFor };

/** The service that looks objects up in pictures, with its model and box format. */
export interface PictureService {
  xizmat: string;
  model: string;
  format: BoxFormat;
}

export interface MarksRunReport {
  fayl: SmartMarksDoc;
  /** Report lines: the requests made and, when pictures were checked, what was found. */
  qismlar: string[];
  /** One line per failed section or picture. */
  xatolar: string[];
  /** How many sections failed. */
  bobXatolar: number;
  toxtadi: boolean;
}

/** Marks for every section that needs them, then the objects of arrow and circle marks in their pictures. */
export async function runMarksAndObjects(o: {
  io: SmartIo;
  kirish: MarksInput;
  xizmat: string;
  model: string;
  yangidan: boolean;
  /** Null when no service that reads pictures is usable: object marks then wait. */
  rasm: PictureService | null;
  holat: (p: Progress) => void;
  toxtadimi: () => boolean;
}): Promise<MarksRunReport> {
  const m = await generateSmartMarks({ io: o.io, kirish: o.kirish, xizmat: o.xizmat, model: o.model, yangidan: o.yangidan, holat: o.holat, toxtadimi: o.toxtadimi });
  const qismlar = [uiText('aqlli.soralgan', { soni: m.soralgan, kesh: m.keshdan })];
  if (m.qayta.length > 0) qismlar.push(uiText('aqlli.qaytaSoraldi', { soni: m.qayta.length, nomlar: m.qayta.map((n) => `«${n}»`).join(', ') }));
  const xatolar = m.xatolar.map((x) =>
    uiText('aqlli.bobXato', { nom: x.nom, xato: x.muammo.kod === 'ai' ? x.muammo.matn : uiText(`aqlli.muammo.${x.muammo.kod}`) }),
  );
  let fayl = m.fayl;
  let toxtadi = m.toxtadi;
  if (!toxtadi && o.rasm !== null && objectsToLocate(fayl).size > 0) {
    const r = await locateMarkObjects({ io: o.io, fayl, ...o.rasm, holat: o.holat, toxtadimi: o.toxtadimi });
    fayl = r.fayl;
    qismlar.push(uiText('aqlli.rasmNatija', { soni: r.soralgan, topildi: r.topildi, topilmadi: r.topilmadi }));
    for (const x of r.xatolar) xatolar.push(uiText('aqlli.rasmXato', { sahna: x.sahna, xato: x.matn }));
    toxtadi ||= r.toxtadi;
  }
  return { fayl, qismlar, xatolar, bobXatolar: m.xatolar.length, toxtadi };
}

export interface SmartPassInput {
  loyiha: ProjectDoc;
  fayl: SmartMarksDoc;
  sozlama: SmartSettings;
  vaqt: WordTimingDoc | null;
  rasmmi: StillPredicate;
  uzunliklar: ReadonlyMap<string, number>;
  nutq: SpeechByPath;
  /** The pause lengths the user last chose for the silence cut. */
  jimlik?: { minPauza: number; qoldir: number };
  tavsifBor: boolean;
  /** The element catalogue's geometry and sounds (the program's own catalogue unless given). */
  hisob?: MotionEvaluator;
  ovozlar?: Parameters<typeof placeAutoSfx>[1]['ovozlar'];
  qismlar?: readonly string[];
  /** Scenes shown on the timeline when the run began (their marks wait for a scene the user deleted meanwhile). */
  korsatilgan?: ReadonlySet<string>;
}

/** Box centres of found objects per scene: the camera's focus points. */
export function focusPoints(doc: SmartMarksDoc): Record<string, FocusPoint> {
  const m: Record<string, FocusPoint> = {};
  for (const c of allCandidates(doc)) {
    if (!c.quti || Object.hasOwn(m, c.sahna)) continue;
    m[c.sahna] = { x: (c.quti.x0 + c.quti.x1) / 2, y: (c.quti.y0 + c.quti.y1) / 2 };
  }
  return m;
}

/** The whole pass, in order: silence cut, camera and splits, marks, transitions, sounds. */
export function applySmartMontage(p: SmartPassInput): { loyiha: ProjectDoc; qismlar: string[]; ogoh: string[] } {
  const s = p.sozlama;
  const qismlar = [...(p.qismlar ?? [])];
  const ogoh: string[] = [];
  let l = p.loyiha;

  if (s.jimlik) {
    const r = runSilenceCut(l, p.nutq, { ...(p.jimlik ?? silenceDefaults), rejim: defaultSilenceMode(l) }, p.vaqt, uiText('srt.yolak'), p.uzunliklar);
    if (r.xato === 'qulf') ogoh.push(uiText('jimlik.qulf'));
    else if (r.xato === null) {
      l = r.loyiha;
      qismlar.push(uiText('jimlik.natija', { son: r.son, vaqt: (r.qisqardi / 1000).toFixed(1) }));
      if (r.subtitr === 'eski' || r.sahna === 'eski') ogoh.push(uiText('aqlli.jimlikEski'));
    }
  }

  const kamera = applySmartCamera(l, s.kamera, { bolish: s.bolish ? s.kadrMax : null, nuqtalar: focusPoints(p.fayl), rasmmi: p.rasmmi });
  l = kamera.loyiha;
  if (kamera.soni > 0) qismlar.push(uiText('aqlli.kameraSoni', { soni: kamera.soni }));
  if (kamera.bolindi > 0) qismlar.push(uiText('aqlli.bolindiSoni', { soni: kamera.bolindi }));

  const hamma = allCandidates(p.fayl);
  if ((s.turlar.strelka || s.turlar.doira) && p.fayl.guruhlar.length > 0 && !hamma.some((c) => isObjectMark(c.tur))) {
    ogoh.push(uiText(p.tavsifBor ? 'aqlli.strelkaYoq' : 'aqlli.strelkaYoqTavsifsiz'));
  }
  const yoqilgan = hamma.filter((c) => s.turlar[c.tur]);
  const b = placeSmartMarks(l, yoqilgan, p.vaqt?.natija ? { natija: p.vaqt.natija, tahlil: p.vaqt.tahlil } : null, uiText('aqlli.yolak'), {
    hisob: p.hisob ?? catalogueRuntime.hisob,
    korsatilgan: p.korsatilgan,
  });
  if (b.xato === 'qulf') ogoh.push(uiText('aqlli.qulf'));
  else {
    l = b.loyiha;
    qismlar.push(uiText('aqlli.qoyildi', { soni: b.qoyildi }));
    if (b.taxminiy > 0) qismlar.push(uiText('aqlli.taxminiySoni', { soni: b.taxminiy }));
    const ochirildi = b.tashlandi.filter((t) => t.sabab === 'ochirildi').length;
    if (b.tashlandi.length > ochirildi) qismlar.push(uiText('aqlli.tashlandi', { soni: b.tashlandi.length - ochirildi }));
    if (ochirildi > 0) ogoh.push(uiText('aqlli.ochirildi', { soni: ochirildi }));
    if (b.kutilmoqda > 0) qismlar.push(uiText('aqlli.kutilmoqdaSoni', { soni: b.kutilmoqda }));
    if (b.tekshir > 0) ogoh.push(uiText('aqlli.tekshirSoni', { soni: b.tekshir }));
  }

  const otishDaraja = !s.otish ? 'yoq' : s.kamera === 'yoq' ? 'sokin' : s.kamera;
  const o = applySmartTransitions(l, otishDaraja, l.uslub?.asos ?? null, p.rasmmi);
  l = o.loyiha;
  if (o.soni > 0) qismlar.push(uiText('aqlli.otishSoni', { soni: o.soni }));

  if (s.avtoSfx) {
    const rejim = l.avtoSfx.rejim === 'yoq' ? 'aqlli' : l.avtoSfx.rejim;
    const r = placeAutoSfx(l, { rejim, yolakNomi: uiText('avto.yolak'), ovozlar: p.ovozlar ?? catalogueRuntime.ovozlar });
    if (r.qulf) ogoh.push(uiText('avto.qulf'));
    else {
      l = r.loyiha;
      qismlar.push(uiText('aqlli.sfxSoni', { soni: r.son }));
    }
  }
  return { loyiha: l, qismlar, ogoh };
}

/** What the pass measures of the project's files before it is laid. */
export type PassMeasures = Pick<SmartPassInput, 'uzunliklar' | 'nutq' | 'rasmmi'>;
/** The pass's settings: everything but the project, the marks and what is measured. */
export type PassSettings = Omit<SmartPassInput, 'loyiha' | 'fayl' | 'qismlar' | 'korsatilgan' | keyof PassMeasures>;

/** How a run reaches the open project. */
export interface SmartProject {
  /** The project as it is at this moment. */
  hozir: () => ProjectDoc;
  /** Runs an operation on the project as it is then, as one edit, and answers its report. */
  qollash: <R extends { loyiha: ProjectDoc }>(f: (l: ProjectDoc) => R) => R;
  olcha: (l: ProjectDoc) => Promise<PassMeasures>;
  /** False once the run's window is closed: nothing more is laid. */
  tirik: () => boolean;
}

export type SmartPassReport = ReturnType<typeof applySmartMontage>;

/** The scenes the timeline shows now, by id. */
export const shownScenes = (l: ProjectDoc): ReadonlySet<string> => new Set(sceneSpans(l).keys());

/** Measures the project's files, then lays the pass on the project as it is once they are measured. */
export async function laySmartPass(j: SmartProject, o: PassSettings, fayl: SmartMarksDoc, qismlar: readonly string[], korsatilgan: ReadonlySet<string>): Promise<SmartPassReport | null> {
  const olchov = await j.olcha(j.hozir());
  if (!j.tirik()) return null;
  return j.qollash((loyiha) => applySmartMontage({ ...o, ...olchov, loyiha, fayl, qismlar, korsatilgan }));
}

/**
 * The whole run: marks and objects asked, then the pass laid on the project as it is when they are
 * in; a scene deleted meanwhile gets no marks and the report says so. No pass after a stop.
 */
export async function runSmartMontage(
  j: SmartProject,
  m: Parameters<typeof runMarksAndObjects>[0],
  o: PassSettings,
  ishora: { belgilar: (r: MarksRunReport) => void } = { belgilar: () => {} },
): Promise<{ belgilar: MarksRunReport; pass: SmartPassReport | null }> {
  const korsatilgan = shownScenes(j.hozir());
  const belgilar = await runMarksAndObjects(m);
  if (belgilar.toxtadi || !j.tirik()) return { belgilar, pass: null };
  ishora.belgilar(belgilar);
  return { belgilar, pass: await laySmartPass(j, o, belgilar.fayl, belgilar.qismlar, korsatilgan) };
}
