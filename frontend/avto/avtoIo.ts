// The automatic mode's reads and outside work: the screen's documents, the project folder's
// listings, the assembly's and smart montage's commands, and the AI service it may use.
import { isAiServiceReady, pickAiService } from '../ai/sozlamaModeli';
import {
  invokeAiSozlamaOqi,
  invokeAiYoz,
  invokeAqlliOqi,
  invokeKalitHolati,
  invokeMediaRuxsat,
  invokePapkaHolati,
  invokeSsenariyOqi,
} from '../kopruk/buyruqlar';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { allTemplates, findTemplate, readChannels, readCharacters, readTemplates, type ChannelProfile, type RecurringCharacter, type VideoTemplate } from '../kutubxona';
import { groupSceneFiles, joinPath, type Clip, type ProjectDoc } from '../project';
import { resolveClipMedia } from '../project/manbalar';
import type { SmartIo } from '../montaj/aqlli/ish';
import { smartMarksFile } from '../montaj/aqlli/natija';
import { changeWorkJson, changeWorkText, type WorkJson } from '../kopruk/ishHujjati';
import { scenePicture } from '../montaj/aqlli/tashqi';
import { measureClipSources, type AssemblyIo } from '../montaj/yigish/yigish';
import { runWordTiming } from '../ovoz/sozVaqti';
import { probeMediaDurationBounded } from '../ui/mediaPrevyu';
import { newScriptWork, readScriptWork, type ScriptWork } from '../ssenariy';
import { avtoDocName, readAvtoDoc, serializeAvtoDoc, type AvtoDoc } from './hujjat';
import { cutChars } from '../project/qiymat';

/** What the screen reads once: its document, the script work, the channel, template, characters, keys and AI settings. */
export interface Loaded {
  hujjat: AvtoDoc;
  yangiroq: boolean;
  ish: ScriptWork;
  ishYangiroq: boolean;
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  personajlar: RecurringCharacter[];
  kalitlar: KeyPresence | null;
  sozlama: AiSettings | null;
}

const avtoJson: WorkJson<AvtoDoc> = {
  oqi: (matn) => {
    const { hujjat, yangiroq } = readAvtoDoc(matn);
    return yangiroq ? null : hujjat;
  },
  yoz: serializeAvtoDoc,
};

/** Lays a change onto `avto.json` as stored (never onto a newer program's); answers it as stored then, null when left alone. */
export function changeAvtoDoc(papka: string, ozgarish: (now: AvtoDoc) => AvtoDoc): Promise<AvtoDoc | null> {
  return changeWorkJson(papka, avtoDocName, avtoJson, ozgarish);
}

const optional = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);

export async function load(papka: string, loyiha: ProjectDoc): Promise<Loaded> {
  const [avto, ishQiymat, kanallar, shablonlar, personajlar, kalitlar, sozlama] = await Promise.all([
    invokeAqlliOqi(papka, avtoDocName),
    optional(invokeSsenariyOqi(papka)),
    optional(readChannels()),
    optional(readTemplates()),
    optional(readCharacters()),
    optional(invokeKalitHolati()),
    optional(invokeAiSozlamaOqi()),
  ]);
  const { hujjat, yangiroq } = readAvtoDoc(avto);
  const kanal = (kanallar?.kanallar ?? []).find((k) => k.id === loyiha.kanalId) ?? null;
  const hammasi = allTemplates(shablonlar?.shablonlar ?? []);
  const oqilgan = readScriptWork(ishQiymat);
  const shablonId = oqilgan.ish?.sozlama.shablon || kanal?.shablon || '';
  const shablon = shablonId ? findTemplate(shablonId, hammasi) : null;
  const xizmat = kalitlar && sozlama ? pickAiService(kalitlar, sozlama) : null;
  const ish =
    oqilgan.ish ??
    newScriptWork({
      shablon,
      til: kanal?.til,
      xizmat,
      ...(kanal ? { madaniyat: kanal.madaniyat } : {}),
    });
  if (oqilgan.ish === null && ish.mavzu === '') ish.mavzu = cutChars(loyiha.nom, 1000);
  return { hujjat, yangiroq, ish, ishYangiroq: oqilgan.yangiroq, kanal, shablon, personajlar: personajlar?.personajlar ?? [], kalitlar, sozlama };
}

/** The listings of the project folder and its source package folder (null where unreadable). */
export async function folderListings(papka: string, loyiha: ProjectDoc) {
  const [oz, paket] = await Promise.all([
    invokePapkaHolati(papka).catch(() => null),
    loyiha.manba === null ? Promise.resolve(null) : invokePapkaHolati(loyiha.manba.papka).catch(() => null),
  ]);
  return {
    oz,
    royxat: oz === null ? null : { papka, rasm: oz.rasm, video: oz.video },
    paketRoyxati: paket === null || loyiha.manba === null ? null : { papka: loyiha.manba.papka, rasm: paket.rasm, video: paket.video },
  };
}

/** A clip's file on disk through the folder listings. */
export function clipPaths(l: Awaited<ReturnType<typeof folderListings>>) {
  return (k: Clip) => resolveClipMedia(k, l.royxat, l.paketRoyxati)?.yol ?? null;
}

/** The source lengths of the timeline's videos. */
export async function clipSourceLengths(papka: string, l: ProjectDoc): Promise<Map<string, number>> {
  const { royxat, paketRoyxati } = await folderListings(papka, l);
  return measureClipSources(l, async (k: Clip) => {
    const m = resolveClipMedia(k, royxat, paketRoyxati);
    return m === null || m.turi !== 'video' ? null : probeMediaDurationBounded(m.yol, 'video');
  });
}

/** The assembly's outside work in the project folder and its source package folder. */
export function assemblyIo(papka: string, whisper: boolean, signal: AbortSignal, til: string): AssemblyIo {
  return {
    ruxsat: invokeMediaRuxsat,
    uzunlik: (yol) => probeMediaDurationBounded(yol, 'ovoz'),
    sozVaqti: async ({ yollar, skript, holat }) => {
      const kanallarKop: string[] = [];
      const h = await runWordTiming({ papka, yollar, skript, til, whisper, bekor: signal, holat: (x) => holat(x.matn, x.ulush), chetda: (nom) => kanallarKop.push(nom) });
      return { natija: h.natija, tahlil: h.tahlil, kanallarKop };
    },
    klipUzunliklari: (l) => clipSourceLengths(papka, l),
  };
}

/** The smart montage's documents, service calls and scene pictures in the project folder. */
export function smartIo(papka: string, loyiha: () => ProjectDoc): SmartIo {
  return {
    oqi: () => invokeAqlliOqi(papka, smartMarksFile),
    ozgartir: (f) => changeWorkText(papka, smartMarksFile, f),
    ai: (sorov, kutish) => invokeAiYoz(papka, sorov, kutish),
    rasm: async (sahna, xizmat, model) => {
      const l = loyiha();
      const royxat = await folderListings(papka, l);
      const klipYoli = clipPaths(royxat);
      // The page reads the scene's files only once it is given them.
      const yollar = l.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' && k.manba.sahnaId === sahna ? [klipYoli(k)] : [])).filter((y) => y !== null);
      const nomlar = (tur: 'rasm' | 'video') => (royxat.oz?.[tur] ?? []).filter((n) => groupSceneFiles([n]).sahnalar[sahna] !== undefined).map((n) => joinPath(joinPath(papka, tur), n));
      await invokeMediaRuxsat([...yollar, ...nomlar('rasm'), ...nomlar('video')]).catch(() => []);
      return scenePicture({ loyiha: l, papka, klipYoli, rasmlar: royxat.oz?.rasm ?? [], videolar: royxat.oz?.video ?? [] }, sahna, xizmat, model);
    },
  };
}

/** The work's own service when usable, else the default one; null without a usable service. */
export function usableService(l: Loaded, ish: ScriptWork): 'gemini' | 'chatgpt' | 'claude' | 'boshqa' | null {
  if (l.kalitlar === null || l.sozlama === null) return null;
  const own = ish.sozlama.xizmat;
  if (own !== 'qolda' && isAiServiceReady(own, l.kalitlar[own], l.sozlama)) return own;
  return pickAiService(l.kalitlar, l.sozlama);
}
