// What an inspector panel module gives and what its panel receives, and the registry that checks
// the modules of the `uskunalar` folder.
import type { ComponentType } from 'react';
import type { Clip, FolderListing, ProjectDoc } from '../project/turlar';
import type { Amal } from './holat/jurnal';

export type Edit = (loyiha: ProjectDoc) => ProjectDoc;

export interface PanelProps {
  klip: Clip;
  loyiha: ProjectDoc;
  /** The playhead as of the last stop or seek: for display only, it stays put while playing. */
  pleyhed: number;
  /** The playhead now (the clock during playback): every action that names a time reads it. */
  pleyhedOl: () => number;
  setPleyhed: (ms: number) => void;
  /** An edit as one undo step; `nomi` names the timeline operation it is. */
  tahrir: (f: Edit, nomi?: Amal) => void;
  /** A temporary project while a slider is dragged (null drops it). */
  jonli: (f: Edit | null) => void;
  klipNomi: (klip: Clip) => string;
  /** The project folder's scene files, once read. */
  royxat: FolderListing | null;
  /** The file a clip plays, when known. */
  faylYoli: (klip: Clip) => string | null;
  /** Draws a scene's picture with the AI image service (absent outside the desktop window). */
  sahnaChiz?: ((sahna: string) => Promise<void>) | null;
}

export interface InspectorPanel {
  id: string;
  nom: string;
  tartib: number;
  kerakmi: (klip: Clip) => boolean;
  Panel: ComponentType<PanelProps>;
}

/** The panels of the modules, by order (missing = 99), with the problems of the ones refused. */
export function registerPanels(modullar: Record<string, unknown>): { panellar: InspectorPanel[]; xatolar: string[] } {
  const panellar: InspectorPanel[] = [];
  const xatolar: string[] = [];
  for (const [yol, modul] of Object.entries(modullar)) {
    const fayl = yol.split('/').pop() ?? yol;
    const m = (modul as { default?: unknown })?.default ?? modul;
    const u = m as Partial<InspectorPanel>;
    if (typeof u !== 'object' || u === null || typeof u.id !== 'string' || typeof u.nom !== 'string' || typeof u.kerakmi !== 'function' || !u.Panel) {
      xatolar.push(`${fayl}: uskuna emas`);
      continue;
    }
    if (panellar.some((p) => p.id === u.id)) {
      xatolar.push(`${fayl}: ${u.id} takrorlangan`);
      continue;
    }
    panellar.push({ id: u.id, nom: u.nom, tartib: typeof u.tartib === 'number' ? u.tartib : 99, kerakmi: u.kerakmi, Panel: u.Panel });
  }
  panellar.sort((a, b) => a.tartib - b.tartib);
  return { panellar, xatolar };
}
