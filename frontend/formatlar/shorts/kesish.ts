// Cutting a Short out of a project: one time range cut out, several joined end to end with fades
// at the voice joins, and the music carried across the joins as one continuous piece.
import { getProjectLength, IdCounter } from '../../project/hujjat';
import { keyframesAfterCut } from '../../project/kadr';
import { byStart, clipEnd, findTrack, hasSourceTime, shortestClip, sourceDistance, sourceLength } from '../../project/tahrir/asos';
import { splitClipsAt } from '../../project/tahrir/kesish';
import { fillMusicToEnd } from '../../project/tahrir/ovoz';
import type { Clip, ProjectDoc, Track } from '../../project/turlar';
import { shortMaxMs, shortMinMs, type ShortCut } from './gaplar';

const voiceFadeMs = 40;

export const isSmartMark = (k: Clip): boolean => (k.turi === 'matn' || k.turi === 'shakl') && k.sozlama.aqlli === 1;

/** The span of the selected clips, else a minute from the playhead (not past the end). */
export function defaultShortRange(loyiha: ProjectDoc, tanlangan: readonly string[], pleyhed: number): ShortCut {
  const kliplar = loyiha.kliplar.filter((k) => tanlangan.includes(k.id));
  if (kliplar.length > 0) {
    return { bosh: Math.min(...kliplar.map((k) => k.boshlanish)), oxir: Math.max(...kliplar.map(clipEnd)) };
  }
  const E = getProjectLength(loyiha);
  const bosh = Math.max(0, Math.min(pleyhed, E - shortMinMs));
  return { bosh, oxir: Math.min(E, bosh + shortMaxMs) };
}

const unlocked = (yolaklar: readonly Track[]): Track[] => yolaklar.map((y) => (y.qulf ? { ...y, qulf: false } : y));
const withLocksOf = (loyiha: ProjectDoc, manba: readonly Track[]): ProjectDoc => {
  const qulf = new Map(manba.map((y) => [y.id, y.qulf]));
  return { ...loyiha, yolaklar: loyiha.yolaklar.map((y) => (qulf.get(y.id) ?? y.qulf) === y.qulf ? y : { ...y, qulf: qulf.get(y.id) ?? y.qulf }) };
};

interface CutDetail {
  loyiha: ProjectDoc;
  /** Smart marks that lay in the range and were left out. */
  aqlli: number;
}

function clipToRange(k: Clip, a: number, b: number): Clip {
  const bosh = Math.max(k.boshlanish, a);
  const oxir = Math.min(clipEnd(k), b);
  const o = bosh - k.boshlanish;
  const kesilgan: Clip =
    o === 0
      ? k
      : {
          ...k,
          kesim: hasSourceTime(k) ? k.kesim + sourceDistance(k, o) : k.kesim,
          nuqtalar: keyframesAfterCut(k.nuqtalar, o),
          ...(k.sozVaqt === undefined ? {} : { sozVaqt: k.sozVaqt.map((v) => v - o) }),
        };
  return { ...kesilgan, boshlanish: bosh - a, davomiylik: Math.max(shortestClip, oxir - bosh) };
}

function cutRange(loyiha: ProjectDoc, a: number, b: number): CutDetail {
  const ochiq: ProjectDoc = { ...loyiha, yolaklar: unlocked(loyiha.yolaklar) };
  const bolingan = splitClipsAt(splitClipsAt(ochiq, a), b);
  const ichida = (k: Clip) => {
    const orta = k.boshlanish + k.davomiylik / 2;
    return orta >= a && orta < b;
  };
  const belgilar = new Set(bolingan.kliplar.filter(isSmartMark).map((k) => k.id));
  const aqlli = bolingan.kliplar.filter((k) => belgilar.has(k.id) && ichida(k)).length;
  const qolgan = bolingan.kliplar.filter((k) => ichida(k) && !belgilar.has(k.id) && !(k.bogliq !== null && belgilar.has(k.bogliq)));
  const idlar = new Set(qolgan.map((k) => k.id));
  const tartib = [...qolgan].sort(byStart);
  const kliplar = qolgan.map((k) => {
    const c = clipToRange(k, a, b);
    const oldingiBor = tartib.some((x) => x !== k && x.yolakId === k.yolakId && x.boshlanish < k.boshlanish);
    return {
      ...c,
      otish: oldingiBor ? c.otish : null,
      bogliq: c.bogliq !== null && idlar.has(c.bogliq) ? c.bogliq : null,
    };
  });
  const sahnaIdlar = new Set(kliplar.flatMap((k) => (k.manba?.tur === 'sahna' ? [k.manba.sahnaId] : [])));
  return {
    loyiha: withLocksOf(
      {
        ...bolingan,
        kliplar,
        sahnalar: bolingan.sahnalar.filter((s) => sahnaIdlar.has(s.id)),
        boblar: bolingan.boblar.filter((c) => c.boshlanish >= a && c.boshlanish < b).map((c) => ({ ...c, boshlanish: c.boshlanish - a })),
      },
      loyiha.yolaklar,
    ),
    aqlli,
  };
}

/** The range [a, b) as a project of its own starting at 0. */
export function cutProjectRange(loyiha: ProjectDoc, a: number, b: number): ProjectDoc {
  return cutRange(loyiha, a, b).loyiha;
}

/** Whether a sound clip of a narration track runs across t in the source. */
function voiceCutAt(loyiha: ProjectDoc, yolakId: string, t: number): boolean {
  return loyiha.kliplar.some((k) => k.yolakId === yolakId && k.turi === 'ovoz' && k.boshlanish < t && t < clipEnd(k));
}

export function joinRanges(loyiha: ProjectDoc, kesimlar: readonly ShortCut[]): CutDetail {
  if (kesimlar.length === 1) return cutRange(loyiha, kesimlar[0].bosh, kesimlar[0].oxir);
  const hisob = new IdCounter(loyiha.keyingiId);
  const band = new Set<string>();
  const bandGuruh = new Set<string>();
  const kliplar: Clip[] = [];
  const sahnaIdlar = new Set<string>();
  const boblar: ProjectDoc['boblar'] = [];
  let aqlli = 0;
  let joy = 0;
  kesimlar.forEach((c, i) => {
    const qism = cutRange({ ...loyiha, keyingiId: hisob.keyingi }, c.bosh, c.oxir);
    hisob.keyingi = qism.loyiha.keyingiId;
    aqlli += qism.aqlli;
    const idXarita = new Map<string, string>();
    const guruhXarita = new Map<string, string>();
    for (const k of qism.loyiha.kliplar) idXarita.set(k.id, band.has(k.id) ? hisob.take('k') : k.id);
    for (const k of qism.loyiha.kliplar) {
      if (k.guruh !== null && !guruhXarita.has(k.guruh)) guruhXarita.set(k.guruh, bandGuruh.has(k.guruh) ? hisob.take('g') : k.guruh);
    }
    const uzunlik = c.oxir - c.bosh;
    for (const k of qism.loyiha.kliplar) {
      const ovozda = k.turi === 'ovoz' && findTrack(loyiha, k.yolakId)?.tur === 'ovoz';
      const boshida = i > 0 && k.boshlanish === 0;
      let yangi: Clip = {
        ...k,
        id: idXarita.get(k.id) ?? k.id,
        guruh: k.guruh === null ? null : (guruhXarita.get(k.guruh) ?? k.guruh),
        bogliq: k.bogliq === null ? null : (idXarita.get(k.bogliq) ?? null),
        boshlanish: k.boshlanish + joy,
        otish: boshida ? null : k.otish,
      };
      if (ovozda && boshida && voiceCutAt(loyiha, k.yolakId, c.bosh)) yangi = { ...yangi, fadeKirish: Math.max(voiceFadeMs, yangi.fadeKirish) };
      if (ovozda && i < kesimlar.length - 1 && clipEnd(k) >= uzunlik && voiceCutAt(loyiha, k.yolakId, c.oxir)) {
        yangi = { ...yangi, fadeChiqish: Math.max(voiceFadeMs, yangi.fadeChiqish) };
      }
      kliplar.push(yangi);
    }
    for (const k of kliplar) band.add(k.id);
    for (const g of guruhXarita.values()) bandGuruh.add(g);
    for (const s of qism.loyiha.sahnalar) sahnaIdlar.add(s.id);
    for (const b of qism.loyiha.boblar) boblar.push({ ...b, boshlanish: b.boshlanish + joy });
    joy += uzunlik;
  });
  return {
    loyiha: { ...loyiha, kliplar, keyingiId: hisob.keyingi, sahnalar: loyiha.sahnalar.filter((s) => sahnaIdlar.has(s.id)), boblar },
    aqlli,
  };
}

/** The ranges cut out in order and joined end to end. */
export function joinProjectRanges(loyiha: ProjectDoc, kesimlar: readonly ShortCut[]): ProjectDoc {
  return joinRanges(loyiha, kesimlar).loyiha;
}

/** With several ranges, each music track plays on from the first range's start across the joins. */
export function carryMusicIntoShort(manba: ProjectDoc, birlashgan: ProjectDoc, kesimlar: readonly ShortCut[]): ProjectDoc {
  const musiqaYolaklari = birlashgan.yolaklar.filter((y) => y.tur === 'musiqa');
  if (kesimlar.length < 2 || musiqaYolaklari.length === 0) return birlashgan;
  const musiqada = new Set(musiqaYolaklari.map((y) => y.id));
  const birinchi = kesimlar[0].bosh;
  let l: ProjectDoc = { ...birlashgan, kliplar: birlashgan.kliplar.filter((k) => !musiqada.has(k.yolakId)), yolaklar: unlocked(birlashgan.yolaklar) };
  const hisob = new IdCounter(l.keyingiId);
  const qoyilgan: string[] = [];
  for (const y of musiqaYolaklari) {
    const ichida = manba.kliplar.filter((k) => k.yolakId === y.id && k.turi === 'ovoz').sort(byStart);
    const klip =
      ichida.find((k) => k.boshlanish <= birinchi && birinchi < clipEnd(k)) ??
      ichida.find((k) => kesimlar.some((c) => k.boshlanish < c.oxir && c.bosh < clipEnd(k)));
    if (!klip) continue;
    const L = sourceLength(klip);
    const oldinga = Math.max(0, Math.round((birinchi - klip.boshlanish) * klip.tezlik));
    const kesim = Math.max(0, Math.min(klip.kesim + oldinga, L - shortestClip));
    const davomiylik = Math.max(shortestClip, Math.floor((L - kesim) / klip.tezlik));
    const id = hisob.take('k');
    l = { ...l, kliplar: [...l.kliplar, { ...klip, id, boshlanish: 0, kesim, davomiylik, guruh: null, otish: null, bogliq: null }], keyingiId: hisob.keyingi };
    qoyilgan.push(id);
  }
  for (const id of qoyilgan) l = fillMusicToEnd(l, id);
  return withLocksOf(l, birlashgan.yolaklar);
}
