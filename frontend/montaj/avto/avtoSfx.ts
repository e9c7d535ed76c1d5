// Automatic sound effects: short library sounds at transitions, chapter starts, shapes, lone texts
// and, sparingly, plain cuts, each attached (`bogliq`) to the clip that caused it, so that it
// follows that clip when it moves or disappears.
import { findSoundEffect } from '../../katalog/sfx';
import { IdCounter, getProjectLength } from '../../project/hujjat';
import { byStart, clipEnd, getMainVideoTrack, nearest, replaceClips } from '../../project/tahrir/asos';
import { findTransitions } from '../../project/tahrir/otish';
import { makeLibraryAudioClip } from '../../project/tahrir/qoshish';
import { dropEmptiedTracks, insertTrack } from '../../project/tahrir/yolaklar';
import type { Clip, ProjectDoc, Track } from '../../project/turlar';

export type AutoSfxMode = 'aqlli' | 'kamroq' | 'yoq';

const spacingMs: Record<Exclude<AutoSfxMode, 'yoq'>, number> = { aqlli: 1200, kamroq: 4000 };
const denseGapMs = 1000;
const chapterMatchMs = 300;
const plainCutStrength = 0.7;
const plainCutQuietMs = 8000;
const cutFadeMs = 80;
const manualBlockMs = 400;
const shortestSoundMs = 100;

export const autoSoundLists = {
  otish: ['whoosh-orta', 'whoosh-tez', 'surilish', 'swish', 'whoosh-shamol'],
  shakl: ['pop'],
  bob: ['boom-qisqa', 'ding', 'impakt-kino'],
  yozuv: ['pop', 'pufak'],
  kesim: ['whoosh-past', 'surilish', 'thud-yumshoq'],
};

export interface AutoSfxOptions {
  rejim: AutoSfxMode;
  yolakNomi: string;
  /** Sounds a transition or shape kind names for itself. */
  ovozlar: { otish: Record<string, readonly string[]>; shakl: Record<string, readonly string[]> };
  tasodif?: () => number;
}

interface Candidate {
  vaqt: number;
  klipId: string;
  royxat: readonly string[];
  uzunlik: number | null;
  kuch: number;
}

export const isAutoSound = (k: Clip) => k.turi === 'ovoz' && k.bogliq !== null;

const round3 = (x: number) => Math.round(x * 1000) / 1000;

function autoTrack(loyiha: ProjectDoc, nom: string): Track | undefined {
  return loyiha.yolaklar.find((y) => y.tur === 'sfx' && y.nom === nom);
}

/** Removes the track when it is empty and not the only sound-effect track. */
function dropEmptyTrack(loyiha: ProjectDoc, yolak: Track | undefined): ProjectDoc {
  if (!yolak) return loyiha;
  const yolaklar = dropEmptiedTracks(loyiha.yolaklar, loyiha.kliplar, [yolak.id]);
  return yolaklar === loyiha.yolaklar ? loyiha : { ...loyiha, yolaklar };
}

function gapTo(vaqt: number, k: Clip): number {
  return Math.max(0, k.boshlanish - vaqt, vaqt - clipEnd(k));
}

function candidates(loyiha: ProjectDoc, o: AutoSfxOptions): { royxat: Candidate[]; kesimlar: Candidate[] } {
  const korinadi = new Set(loyiha.yolaklar.filter((y) => y.ochiq).map((y) => y.id));
  const kliplar = loyiha.kliplar.filter((k) => korinadi.has(k.yolakId));
  const asosiy = getMainVideoTrack(loyiha);
  const asosiyKliplar = asosiy && korinadi.has(asosiy.id) ? kliplar.filter((k) => k.yolakId === asosiy.id && (k.turi === 'rasm' || k.turi === 'video')).sort(byStart) : [];
  const own = (r: readonly string[] | undefined, fallback: readonly string[]) => (r && r.length > 0 ? r : fallback);
  const otishlar: Candidate[] = findTransitions(kliplar).map((t) => ({
    vaqt: t.vaqt,
    klipId: t.klipId,
    royxat: own(o.ovozlar.otish[t.id], autoSoundLists.otish),
    uzunlik: t.davomiylik,
    kuch: 1,
  }));
  if (o.rejim === 'kamroq') return { royxat: otishlar, kesimlar: [] };

  const boblar: Candidate[] = [];
  for (const bob of loyiha.boblar) {
    const k = asosiyKliplar.find((k) => k.boshlanish > 0 && Math.abs(k.boshlanish - bob.boshlanish) <= chapterMatchMs);
    if (k) boblar.push({ vaqt: k.boshlanish, klipId: k.id, royxat: autoSoundLists.bob, uzunlik: null, kuch: 1 });
  }
  const shakllar: Candidate[] = kliplar
    .filter((k) => k.turi === 'shakl')
    .sort(byStart)
    .map((k) => ({ vaqt: k.boshlanish, klipId: k.id, royxat: own(o.ovozlar.shakl[k.element ?? ''], autoSoundLists.shakl), uzunlik: null, kuch: 1 }));
  const yozuvlar: Candidate[] = [];
  for (const y of loyiha.yolaklar) {
    if (y.tur !== 'matn' || !y.ochiq) continue;
    const matnlar = kliplar.filter((k) => k.yolakId === y.id && k.turi === 'matn').sort(byStart);
    const oraliqlar = matnlar.slice(1).map((k, i) => k.boshlanish - clipEnd(matnlar[i]));
    if (matnlar.length >= 4 && oraliqlar.filter((g) => g < denseGapMs).length >= oraliqlar.length / 2) continue;
    matnlar.forEach((k, i) => {
      if (k.matn.trim() === '' || k.guruh !== null) return;
      if (i > 0 && k.boshlanish - clipEnd(matnlar[i - 1]) < denseGapMs) return;
      yozuvlar.push({ vaqt: k.boshlanish, klipId: k.id, royxat: autoSoundLists.yozuv, uzunlik: null, kuch: 1 });
    });
  }
  const kesimlar: Candidate[] = asosiyKliplar
    .filter((k) => k.boshlanish > 0 && k.otish === null)
    .map((k) => ({ vaqt: k.boshlanish, klipId: k.id, royxat: autoSoundLists.kesim, uzunlik: null, kuch: plainCutStrength }));
  return { royxat: [...boblar, ...otishlar, ...shakllar, ...yozuvlar], kesimlar };
}

function select(loyiha: ProjectDoc, o: AutoSfxOptions, manual: readonly Clip[]): Candidate[] {
  const oraliq = spacingMs[o.rejim as Exclude<AutoSfxMode, 'yoq'>];
  const { royxat, kesimlar } = candidates(loyiha, o);
  const qolda = (t: number) => manual.some((k) => gapTo(t, k) <= manualBlockMs);
  const tanlangan: Candidate[] = [];
  for (const c of royxat) {
    if (qolda(c.vaqt) || tanlangan.some((x) => Math.abs(x.vaqt - c.vaqt) < oraliq)) continue;
    tanlangan.push(c);
  }
  for (const c of kesimlar) {
    const band = tanlangan.some((x) => (x.vaqt <= c.vaqt && x.vaqt >= c.vaqt - plainCutQuietMs) || (x.vaqt > c.vaqt && x.vaqt - c.vaqt < oraliq));
    if (!band && !qolda(c.vaqt)) tanlangan.push(c);
  }
  return tanlangan.sort((a, b) => a.vaqt - b.vaqt);
}

function chooseSound(c: Candidate, oldingi: string | null, tasodif: () => number) {
  const bor = c.royxat.map((id) => findSoundEffect(id)).filter((s) => s !== null);
  if (bor.length === 0) return null;
  let mos = bor;
  if (c.uzunlik !== null) {
    const L = c.uzunlik;
    mos = bor.filter((s) => s.uzunlik >= L / 4 && s.uzunlik <= 2 * L);
    if (mos.length === 0) mos = [bor.reduce((a, s) => (Math.abs(s.uzunlik - L) < Math.abs(a.uzunlik - L) ? s : a))];
  }
  if (mos.length > 1 && oldingi !== null) mos = mos.filter((s) => s.id !== oldingi);
  return mos[Math.min(mos.length - 1, Math.floor(tasodif() * mos.length))];
}

export interface AutoSfxResult {
  loyiha: ProjectDoc;
  son: number;
  qulf: boolean;
}

export function placeAutoSfx(loyiha: ProjectDoc, o: AutoSfxOptions): AutoSfxResult {
  const eski = loyiha.kliplar.filter(isAutoSound);
  const trek = autoTrack(loyiha, o.yolakNomi);
  const qulf = (id: string) => loyiha.yolaklar.find((y) => y.id === id)?.qulf ?? true;
  if (eski.some((k) => qulf(k.yolakId)) || trek?.qulf) return { loyiha, son: 0, qulf: true };

  let l: ProjectDoc = { ...loyiha, kliplar: loyiha.kliplar.filter((k) => !isAutoSound(k)), avtoSfx: { ...loyiha.avtoSfx, rejim: o.rejim } };
  if (o.rejim === 'yoq') return { loyiha: dropEmptyTrack(l, trek), son: 0, qulf: false };

  const sfxYolaklari = new Set(l.yolaklar.filter((y) => y.tur === 'sfx').map((y) => y.id));
  const manual = l.kliplar.filter((k) => k.turi === 'ovoz' && sfxYolaklari.has(k.yolakId));
  const tanlangan = select(l, o, manual);
  const oxir = getProjectLength(l);
  const tasodif = o.tasodif ?? Math.random;

  // Choose a sound per candidate, then place them by start on the track.
  let oldingi: string | null = null;
  const rejalar: { bosh: number; oxir: number; tovush: NonNullable<ReturnType<typeof chooseSound>>; c: Candidate; kesildi: boolean }[] = [];
  for (const c of tanlangan) {
    const tovush = chooseSound(c, oldingi, tasodif);
    if (!tovush) continue;
    oldingi = tovush.id;
    const bosh = Math.max(0, c.vaqt - tovush.zarba);
    rejalar.push({ bosh, oxir: Math.min(oxir, bosh + tovush.uzunlik), tovush, c, kesildi: false });
  }
  rejalar.sort((a, b) => a.bosh - b.bosh);
  const trekdagi = trek ? l.kliplar.filter((k) => k.yolakId === trek.id) : [];
  const joylangan: typeof rejalar = [];
  for (const r of rejalar) {
    if (trekdagi.some((k) => k.boshlanish <= r.bosh && r.bosh < clipEnd(k))) continue;
    const keyingi = trekdagi.filter((k) => k.boshlanish > r.bosh).sort(byStart)[0];
    if (keyingi && keyingi.boshlanish < r.oxir) {
      r.oxir = keyingi.boshlanish;
      r.kesildi = true;
    }
    if (r.oxir - r.bosh < shortestSoundMs) continue;
    const avvalgi = joylangan[joylangan.length - 1];
    if (avvalgi && avvalgi.oxir > r.bosh) {
      if (r.bosh - avvalgi.bosh < shortestSoundMs) continue;
      avvalgi.oxir = r.bosh;
      avvalgi.kesildi = true;
    }
    joylangan.push(r);
  }
  if (joylangan.length === 0) return { loyiha: dropEmptyTrack(l, trek), son: 0, qulf: false };

  const hisob = new IdCounter(l.keyingiId);
  let yolaklar = l.yolaklar;
  let yolak = trek;
  if (!yolak) ({ yolaklar, yolak } = insertTrack(l, hisob, 'sfx', o.yolakNomi));
  const yangi = joylangan.map((r) => {
    const davomiylik = nearest(r.oxir - r.bosh);
    const k = makeLibraryAudioClip(hisob.take('k'), yolak.id, nearest(r.bosh), { id: r.tovush.id, tur: 'sfx', uzunlik: r.tovush.uzunlik });
    return {
      ...k,
      davomiylik,
      balandlik: round3(l.avtoSfx.balandlik * r.c.kuch),
      fadeChiqish: r.kesildi ? Math.min(cutFadeMs, davomiylik) : 0,
      bogliq: r.c.klipId,
    };
  });
  l = { ...l, yolaklar, kliplar: [...l.kliplar, ...yangi], keyingiId: hisob.keyingi };
  return { loyiha: l, son: yangi.length, qulf: false };
}

/** Scales every automatic sound on an unlocked track to the new volume (0.05..1.5). */
export function setAutoSfxVolume(loyiha: ProjectDoc, balandlik: number): ProjectDoc {
  const yangi = Math.min(1.5, Math.max(0.05, balandlik));
  const eski = loyiha.avtoSfx.balandlik;
  if (!Number.isFinite(yangi) || yangi === eski) return loyiha;
  const ozgargan = new Map<string, Clip>();
  for (const k of loyiha.kliplar) {
    if (!isAutoSound(k) || (loyiha.yolaklar.find((y) => y.id === k.yolakId)?.qulf ?? true)) continue;
    ozgargan.set(k.id, { ...k, balandlik: Math.min(2, round3((k.balandlik * yangi) / eski)) });
  }
  return { ...replaceClips(loyiha, ozgargan), avtoSfx: { ...loyiha.avtoSfx, balandlik: yangi } };
}

/**
 * After an edit: an automatic sound goes with its owner, and keeps its place on it: the owner's
 * start change applies to where the sound was before the edit, whatever the edit did to the sound
 * (a ripple shifts each track by its own gap). A sound the edit placed, or moved while its owner
 * stayed and nothing was taken out (the user moved it), stays where the edit put it.
 */
export function followAttachedSounds(oldingi: ProjectDoc, keyingi: ProjectDoc): ProjectDoc {
  if (oldingi.kliplar === keyingi.kliplar || !keyingi.kliplar.some(isAutoSound)) return keyingi;
  const avval = new Map(oldingi.kliplar.map((k) => [k.id, k]));
  const hozir = new Map(keyingi.kliplar.map((k) => [k.id, k]));
  const qulf = (id: string) => keyingi.yolaklar.find((y) => y.id === id)?.qulf ?? true;
  // An edit that took clips out may have closed their gaps: a sound it moved was not moved on purpose.
  const olindi = oldingi.kliplar.some((k) => !hozir.has(k.id));
  const ochir = new Set<string>();
  const kochadi: Clip[] = [];
  for (const k of keyingi.kliplar) {
    const oldin = avval.get(k.id);
    const egasiOldin = avval.get(k.bogliq!);
    if (!isAutoSound(k) || qulf(k.yolakId) || !egasiOldin || !oldin) continue;
    const egasi = hozir.get(k.bogliq!);
    if (!egasi) {
      ochir.add(k.id);
      continue;
    }
    const siljish = egasi.boshlanish - egasiOldin.boshlanish;
    if (siljish === 0 && !olindi) continue;
    const joy = Math.max(0, oldin.boshlanish + siljish);
    if (joy !== k.boshlanish) kochadi.push({ ...k, boshlanish: joy });
  }
  if (ochir.size === 0 && kochadi.length === 0) return keyingi;
  const kochganIdlar = new Set(kochadi.map((k) => k.id));
  const joyida = keyingi.kliplar.filter((k) => !ochir.has(k.id) && !kochganIdlar.has(k.id));
  const qoyilgan = new Map<string, Clip>();
  for (const k of kochadi.sort(byStart)) {
    const tosiqlar = [...joyida.filter((x) => x.yolakId === k.yolakId), ...[...qoyilgan.values()].filter((x) => x.yolakId === k.yolakId)];
    let bosh = k.boshlanish;
    for (;;) {
      const t = tosiqlar.find((x) => bosh < clipEnd(x) && x.boshlanish < bosh + k.davomiylik);
      if (!t) break;
      bosh = clipEnd(t);
    }
    qoyilgan.set(k.id, { ...k, boshlanish: bosh });
  }
  const kliplar = keyingi.kliplar.filter((k) => !ochir.has(k.id)).map((k) => qoyilgan.get(k.id) ?? k);
  return { ...keyingi, kliplar };
}
