// Results that lay a file into a project's timeline (a generated piece of music, a drawn scene picture)
// and finished while no editor held the project for them: kept by project folder in the page's local
// storage (shared by the program's pages that share it; page memory without it) and laid, in the order
// they came, by an editor of that project once it holds, which then says what it laid. A result is
// said as laid only when its edit was applied; until then the line names the file that waits.
import { useEffect, useRef } from 'react';
import { uiText } from '../../matnlar';
import { getBaseName } from '../../project/nomlar';
import { setSceneImageVariant } from '../../rasmlar/rasmNavbati';
import { placeGeneratedMusic } from '../musiqa/musiqa';
import { musicMoods, type Mood } from '../musiqa/sintez';
import type { Edit } from '../useEditorState';

export type MusicPlacement = Parameters<typeof placeGeneratedMusic>[1];

/** What waits to be laid: a piece of music in place of the earlier one, or a scene's new picture. */
export type Placement = { tur: 'musiqa'; o: MusicPlacement } | { tur: 'sahna'; sahna: string; nom: string };

/** The editor's edit entry: whether it applied the edit (an editor that does not hold applies nothing). */
export type GatedEdit = (f: Edit) => boolean;

/** A line of the editor: a report, or a warning that stays. */
export interface Said {
  matn: string;
  ogoh: boolean;
}

/** The file a placement lays, as the line names it. */
export function placementFile(p: Placement): string {
  return p.tur === 'musiqa' ? getBaseName(p.o.yol) : p.nom;
}

/** Lays a placement through `tahrir` as one edit: what the line says then, or null when nothing was laid. */
export function layPlacement(p: Placement, tahrir: GatedEdit): Said | null {
  if (p.tur === 'sahna') {
    return tahrir((l) => setSceneImageVariant(l, p.sahna, p.nom)) ? { matn: uiText('rasmAi.tayyor', { sahna: p.sahna, nom: p.nom }), ogoh: false } : null;
  }
  let xato: 'qulf' | null = null;
  const laid = tahrir((l) => {
    const r = placeGeneratedMusic(l, p.o);
    xato = r.xato;
    return r.loyiha;
  });
  if (!laid) return null;
  return xato === 'qulf' ? { matn: uiText('musiqa.qulf'), ogoh: true } : { matn: uiText('musiqa.qoshildi', { nom: placementFile(p) }), ogoh: false };
}

/** The storage key of a project's waiting placements. */
export const pendingPrefix = 'lumivar.joylash.';

const memory = new Map<string, Placement[]>();
const listeners = new Set<(papka: string) => void>();

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

const isObject = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

/** A stored entry as a placement, or null when it is not one (a broken or foreign value). */
function readPlacement(x: unknown): Placement | null {
  if (!isObject(x)) return null;
  if (x.tur === 'sahna') return typeof x.sahna === 'string' && typeof x.nom === 'string' ? { tur: 'sahna', sahna: x.sahna, nom: x.nom } : null;
  if (x.tur !== 'musiqa' || !isObject(x.o)) return null;
  const { yol, uzunlik, balandlik, kayfiyat, variant, yolakNomi } = x.o;
  if (typeof yol !== 'string' || typeof yolakNomi !== 'string' || typeof kayfiyat !== 'string' || !musicMoods.includes(kayfiyat as Mood)) return null;
  if (![uzunlik, balandlik, variant].every((n) => typeof n === 'number' && Number.isFinite(n))) return null;
  return { tur: 'musiqa', o: { yol, uzunlik: uzunlik as number, balandlik: balandlik as number, kayfiyat: kayfiyat as Mood, variant: variant as number, yolakNomi } };
}

/** The placements waiting for the project of `papka`, oldest first. */
export function pendingPlacements(papka: string): Placement[] {
  const s = storage();
  if (s === null) return memory.get(papka) ?? [];
  try {
    const v: unknown = JSON.parse(s.getItem(pendingPrefix + papka) ?? '[]');
    return Array.isArray(v) ? v.map(readPlacement).filter((p): p is Placement => p !== null) : [];
  } catch {
    return [];
  }
}

function setPending(papka: string, royxat: Placement[]): void {
  const s = storage();
  try {
    if (s !== null) {
      if (royxat.length === 0) s.removeItem(pendingPrefix + papka);
      else s.setItem(pendingPrefix + papka, JSON.stringify(royxat));
      return;
    }
  } catch {
    // A full or refused storage keeps it in the page.
  }
  if (royxat.length === 0) memory.delete(papka);
  else memory.set(papka, royxat);
}

/** Two placements of which the later replaces the earlier: music, or the same scene's picture. */
const replaces = (a: Placement, b: Placement) => a.tur === b.tur && (a.tur === 'musiqa' || (b.tur === 'sahna' && a.sahna === b.sahna));

/** Keeps a placement for the project's editor: it replaces a waiting one it would replace on the timeline. */
export function keepPlacement(papka: string, p: Placement): void {
  setPending(papka, [...pendingPlacements(papka).filter((q) => !replaces(q, p)), p]);
  for (const l of [...listeners]) l(papka);
}

/**
 * Lays the placements waiting for `papka`, oldest first, until one is not laid (the editor stopped
 * holding); those laid leave the store and are said.
 */
export function layPending(papka: string, tahrir: GatedEdit, say: (s: Said) => void): void {
  const royxat = pendingPlacements(papka);
  const said: Said[] = [];
  let i = 0;
  for (; i < royxat.length; i++) {
    const s = layPlacement(royxat[i], tahrir);
    if (s === null) break;
    said.push(s);
  }
  if (i === 0) return;
  setPending(papka, royxat.slice(i));
  for (const s of said) say(s);
}

/** Lays a finished result now when the editor holds, else keeps it for the project's editor and says that it waits. */
export function layOrKeep(papka: string, p: Placement, tahrir: GatedEdit, say: (s: Said) => void): void {
  const s = layPlacement(p, tahrir);
  if (s !== null) return say(s);
  keepPlacement(papka, p);
  say({ matn: uiText('montaj.joylashKutadi', { nom: placementFile(p) }), ogoh: true });
}

/**
 * The editor of `papka` lays what waits for its project whenever it holds: when it comes to hold,
 * and whenever a result is kept (in this page or another page sharing the storage) while it holds.
 * `ketdi` hears each file that stopped waiting while it did not hold (another editor laid it).
 */
export function usePendingPlacements(papka: string, tahrir: GatedEdit, tutadi: boolean, say: (s: Said) => void, ketdi?: (nom: string) => void): void {
  const aytish = useRef({ say, ketdi });
  aytish.current = { say, ketdi };
  useEffect(() => {
    let kutadi = new Set(pendingPlacements(papka).map(placementFile));
    const take = (p: string) => {
      if (p !== papka) return;
      if (tutadi) layPending(papka, tahrir, (s) => aytish.current.say(s));
      const endi = new Set(pendingPlacements(papka).map(placementFile));
      if (!tutadi) for (const nom of kutadi) if (!endi.has(nom)) aytish.current.ketdi?.(nom);
      kutadi = endi;
    };
    const saqlandi = (e: StorageEvent) => {
      if (e.key === pendingPrefix + papka) take(papka);
    };
    take(papka);
    listeners.add(take);
    window.addEventListener('storage', saqlandi);
    return () => {
      listeners.delete(take);
      window.removeEventListener('storage', saqlandi);
    };
  }, [papka, tahrir, tutadi]);
}
