/// <reference types="vite/client" />
// The element catalogue: every text style, motion, shape, transition and colour filter is a small
// module under elementlar/<kind>/<id>.ts, registered by its path. The page and every drawing
// worker import this module and so build the same catalogue from the same modules.
// Element modules, and the compositor helpers they use, take their types from elementTurlari.ts:
// importing this file would make them load in a cycle with the registry that loads them.
import type { RenderLayer } from './reja/turlar';
import type {
  Element,
  ElementKatalogi,
  ElementTuri,
  FiltrElementi,
  HarakatElementi,
  OtishElementi,
  ShaklElementi,
  YozuvElementi,
} from './elementTurlari';
import { setFrameFilters } from './kompozitor/kadrFiltri';
import { makeMotionEvaluator, type MotionEvaluator } from './kompozitor/harakat';
import { readElementParam } from './kompozitor/parametr';

export type {
  ElementTuri,
  ElementParametri,
  ElementTanlovi,
  MatnQolipi,
  Quti,
  ElementGirdisi,
  HarakatDelta,
  OtishHolati,
  YozuvElementi,
  ShaklElementi,
  HarakatElementi,
  OtishElementi,
  FiltrElementi,
  Element,
  ElementKatalogi,
} from './elementTurlari';

export const elementTurlari: readonly ElementTuri[] = ['yozuv', 'harakat', 'shakl', 'otish', 'filtr'];

const aiPattern = /^[a-z][a-z_]*$/;

function drawingRule(tur: string, r: Record<string, unknown>): unknown {
  switch (tur) {
    case 'harakat': return r.hisob;
    case 'otish': return r.chiz;
    case 'filtr': return r.css;
    case 'shakl':
    case 'yozuv': return typeof r.quti === 'function' ? r.chiz : undefined;
    default: return undefined;
  }
}

function filterFieldsValid(r: Record<string, unknown>): boolean {
  if (typeof r.ai !== 'string' || !aiPattern.test(r.ai) || !Array.isArray(r.sozlamalar)) return false;
  return r.sozlamalar.every((p) => typeof p === 'object' && p !== null && typeof p.ai === 'string' && aiPattern.test(p.ai));
}

/**
 * Checks the registered modules (in path order) and indexes the valid records by kind and id. A
 * bad module is left out with a message; the rest stay usable.
 */
export function buildElementCatalogue(modullar: Record<string, unknown>): ElementKatalogi {
  const jadval = { yozuv: new Map(), harakat: new Map(), shakl: new Map(), otish: new Map(), filtr: new Map() } as {
    [K in ElementTuri]: Map<string, Element>;
  };
  const filtrAi = new Set<string>();
  const xatolar: string[] = [];
  for (const yol of Object.keys(modullar).sort()) {
    const modul = modullar[yol];
    const qism = yol.split('/');
    const papka = qism[qism.length - 2] ?? '';
    const qayd = typeof modul === 'object' && modul !== null && 'default' in modul ? (modul as { default: unknown }).default : undefined;
    const r = (typeof qayd === 'object' && qayd !== null ? qayd : null) as Record<string, unknown> | null;
    const tur = r && typeof r.tur === 'string' ? r.tur : papka;
    const asosiy =
      r !== null &&
      typeof r.id === 'string' && r.id !== '' &&
      typeof r.nom === 'string' &&
      typeof drawingRule(tur, r) === 'function' &&
      (tur !== 'filtr' || filterFieldsValid(r)) &&
      (tur !== 'shakl' || Array.isArray(r.sozlamalar));
    if (!asosiy) {
      xatolar.push(`${yol}: id, nom yoki chizish qoidasi yo'q`);
      continue;
    }
    if (!(elementTurlari as readonly string[]).includes(r.tur as string) || r.tur !== papka) {
      xatolar.push(`${yol}: tur papka nomiga mos emas`);
      continue;
    }
    const element = r as unknown as Element;
    const turdagi = jadval[element.tur];
    if (turdagi.has(element.id) || (element.tur === 'filtr' && filtrAi.has(element.ai))) {
      xatolar.push(`${yol}: ${element.id} takrorlangan`);
      continue;
    }
    turdagi.set(element.id, element);
    if (element.tur === 'filtr') filtrAi.add(element.ai);
  }
  return {
    yozuv: jadval.yozuv as Map<string, YozuvElementi>,
    harakat: jadval.harakat as Map<string, HarakatElementi>,
    shakl: jadval.shakl as Map<string, ShaklElementi>,
    otish: jadval.otish as Map<string, OtishElementi>,
    filtr: jadval.filtr as Map<string, FiltrElementi>,
    xatolar,
  };
}

// ---- Lookups ----

/** The clip's `element` as a text style, else "oddiy", else none. */
export function textStyleOf(katalog: ElementKatalogi, klip: Pick<RenderLayer, 'element'>): YozuvElementi | undefined {
  return (klip.element !== null ? katalog.yozuv.get(klip.element) : undefined) ?? katalog.yozuv.get('oddiy');
}

function sorted<T extends { tartib: number }>(map: ReadonlyMap<string, T>): T[] {
  return [...map.values()].sort((a, b) => a.tartib - b.tartib);
}

export const listTextStyles = (k: ElementKatalogi): YozuvElementi[] => sorted(k.yozuv);
export const listTransitions = (k: ElementKatalogi): OtishElementi[] => sorted(k.otish);
export const listShapes = (k: ElementKatalogi): ShaklElementi[] => sorted(k.shakl);
export const listFilters = (k: ElementKatalogi): FiltrElementi[] => sorted(k.filtr);
export const listMotions = (k: ElementKatalogi): HarakatElementi[] => sorted(k.harakat);

/** The motions of the gentle category (a motion without a category counts as gentle). */
export function gentleMotions(k: ElementKatalogi): HarakatElementi[] {
  return listMotions(k).filter((m) => (m.toifa ?? 'sokin') === 'sokin');
}

/** The filter named by the clip's `sozlama.filtr`, when there is one. */
export function filterOfClip(katalog: ElementKatalogi, klip: Pick<RenderLayer, 'sozlama'>): FiltrElementi | undefined {
  const id = klip.sozlama.filtr;
  return typeof id === 'string' ? katalog.filtr.get(id) : undefined;
}

export { readElementParam };
export { isBoxTooLarge, placeArrowMark, placeCircleMark, projectBoxToFrame } from './kompozitor/belgilar';

export { makeMotionEvaluator, type MotionEvaluator };

// ---- The catalogue of this page or worker ----

const modullar = import.meta.glob(['./elementlar/*/*.ts', '!./elementlar/**/*.test.ts'], { eager: true });

/** The catalogue built from every element module of this build. */
export const elementCatalogue: ElementKatalogi = buildElementCatalogue(modullar);
if (elementCatalogue.xatolar.length > 0) console.error('Katalog xatolari:', elementCatalogue.xatolar);
setFrameFilters(elementCatalogue.filtr);

function soundsOf(map: ReadonlyMap<string, { ovozlar?: string[] }>): Record<string, string[]> {
  return Object.fromEntries([...map].map(([id, e]) => [id, e.ovozlar ?? []]));
}

/** What other parts of the page take from the catalogue without holding it. */
export const catalogueRuntime: {
  hisob: MotionEvaluator;
  ovozlar: { otish: Record<string, string[]>; shakl: Record<string, string[]> };
} = {
  hisob: makeMotionEvaluator(elementCatalogue),
  ovozlar: { otish: soundsOf(elementCatalogue.otish), shakl: soundsOf(elementCatalogue.shakl) },
};
