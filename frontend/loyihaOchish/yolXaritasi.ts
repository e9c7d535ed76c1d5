// How the road of an open project is shown and polled: each step's caption and the screen its action
// opens, the road status kept fresh while the page is visible, and the images step's ways of getting
// scene pictures with the chosen one stored in `aqlli/rasm-ekran.json`.
import { createContext, useContext, useEffect, useRef, useState } from 'react';
import { getBaseName, getFreeFileName, groupSceneFiles, parsePromptQueue, type EditorWindow, type ProjectDoc, type ProjectStatus, type RoadStep, type StepState } from '../project';
import { uiText } from '../matnlar';
import { parseJsonRecord } from '../project/qiymat';
import { invokeAiSozlamaOqi, invokeKalitHolati } from '../kopruk/buyruqlar';
import { changeWorkText } from '../kopruk/ishHujjati';
import { pickAiService } from '../ai/sozlamaModeli';
import { loadProjectStatus, programStatusBackend, type StatusBackend } from './holat';

/** What a road step opens. */
export type RoadStepAction = { tur: 'ssenariy' } | { tur: 'rasmlar' } | { tur: 'montaj'; oyna: EditorWindow };

export const roadStepActions: Readonly<Record<RoadStep, RoadStepAction>> = {
  ssenariy: { tur: 'ssenariy' },
  rasmlar: { tur: 'rasmlar' },
  ovoz: { tur: 'montaj', oyna: 'diktor' },
  yigish: { tur: 'montaj', oyna: 'yigish' },
  bezash: { tur: 'montaj', oyna: 'aqlli' },
  eksport: { tur: 'montaj', oyna: 'eksport' },
  youtube: { tur: 'montaj', oyna: 'seo' },
};

export function roadStepCaption(s: StepState): string {
  if (s.otkazildi) return uiText('yx.h.otkazildi');
  if (s.qadam === 'rasmlar' && (s.jami ?? 0) > 0) return uiText('yx.rasmSoni', { bor: s.bor ?? 0, jami: s.jami ?? 0 });
  if (s.qadam === 'ssenariy' && s.holat === 'tayyor' && s.jami !== undefined) return uiText('yx.sahnaSoni', { son: s.jami });
  if (s.qadam === 'bezash' && s.holat !== 'kutmoqda' && s.qismlar) {
    const q = s.qismlar;
    const belgi = (bor: boolean) => (bor ? '✓' : '—');
    return [`${uiText('yx.b.musiqa')} ${belgi(q.musiqa)}`, `${uiText('yx.b.subtitr')} ${belgi(q.subtitr)}`, `${uiText('yx.b.aqlli')} ${belgi(q.aqlli)}`].join(' · ');
  }
  if (s.qadam === 'eksport' && s.fayl !== undefined) return s.fayl;
  return uiText(`yx.h.${s.holat}`);
}

/** True when an AI text service is usable (a stored key, or the other service's address and model). */
export function useAiAvailable(): boolean {
  const [bor, setBor] = useState(false);
  useEffect(() => {
    let tirik = true;
    void Promise.all([invokeKalitHolati(), invokeAiSozlamaOqi()]).then(
      ([kalitlar, sozlama]) => tirik && setBor(pickAiService(kalitlar, sozlama) !== null),
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, []);
  return bor;
}

/** Whether the road status is polled here; a surrounding screen that reads it itself says no. */
export const StatusPollingContext = createContext(true);

export const statusPollMs = 8000;

/** The status of a project before anything is read: nothing made, no run. */
export const emptyStatus = (loyiha: ProjectDoc): ProjectStatus => ({
  loyiha,
  media: { rasmBor: 0, rasmKerak: 0, klipBor: 0, klipKerak: 0, variantli: 0 },
  ish: null,
  avto: null,
  eksport: [],
  seoBor: false,
  aqlliQollandi: false,
  otkazilgan: [],
});

/**
 * The road status of a project: read at once, every 8 s while the page is visible and on every window
 * focus. A failed read keeps the last status (or starts from an empty one).
 */
export function useProjectStatus(papka: string, loyiha: ProjectDoc, yangilash: unknown = 0, b: StatusBackend = programStatusBackend): ProjectStatus | null {
  const [holat, setHolat] = useState<ProjectStatus | null>(null);
  const yoqilgan = useContext(StatusPollingContext);
  const songgi = useRef<ProjectStatus | null>(null);
  useEffect(() => {
    if (!yoqilgan) return;
    let tirik = true;
    let navbat = 0;
    const oqi = () => {
      const mening = ++navbat;
      loadProjectStatus(papka, loyiha, b).then(
        (h) => {
          if (!tirik || mening !== navbat) return;
          songgi.current = h;
          setHolat(h);
        },
        () => {
          if (!tirik || mening !== navbat) return;
          setHolat(songgi.current ?? emptyStatus(loyiha));
        },
      );
    };
    oqi();
    const taymer = setInterval(() => {
      if (document.visibilityState === 'visible') oqi();
    }, statusPollMs);
    window.addEventListener('focus', oqi);
    return () => {
      tirik = false;
      clearInterval(taymer);
      window.removeEventListener('focus', oqi);
    };
  }, [papka, loyiha, yangilash, yoqilgan, b]);
  return holat;
}

// ---------------------------------------------------------------------------------------------
// The images step

export const imageMethodIds = ['flow', 'gemini', 'oz'] as const;
export type ImageMethodId = (typeof imageMethodIds)[number];
export type ImageMethodState = 'tayyor' | 'promptKerak' | 'kalitKerak';

export interface ImageMethods {
  holatlar: Record<ImageMethodId, ImageMethodState>;
  tavsiya: ImageMethodId;
  samarali: ImageMethodId;
}

export function imageMethods(o: { promptlarBor: boolean; geminiRasm: boolean; tanlangan: ImageMethodId | null }): ImageMethods {
  const holatlar: Record<ImageMethodId, ImageMethodState> = {
    flow: o.promptlarBor ? 'tayyor' : 'promptKerak',
    gemini: !o.promptlarBor ? 'promptKerak' : o.geminiRasm ? 'tayyor' : 'kalitKerak',
    oz: 'tayyor',
  };
  const tavsiya: ImageMethodId = o.promptlarBor ? 'flow' : 'oz';
  const samarali: ImageMethodId =
    o.tanlangan !== null && holatlar[o.tanlangan] === 'tayyor' ? o.tanlangan : holatlar[tavsiya] === 'tayyor' ? tavsiya : 'oz';
  return { holatlar, tavsiya, samarali };
}

export const imageScreenDocName = 'rasm-ekran.json';

/** The stored choice; anything unreadable is no choice. */
export function parseImageScreenDoc(matn: string | null): ImageMethodId | null {
  const yol = parseJsonRecord(matn)?.yol;
  return imageMethodIds.find((m) => m === yol) ?? null;
}

export function serializeImageScreenDoc(yol: ImageMethodId): string {
  return JSON.stringify({ versiya: 1, yol });
}

/** The stored text with the chosen method laid onto it: its other fields stay; the same text when it holds the method already. */
export function withImageMethod(matn: string | null, yol: ImageMethodId): string {
  const r = parseJsonRecord(matn);
  if (r === null) return serializeImageScreenDoc(yol);
  return r.yol === yol && matn !== null ? matn : JSON.stringify({ ...r, versiya: r.versiya ?? 1, yol });
}

/** Records the images step's chosen method, laid onto its stored document as it is. */
export async function chooseImageMethod(papka: string, usul: ImageMethodId): Promise<void> {
  await changeWorkText(papka, imageScreenDocName, (now) => withImageMethod(now, usul));
}

/** At most ten scene ids, then "+n" for the rest. */
export function shortIdList(idlar: readonly string[], max = 10): string {
  const boshi = idlar.slice(0, max).join(', ');
  return idlar.length > max ? `${boshi} +${idlar.length - max}` : boshi;
}

/** Scenes of the project that the prompt queue has no prompt for; all of them without a queue. */
export function scenesWithoutPrompts(sahnalar: readonly string[], promptlar: string | null): string[] {
  if (promptlar === null) return [...sahnalar];
  const bor = new Set(parsePromptQueue(promptlar).sorovlar.filter((s) => s.tur === 'sahna' && s.sorov.trim() !== '').map((s) => s.id.toUpperCase()));
  return sahnalar.filter((id) => !bor.has(id.toUpperCase()));
}

const ownImage = new Set(['png', 'jpg', 'jpeg', 'webp']);
const ownVideo = new Set(['mp4', 'webm', 'mov']);

export interface OwnFileTarget {
  manba: string;
  ichki: 'rasm' | 'video';
  nom: string;
}

/**
 * Where the user's own pictures and clips go: a file whose name holds a scene code goes to that scene,
 * the others in order to the scenes that have no picture yet, and then around all scenes again.
 * Files that are neither pictures nor clips are counted and left out.
 */
export function assignOwnFiles(
  yollar: readonly string[],
  sahnalar: readonly string[],
  mavjud: { rasm: readonly string[]; video: readonly string[] },
): { joylar: OwnFileTarget[]; otkazildi: number } {
  const band = { rasm: [...mavjud.rasm], video: [...mavjud.video] };
  const ids = new Map(sahnalar.map((id) => [id.toUpperCase(), id]));
  const bosh = new Set(sahnalar.filter((id) => !hasSceneFile(id, mavjud)));
  const joylar: OwnFileTarget[] = [];
  const navbatdagi: { yol: string; ext: string; ichki: 'rasm' | 'video' }[] = [];
  let otkazildi = 0;
  for (const yol of yollar) {
    const nom = getBaseName(yol);
    const ext = nom.includes('.') ? nom.slice(nom.lastIndexOf('.') + 1).toLowerCase() : '';
    const ichki = ownImage.has(ext) ? 'rasm' : ownVideo.has(ext) ? 'video' : null;
    if (ichki === null) {
      otkazildi++;
      continue;
    }
    const kod = /(?:^|[^a-z0-9])(s\d{3,4})(?![0-9])/i.exec(nom)?.[1]?.toUpperCase();
    const sahna = kod === undefined ? undefined : ids.get(kod);
    if (sahna === undefined) {
      navbatdagi.push({ yol, ext, ichki });
      continue;
    }
    joylar.push(place(yol, sahna, ext, ichki));
    bosh.delete(sahna);
  }
  const tartib = [...bosh];
  let i = 0;
  for (const f of navbatdagi) {
    if (sahnalar.length === 0) break;
    const sahna = i < tartib.length ? tartib[i]! : sahnalar[(i - tartib.length) % sahnalar.length]!;
    i++;
    joylar.push(place(f.yol, sahna, f.ext, f.ichki));
  }
  return { joylar, otkazildi };

  function place(manba: string, sahna: string, ext: string, ichki: 'rasm' | 'video'): OwnFileTarget {
    const nom = getFreeFileName(sahna, ext, band[ichki]);
    band[ichki].push(nom);
    return { manba, ichki, nom };
  }
}

function hasSceneFile(id: string, mavjud: { rasm: readonly string[]; video: readonly string[] }): boolean {
  const f = groupSceneFiles([...mavjud.rasm, ...mavjud.video]).sahnalar[id];
  return f !== undefined && (f.rasm.length > 0 || f.video.length > 0);
}
