// The size comparison laid onto the project's timeline in one step: a picture clip per cut-out
// object with the camera's keyframes, the stage, labels, ruler, picture frames, stage captions,
// titles, narration, travel sounds and chapters. Every clip it makes carries `ol` = 1, so a new run
// replaces exactly its own clips.
import { IdCounter } from '../../project/hujjat';
import { joinPath } from '../../project';
import { addMediaFiles } from '../../project/manbalar';
import { setDucking } from '../../project/tahrir/ovoz';
import type { Chapter, Clip, ProjectDoc, Track } from '../../project/turlar';
import { convertToUnit, formatImperialLength, formatMetricLength, parseNameAndCategory, pickMetricUnit } from '../../render/olcham/birlik';
import { serializeCameraKeys, serializeSizeObjects } from '../../render/olcham/geometriya';
import { getDescriptionAnchor, getWatermarkClearance, sizeCompareLayout, sizeCompareZoomKeyframes } from '../../render/olcham/ramka';
import { findGeneratedTrack, generatedClipAdder } from '../quiz/montaj';
import { buildSizeScene, canvasSizeForRatio, type SceneItem, type SizeScene } from './sahna';
import { confirmedSizeObjects } from './tahrir';
import { sizeObjectNumber, type SizeDoc, type SizeObject, type SizeStageBackground } from './turlar';

export const sizeMontageTiming = {
  introBosh: 300,
  pauza: 350,
  oldin: 400,
  keyin: 700,
  outroBosh: 200,
  outroKeyin: 900,
  introMin: 2600,
  sfxBalandlik: 0.18,
  sfx: 'whoosh-shamol',
  bosqichMin: 1600,
} as const;

const defaults: Record<string, { intro: string; outro: string; kirish: string; yer: string }> = {
  uz: { intro: 'Kichigidan eng kattasigacha!', outro: 'Qaysi biri sizni hayratga soldi? Izohlarda yozing!', kirish: 'Bu videoda', yer: 'Yerdan katta' },
  en: { intro: 'From the smallest to the biggest!', outro: 'Which one surprised you the most? Tell us in the comments!', kirish: 'In this video', yer: 'Bigger than Earth' },
  ru: { intro: 'От самого маленького до самого большого!', outro: 'Кто удивил вас больше всего? Напишите в комментариях!', kirish: 'В этом видео', yer: 'Больше Земли' },
  tr: { intro: 'En küçüğünden en büyüğüne!', outro: 'Hangisi sizi en çok şaşırttı? Yorumlarda yazın!', kirish: 'Bu videoda', yer: "Dünya'dan büyük" },
};

export const sizeLanguageTexts = (til: string) => defaults[til] ?? defaults.en!;

const spokenUnits: Record<string, { mm: string; sm: string; m: string; km: string; boy: string; uzunlik: string; diametr: string }> = {
  uz: { mm: 'millimetr', sm: 'santimetr', m: 'metr', km: 'kilometr', boy: "bo'yi", uzunlik: 'uzunligi', diametr: 'diametri' },
  en: { mm: 'millimeters', sm: 'centimeters', m: 'meters', km: 'kilometers', boy: 'height', uzunlik: 'length', diametr: 'diameter' },
  ru: { mm: 'мм', sm: 'см', m: 'метров', km: 'километров', boy: 'высота', uzunlik: 'длина', diametr: 'диаметр' },
  tr: { mm: 'milimetre', sm: 'santimetre', m: 'metre', km: 'kilometre', boy: 'boyu', uzunlik: 'uzunluğu', diametr: 'çapı' },
};
const unitCodes = { mm: 'mm', sm: 'cm', m: 'm', km: 'km' } as const;

export interface NarrationPiece {
  id: string;
  matn: string;
}

/** The narrator's line of an object: its note when it names the object, else name, measure and size. */
export function sizeObjectLine(o: { nom: string; olcham: number; olchov: SizeObject['olchov']; izoh: string }, til: string): string {
  const izoh = o.izoh.trim();
  const first = o.nom.trim().toLowerCase().split(/\s+/)[0] ?? '';
  if (izoh !== '' && first !== '' && izoh.toLowerCase().includes(first)) return izoh;
  const unit = pickMetricUnit(o.olcham);
  const words = spokenUnits[til];
  const value = String(convertToUnit(o.olcham, unit)).replace('.', til === 'en' ? '.' : ',');
  const size = `${value} ${words ? words[unit] : unitCodes[unit]}`;
  const measure = words?.[o.olchov];
  const head = measure ? `${o.nom.trim()}. ${measure.charAt(0).toLocaleUpperCase(til)}${measure.slice(1)} — ${size}.` : `${o.nom.trim()}. ${size}.`;
  return izoh === '' ? head : `${head} ${izoh}`;
}

/** Intro, one piece per montage object, outro. */
export function sizeNarrationPieces(doc: SizeDoc): NarrationPiece[] {
  const d = sizeLanguageTexts(doc.sozlama.til);
  const byId = new Map(doc.obyektlar.map((o) => [o.id, o]));
  return [
    { id: 'intro', matn: doc.sarlavha.replace(/\*/g, '').trim() || d.intro },
    ...sizeMontageItems(doc).map((it) => ({ id: it.id, matn: sizeObjectLine(byId.get(it.id)!, doc.sozlama.til) })),
    { id: 'outro', matn: doc.outro.trim() || d.outro },
  ];
}

/** Piece count, characters and the expected speech time at 15 characters a second. */
export function sizeNarrationStats(pieces: readonly NarrationPiece[]): { bolaklar: number; belgi: number; ovozMs: number } {
  let belgi = 0;
  let ovozMs = 0;
  for (const p of pieces) {
    const n = [...p.matn].length;
    belgi += n;
    ovozMs += Math.round((n / 15) * 1000);
  }
  return { bolaklar: pieces.length, belgi, ovozMs };
}

/** The intro and outro shown on screen: the document's, else the language's defaults. */
export function sizeScreenTexts(doc: SizeDoc): { intro: string; outro: string } {
  const d = sizeLanguageTexts(doc.sozlama.til);
  return { intro: doc.sarlavha.trim() || d.intro, outro: doc.outro.trim() || d.outro };
}

/** Screen time of a text shown without a voice. */
export function textOnlyMs(matn: string): number {
  return Math.max(1500, Math.round(([...matn].length / 14) * 1000) + 500);
}

export interface SizeMontageItem extends SceneItem {
  en: number;
  boy: number;
}

/** One item per confirmed object with a cut-out, in size order. */
export function sizeMontageItems(doc: SizeDoc): SizeMontageItem[] {
  const soya = doc.sozlama.sahnaUslub === 'soya';
  const til = doc.sozlama.til;
  return confirmedSizeObjects(doc)
    .filter((o) => o.kesik && o.kesik.en > 0 && o.kesik.boy > 0)
    .map((o) => ({ id: o.id, olcham: o.olcham, olchov: o.olchov, en: o.kesik!.en, boy: o.kesik!.boy, ...sizeItemLabel(o.nom, o.olcham, til, soya) }));
}

/** The shown name and label of an object: in the silhouette style the category splits off and both units show. */
export function sizeItemLabel(nom: string, olcham: number, til: string, soya: boolean): { nom: string; yorliq: string; toifa?: string } {
  if (!soya) return { nom, yorliq: formatMetricLength(olcham, til) };
  const p = parseNameAndCategory(nom);
  return { ...p, yorliq: `${formatMetricLength(olcham, til)} / ${formatImperialLength(olcham, til)}` };
}

export type VoiceMap = Record<string, { yol: string; uzunlik: number }> | null;

export interface SizeHolds {
  turishlar: number[];
  oxir: number;
}

/** Hold per object and the tail, from the voices' lengths or the screen texts. */
export function sizeHolds(items: readonly { id: string }[], o: { turish: number; matnlar: { intro: string; outro: string } | null; ovozlar: VoiceMap }): SizeHolds {
  const t = sizeMontageTiming;
  const L = (id: string) => o.ovozlar?.[id]?.uzunlik ?? 0;
  if (o.ovozlar && Object.keys(o.ovozlar).length > 0) {
    const turishlar = items.map((it, i) =>
      i === 0
        ? Math.max(2500, t.introBosh + (L('intro') > 0 ? L('intro') + t.pauza : 0) + L(it.id) + t.keyin)
        : Math.max(o.turish, L(it.id) - t.oldin + t.keyin),
    );
    return { turishlar, oxir: Math.max(3500, t.outroBosh + L('outro') + t.outroKeyin) };
  }
  const intro = o.matnlar ? textOnlyMs(o.matnlar.intro) : 0;
  const outro = o.matnlar ? textOnlyMs(o.matnlar.outro) : 0;
  return { turishlar: items.map((_, i) => (i === 0 ? Math.max(2500, o.turish, intro) : o.turish)), oxir: Math.max(3500, outro) };
}

const fineStages = [0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 1e4, 1e5, 1e6, 12_742_000, 1e9, 1e10];
const coarseStages = [0, 1, 10, 100, 1000, 1e4, 1e5, 1e6, 12_742_000, 1e10];
const earth = 12_742_000;

export interface StageGroup {
  nom: string;
  /** Indexes of the group's objects in scene order. */
  obyektlar: number[];
}

/** Objects grouped by the largest threshold each reaches; coarse thresholds when more than 7 groups. */
export function sizeStageGroups(sizes: readonly number[], til: string): StageGroup[] {
  const group = (steps: readonly number[]) => {
    const out: { esik: number; obyektlar: number[] }[] = [];
    sizes.forEach((s, i) => {
      const esik = steps.filter((x) => x <= s).pop() ?? 0;
      const last = out[out.length - 1];
      if (last && last.esik === esik) last.obyektlar.push(i);
      else out.push({ esik, obyektlar: [i] });
    });
    return out;
  };
  let groups = group(fineStages);
  if (groups.length > 7) groups = group(coarseStages);
  return groups.map((g) => ({
    nom: g.esik === 0 ? '0 m' : g.esik === earth ? sizeLanguageTexts(til).yer : `${formatMetricLength(g.esik, til)}+`,
    obyektlar: g.obyektlar,
  }));
}

export interface SizeTrackNames {
  obyekt: string;
  yorliq: string;
  fon: string;
  sarlavha: string;
  chizgich: string;
  ramka: string;
  ramkaRasm: string;
  bosqich: string;
  ovoz: string;
  sfx: string;
}

export interface SizeMontageInput {
  papka: string;
  ish: SizeDoc;
  turish: number;
  fon: SizeStageBackground;
  /** Intro and outro shown on screen, or null without screen texts. */
  matnlar: { intro: string; outro: string } | null;
  ovozlar: VoiceMap;
  /** Library sound id -> length in ms; absent when sound effects are off. */
  sfx?: Readonly<Record<string, number | null>>;
  suv: { joy: string; olcham: number } | null;
  nomlar: SizeTrackNames;
}

export type SizeMontageResult =
  | { ok: true; loyiha: ProjectDoc; sahna: SizeScene; soni: number }
  | { ok: false; sabab: 'kesikYoq' | 'qulf' };

const isSizeClip = (k: Clip) => k.sozlama.ol === 1;
export const sizeSceneId = (objectId: string) => 'S' + String(sizeObjectNumber(objectId) ?? 0).padStart(3, '0');

/** Title, caption, label and frame tracks above the object tracks, the ruler and stage below them. */
function orderTracks(yolaklar: Track[], top: readonly Track[], objects: readonly Track[], fon: Track, chizgich: Track | null): Track[] {
  const moved = new Set([...top, ...objects, fon, ...(chizgich ? [chizgich] : [])].map((y) => y.id));
  const rest = yolaklar.filter((y) => !moved.has(y.id));
  let at = rest.findIndex((y) => y.tur === 'video');
  if (at < 0) at = rest.findIndex((y) => y.tur !== 'matn');
  if (at < 0) at = rest.length;
  const list = [...rest.slice(0, at), ...top, ...objects, ...rest.slice(at)];
  const afterLastVideo = (y: Track) => {
    let i = -1;
    list.forEach((x, k) => {
      if (x.tur === 'video') i = k;
    });
    list.splice(i + 1, 0, y);
  };
  afterLastVideo(fon);
  if (chizgich) afterLastVideo(chizgich);
  return list;
}

export function buildSizeMontage(project: ProjectDoc, o: SizeMontageInput): SizeMontageResult {
  const doc = o.ish;
  const s = doc.sozlama;
  const t = sizeMontageTiming;
  const items = sizeMontageItems(doc);
  if (items.length === 0) return { ok: false, sabab: 'kesikYoq' };
  const locked = new Set(project.yolaklar.filter((y) => y.qulf).map((y) => y.id));
  if (project.kliplar.some((k) => isSizeClip(k) && locked.has(k.yolakId))) return { ok: false, sabab: 'qulf' };

  const soya = s.sahnaUslub === 'soya';
  const holds = sizeHolds(items, { turish: o.turish, matnlar: o.matnlar, ovozlar: o.ovozlar });
  const sahna = buildSizeScene(items, project.nisbat, { turish: holds.turishlar, oxir: holds.oxir }, s.yonalish);
  const keys = sahna.kamera;
  const A = (i: number) => keys[2 * i]?.ms ?? 0;
  const D = (i: number) => keys[2 * i - 1]?.ms ?? 0;
  const end = sahna.davomiylik;
  const P = end - holds.oxir;
  const L = (id: string) => o.ovozlar?.[id]?.uzunlik ?? 0;
  const voices = o.ovozlar !== null && Object.keys(o.ovozlar).length > 0;

  const hisob = new IdCounter(project.keyingiId);
  const ish = { yolaklar: [...project.yolaklar], kliplar: project.kliplar.filter((k) => !isSizeClip(k)) };
  const n = o.nomlar;
  const track = (tur: Track['tur'], nom: string, fixed?: string) => findGeneratedTrack(ish, hisob, tur, nom, fixed);
  const stages = soya && s.bosqichlar ? sizeStageGroups(items.map((it) => it.olcham), s.til) : [];
  const tr = {
    sarlavha: o.matnlar ? track('matn', n.sarlavha) : null,
    bosqich: stages.length > 1 ? track('matn', n.bosqich) : null,
    yorliq: track('matn', n.yorliq),
    fon: track('matn', n.fon),
    chizgich: s.chizgich ? track('matn', n.chizgich) : null,
  };
  const objectTracks: Track[] = [];
  sahna.kliplar.forEach((_, i) => objectTracks.push(track('video', `${n.obyekt} ${i + 1}`, i === 0 ? 'y-video' : undefined)));
  const frames = soya && s.ramka;
  const ramkaRasm = frames ? track('video', n.ramkaRasm) : null;
  const ramka = frames ? track('matn', n.ramka) : null;
  const top = [tr.sarlavha, tr.bosqich, tr.yorliq, ramkaRasm, ramka].filter((y): y is Track => y !== null);
  ish.yolaklar = orderTracks(ish.yolaklar, top, objectTracks, tr.fon, tr.chizgich);

  const yangi: Clip[] = [];
  const add = generatedClipAdder(hisob, yangi, 'ol');
  const picturePath = (id: string, silhouette: boolean) => joinPath(o.papka, `olcham/${sizeSceneId(id).toLowerCase()}${silhouette ? '-soya' : ''}.png`);
  const docObject = new Map(doc.obyektlar.map((x) => [x.id, x]));
  const files: string[] = [];

  // Object pictures with the camera's keyframes and, after the first, the reveal.
  const index = new Map(items.map((it, i) => [it.id, i]));
  sahna.kliplar.forEach((k, n0) => {
    const i = index.get(k.id)!;
    const yol = picturePath(k.id, soya && docObject.get(k.id)?.kesik?.soya === true);
    files.push(yol);
    const sozlama: Record<string, string | number> = { olchamObyekt: k.id };
    const arrival = A(i) - k.bosh;
    if (s.sir && i > 0 && arrival > 0) {
      sozlama.sir = arrival;
      sozlama.sirDav = Math.min(Math.max(500, Math.round(0.75 * (A(i) - D(i)))), arrival);
    }
    const first = k.nuqtalar[0]!;
    add({
      yolakId: objectTracks[n0]!.id, turi: 'rasm', boshlanish: k.bosh, davomiylik: k.oxir - k.bosh, manba: { tur: 'fayl', yol },
      kadr: { joyX: first.joyX, joyY: first.joyY, olcham: first.olcham, burilish: 0 }, nuqtalar: k.nuqtalar, sozlama,
    });
  });

  const dunyo = serializeSizeObjects(sahna.dunyo);
  const kamera = serializeCameraKeys(keys);
  add({ yolakId: tr.fon.id, turi: 'shakl', element: 'olcham-fon', boshlanish: 0, davomiylik: end, sozlama: { dunyo, kamera, olchamFon: o.fon } });
  if (tr.chizgich) add({ yolakId: tr.chizgich.id, turi: 'shakl', element: 'olcham-chizgich', boshlanish: 0, davomiylik: end, sozlama: { kamera, til: s.til } });

  const I = o.matnlar ? Math.min(holds.turishlar[0]!, Math.max(t.introMin, t.introBosh + L('intro') + 600)) : 0;
  const captions: { bosh: number; davomiylik: number; nom: string }[] = [];
  for (const g of stages) {
    const first = g.obyektlar[0]!;
    if (first === 0) continue;
    captions.push({ bosh: D(first), davomiylik: Math.max(t.bosqichMin, A(first) - D(first) + 700), nom: g.nom });
  }

  // Labels, hidden under the title screens and the stage captions.
  const { W, H } = canvasSizeForRatio(project.nisbat);
  // Up whenever something speaks at the bottom: the narration's subtitles or automatic subtitles already placed.
  const tepa = !soya && (voices || ish.kliplar.some((k) => k.turi === 'matn' && k.sozlama.avtoSubtitr === 1));
  const clearance = o.suv ? getWatermarkClearance(o.suv.joy, o.suv.olcham, W, H) : 0;
  const longest = Math.max(0, ...items.map((it) => [...(docObject.get(it.id)?.izoh ?? '')].length));
  const yorliq: Record<string, string | number> = { dunyo, kamera };
  if (soya) yorliq.yorliqUslub = 'soya';
  if (tepa) yorliq.yorliqJoy = 'tepa';
  if (soya || tepa) {
    const spans: [number, number][] = o.matnlar ? [[0, I], [P, end]] : [];
    for (const c of captions) spans.push([c.bosh, c.bosh + c.davomiylik]);
    if (spans.length > 0) yorliq.yashir = JSON.stringify(spans);
  }
  if (frames) {
    const a = getDescriptionAnchor(W, H, longest, clearance);
    yorliq.ramka = JSON.stringify({ chap: Number(a.chap.toFixed(4)), past: Number(a.past.toFixed(4)) });
  }
  add({ yolakId: tr.yorliq.id, turi: 'shakl', element: 'olcham-yorliq', boshlanish: 0, davomiylik: end, sozlama: yorliq });

  // Picture frames with the coloured cut-out zooming in and out.
  if (ramka && ramkaRasm) {
    items.forEach((it, i) => {
      const c = Math.max(A(i) + 150, I);
      const stop = i + 1 < items.length ? D(i + 1) + 250 : P;
      if (stop - c < sizeCompareLayout.min) return;
      const izoh = docObject.get(it.id)?.izoh.trim() ?? '';
      const sozlama: Record<string, string | number> = {};
      if (izoh !== '') sozlama.tavsif = izoh;
      if (clearance > 0) sozlama.ramkaTepa = Number(clearance.toFixed(4));
      add({ yolakId: ramka.id, turi: 'shakl', element: 'olcham-ramka', boshlanish: c, davomiylik: stop - c, sozlama });
      const yol = picturePath(it.id, false);
      const nuqtalar = sizeCompareZoomKeyframes(Math.round(stop - c), { en: it.en, boy: it.boy }, W, H, clearance).map((z) => ({ ...z, burilish: 0 }));
      const first = nuqtalar[0]!;
      add({
        yolakId: ramkaRasm.id, turi: 'rasm', boshlanish: c, davomiylik: stop - c, manba: { tur: 'fayl', yol },
        kadr: { joyX: first.joyX, joyY: first.joyY, olcham: first.olcham, burilish: 0 }, nuqtalar, sozlama: { olchamRamka: it.id },
      });
      if (!files.includes(yol)) files.push(yol);
    });
  }

  // Title and outro screens.
  if (tr.sarlavha && o.matnlar) {
    const intro: Record<string, string | number> = { sarlavha: o.matnlar.intro };
    if (soya) intro.kirish = sizeLanguageTexts(s.til).kirish;
    if (I > 0) add({ yolakId: tr.sarlavha.id, turi: 'shakl', element: 'olcham-sarlavha', boshlanish: 0, davomiylik: I, sozlama: intro });
    add({ yolakId: tr.sarlavha.id, turi: 'shakl', element: 'olcham-sarlavha', boshlanish: P, davomiylik: end - P, sozlama: { sarlavha: o.matnlar.outro } });
  }

  // Narration.
  const media: { yol: string; uzunlik?: number | null }[] = files.map((yol) => ({ yol }));
  if (voices) {
    const ovoz = track('ovoz', n.ovoz, 'y-ovoz');
    const voice = (id: string, at: number) => {
      const v = o.ovozlar![id];
      if (!v) return;
      add({ yolakId: ovoz.id, turi: 'ovoz', boshlanish: Math.max(0, at), davomiylik: v.uzunlik, manba: { tur: 'fayl', yol: v.yol }, manbaUzunlik: v.uzunlik });
      media.push({ yol: v.yol, uzunlik: v.uzunlik });
    };
    voice('intro', t.introBosh);
    items.forEach((it, i) => voice(it.id, i === 0 ? t.introBosh + (L('intro') > 0 ? L('intro') + t.pauza : 0) : A(i) - t.oldin));
    voice('outro', P + t.outroBosh);
  }

  // Travel sounds as the camera leaves for each next object.
  const whoosh = o.sfx?.[t.sfx];
  if (o.sfx && whoosh && whoosh >= 100) {
    const sfx = track('sfx', n.sfx, 'y-sfx');
    for (let i = 1; i < items.length; i++) {
      add({ yolakId: sfx.id, turi: 'ovoz', boshlanish: D(i), davomiylik: whoosh, manba: { tur: 'kutubxona', id: t.sfx }, manbaUzunlik: whoosh, balandlik: t.sfxBalandlik });
    }
  }

  if (tr.bosqich) for (const c of captions) add({ yolakId: tr.bosqich.id, turi: 'shakl', element: 'olcham-bosqich', boshlanish: c.bosh, davomiylik: c.davomiylik, sozlama: { bosqich: c.nom } });

  const boblar: Chapter[] =
    stages.length >= 3
      ? stages.map((g) => {
          const names = g.obyektlar.map((i) => items[i]!.nom);
          const list = names.slice(0, 3).join(', ') + (names.length > 3 ? '…' : '');
          return { boshlanish: g.obyektlar[0] === 0 ? 0 : D(g.obyektlar[0]!), nom: `${g.nom} — ${list}` };
        })
      : items.map((it, i) => ({ boshlanish: i === 0 ? 0 : D(i), nom: it.nom }));

  let loyiha: ProjectDoc = { ...project, yolaklar: ish.yolaklar, kliplar: [...ish.kliplar, ...yangi], keyingiId: hisob.keyingi, boblar };
  loyiha = addMediaFiles(loyiha, media).loyiha;
  if (voices) loyiha = setDucking(loyiha, { yoqiq: true });
  return { ok: true, loyiha, sahna, soni: items.length };
}
