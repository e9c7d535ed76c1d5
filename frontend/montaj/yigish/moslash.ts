// Retiming the main video track to the narration: each scene starts when its own words are heard.
import { getMainVideoTrack, byStart, clipEnd, isTrackLocked, nearest } from '../../project/tahrir/asos';
import { mergeSmartPieces } from '../../project/tahrir/aqlliKamera';
import { alignWords, scriptWords } from '../../project/sozMoslash';
import { normalizePathKey } from '../../project/manbalar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { TextKey } from '../../matnlar';
import { mapWordsToTimeline, type SpeechOf, type WordTimes } from '../subtitr/joylash';

export type RetimeError = 'sahna' | 'qulf' | 'bosh' | 'mos';

/** The text of each retiming failure. */
export const retimeErrorText: Readonly<Record<RetimeError, TextKey>> = {
  sahna: 'sahnaMoslash.sahnaYoq',
  qulf: 'sahnaMoslash.qulf',
  bosh: 'sahnaMoslash.bosh',
  mos: 'sahnaMoslash.mos',
};

/**
 * What a clip shows, the same for every clip of that source and unchanged when ids are taken
 * meanwhile: the key of measured source lengths.
 */
export function clipSourceKey(k: Clip): string | null {
  const m = k.manba;
  if (m === null) return null;
  if (m.tur === 'sahna') return `sahna:${m.sahnaId}:${m.variant ?? ''}`;
  if (m.tur === 'fayl') return `fayl:${normalizePathKey(m.yol)}`;
  return `kutubxona:${m.id}`;
}

export interface RetimeResult {
  loyiha: ProjectDoc;
  son: number;
  topilmadi: string[];
  sekinlashdi: string[];
  yetmaydi: string[];
  xato: RetimeError | null;
}

const minGap = 100;
const minMatchShare = 0.5;
const slowest = 0.5;

const sceneOf = (k: Clip) => (k.manba?.tur === 'sahna' ? k.manba.sahnaId : null);

/** Scenes some clip showed in `oldin` that no clip shows in `hozir`: deleted while a job ran. */
export function scenesDeletedSince(oldin: ProjectDoc, hozir: ProjectDoc): string[] {
  const qoldi = new Set(hozir.kliplar.map(sceneOf));
  return [...new Set(oldin.kliplar.map(sceneOf))].filter((s): s is string => s !== null && !qoldi.has(s));
}

/** Moves every main-track clip to the time its scene's first word is heard; clips on other tracks grouped with one follow it. */
export function matchScenesToNarration(
  asl: ProjectDoc,
  natija: WordTimes,
  nutq: SpeechOf,
  /** Source lengths by `clipSourceKey`. */
  manbaUzunliklari: ReadonlyMap<string, number> = new Map(),
): RetimeResult {
  const xato = (x: RetimeError): RetimeResult => ({ loyiha: asl, son: 0, topilmadi: [], sekinlashdi: [], yetmaydi: [], xato: x });
  const loyiha = mergeSmartPieces(asl);
  const asosiy = getMainVideoTrack(loyiha);
  if (!asosiy) return xato('sahna');
  if (asosiy.qulf) return xato('qulf');

  const birliklar = loyiha.kliplar.filter((k) => k.yolakId === asosiy.id).sort(byStart);
  const matnlar = new Map(loyiha.sahnalar.map((s) => [s.id, s.matn]));
  const korilgan = new Set<string>();
  const sozlari = birliklar.map((k) => {
    const id = sceneOf(k);
    if (id === null || korilgan.has(id)) return [];
    korilgan.add(id);
    return scriptWords(matnlar.get(id) ?? '');
  });
  const barcha = sozlari.flat();
  if (barcha.length === 0) return xato('sahna');
  for (const k of birliklar) {
    if (k.guruh !== null && loyiha.kliplar.some((b) => b.guruh === k.guruh && isTrackLocked(loyiha, b.yolakId))) return xato('qulf');
  }

  const eshitilgan = mapWordsToTimeline(loyiha, natija, nutq).sozlar;
  if (eshitilgan.length === 0) return xato('bosh');
  const juft = alignWords(barcha, eshitilgan.map((s) => s.soz));
  const moslar = juft.flatMap((j, i) => (j >= 0 ? [i] : []));
  if (moslar.length < barcha.length * minMatchShare) return xato('mos');

  // Every scene word's time: its partner's, else interpolated by index between matched neighbours.
  const vaqt = new Array<number>(barcha.length);
  for (const i of moslar) vaqt[i] = eshitilgan[juft[i]].boshlanish;
  let oldingi = -1;
  for (const keyingi of [...moslar, -1]) {
    const oxiri = keyingi === -1 ? barcha.length : keyingi;
    for (let i = oldingi + 1; i < oxiri; i++) {
      if (oldingi < 0) vaqt[i] = vaqt[moslar[0]];
      else if (keyingi === -1) vaqt[i] = vaqt[oldingi];
      else vaqt[i] = vaqt[oldingi] + ((vaqt[keyingi] - vaqt[oldingi]) * (i - oldingi)) / (keyingi - oldingi);
    }
    oldingi = keyingi;
  }
  const mosmi = new Set(moslar);

  const topilmadi: string[] = [];
  const boshlar: (number | null)[] = [];
  let indeks = 0;
  birliklar.forEach((k, n) => {
    const soni = sozlari[n].length;
    const bu = Array.from({ length: soni }, (_, i) => indeks + i);
    indeks += soni;
    if (bu.some((i) => mosmi.has(i))) boshlar.push(vaqt[bu[0]]);
    else {
      if (soni > 0) topilmadi.push(sceneOf(k)!);
      boshlar.push(null);
    }
  });
  boshlar[0] = 0;

  const ovozli = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  const ovozOxiri = Math.max(minGap, ...loyiha.kliplar.filter((k) => ovozli.has(k.yolakId)).map(clipEnd));
  // Runs of clips without a time are spread evenly between their neighbours (or the voice end).
  for (let i = 1; i < boshlar.length; i++) {
    if (boshlar[i] !== null) continue;
    let j = i;
    while (j < boshlar.length && boshlar[j] === null) j++;
    const oldin = boshlar[i - 1] as number;
    const keyin = j < boshlar.length ? (boshlar[j] as number) : ovozOxiri;
    const n = j - i;
    for (let k = 1; k <= n; k++) boshlar[i + k - 1] = oldin + ((keyin - oldin) * k) / (n + 1);
    i = j;
  }
  const yangiBosh: number[] = [];
  for (const b of boshlar as number[]) {
    const r = nearest(b);
    yangiBosh.push(yangiBosh.length === 0 ? r : Math.max(r, yangiBosh[yangiBosh.length - 1] + minGap));
  }
  const jamiOxir = Math.max(ovozOxiri, yangiBosh[yangiBosh.length - 1] + minGap);

  const sekinlashdi: string[] = [];
  const yetmaydi: string[] = [];
  const ozgargan = new Map<string, Clip>();
  const eskiOraliq: [number, number, number, number][] = [];
  birliklar.forEach((k, i) => {
    const boshlanish = yangiBosh[i];
    const davomiylik = (i + 1 < yangiBosh.length ? yangiBosh[i + 1] : jamiOxir) - boshlanish;
    eskiOraliq.push([k.boshlanish, clipEnd(k), boshlanish, boshlanish + davomiylik]);
    let tezlik = k.tezlik;
    const kalit = clipSourceKey(k);
    const uzunlik = k.turi === 'video' ? ((kalit === null ? undefined : manbaUzunliklari.get(kalit)) ?? k.manbaUzunlik) : null;
    if (uzunlik !== null && uzunlik !== undefined) {
      const qolgan = uzunlik - k.kesim;
      if (qolgan / k.tezlik < davomiylik) {
        tezlik = Math.floor((qolgan / davomiylik) * 100) / 100;
        const id = sceneOf(k) ?? k.id;
        if (tezlik < slowest) {
          tezlik = slowest;
          yetmaydi.push(id);
        } else sekinlashdi.push(id);
      }
    }
    const omil = k.davomiylik > 0 ? davomiylik / k.davomiylik : 1;
    ozgargan.set(k.id, { ...k, boshlanish, davomiylik, tezlik, nuqtalar: k.nuqtalar.map((n) => ({ ...n, ms: nearest(n.ms * omil) })) });
    if (k.guruh === null) return;
    for (const b of loyiha.kliplar) {
      if (b.guruh !== k.guruh || b.yolakId === asosiy.id) continue;
      if (b.boshlanish === k.boshlanish && b.davomiylik === k.davomiylik) {
        ozgargan.set(b.id, { ...b, boshlanish, davomiylik });
      } else {
        const bosh = boshlanish + (b.boshlanish - k.boshlanish);
        const oxir = Math.min(bosh + b.davomiylik, boshlanish + davomiylik);
        ozgargan.set(b.id, { ...b, boshlanish: bosh, davomiylik: Math.max(minGap, oxir - bosh) });
      }
    }
  });

  const boblar = loyiha.boblar.map((b) => {
    const ora = eskiOraliq.find(([a, z]) => b.boshlanish >= a && b.boshlanish < z);
    if (ora) {
      const [a, z, ya, yz] = ora;
      return { ...b, boshlanish: nearest(ya + ((b.boshlanish - a) * (yz - ya)) / Math.max(1, z - a)) };
    }
    return { ...b, boshlanish: b.boshlanish <= 0 ? 0 : jamiOxir };
  });

  const kliplar = loyiha.kliplar.map((k) => ozgargan.get(k.id) ?? k);
  return {
    loyiha: { ...loyiha, kliplar, boblar },
    son: birliklar.length - topilmadi.length,
    topilmadi,
    sekinlashdi,
    yetmaydi,
    xato: null,
  };
}
