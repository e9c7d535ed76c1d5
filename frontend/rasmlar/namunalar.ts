// Character samples of the assistant window: the reference pictures the site must draw before any
// scene (each cast character with a reference name and a reference-sheet prompt, then the queue's
// other reference names), and the steps of the batch screen that follow from them.
import {
  allTemplates,
  builtinCharacters,
  characterSheetPrompt,
  cleanReferenceName,
  fallbackTemplateId,
  findCharacter,
  findTemplate,
  type RecurringCharacter,
  type StoryCastEntry,
  type VideoTemplate,
} from '../kutubxona';
import type { AssistantState, QueueItem } from './yordamchi';

export interface CharacterSample {
  /** The reference name the site's picture is saved under. */
  nom: string;
  /** Cast role (MAIN, A, B); null for a name only the queue knows. */
  rol: string | null;
  /** The story person's name. */
  ism: string;
  /** The reference-sheet prompt; null when there is no look to draw from. */
  prompt: string | null;
}

export interface SampleSources {
  /** The script work's cast and template id; null without a script work. */
  ish: { qahramonlar: readonly StoryCastEntry[]; shablon: string } | null;
  personajlar: readonly RecurringCharacter[];
  shablonlar: readonly VideoTemplate[];
  /** Aspect of the queue file ("9:16" for vertical projects). */
  nisbat: string;
}

const sameName = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The script's template: its own id, else the fallback genre; null when neither exists. */
function scriptTemplate(id: string, user: readonly VideoTemplate[]): VideoTemplate | null {
  const all = allTemplates(user);
  return findTemplate(id || fallbackTemplateId, all) ?? (id ? null : (all[0] ?? null));
}

/** Cast characters with a reference name first (in cast order), then the queue's other reference names. */
export function characterSamples(items: readonly QueueItem[], m: SampleSources): CharacterSample[] {
  const samples: CharacterSample[] = [];
  const has = (nom: string) => samples.some((s) => sameName(s.nom, nom));
  const template = m.ish ? scriptTemplate(m.ish.shablon, m.shablonlar) : null;
  const format = m.nisbat === '9:16' ? '9:16' : '16:9';
  for (const entry of m.ish?.qahramonlar ?? []) {
    const character = findCharacter(entry.personajId, m.personajlar, builtinCharacters);
    const nom = cleanReferenceName(character?.referensNomi ?? '');
    if (!character || nom === '' || has(nom)) continue;
    const qulf = character.qulf.trim();
    samples.push({ nom, rol: entry.rol, ism: entry.ism.trim(), prompt: template && qulf !== '' ? characterSheetPrompt({ qulf }, template, format) : null });
  }
  for (const item of items) {
    for (const ref of item.ref) {
      const nom = cleanReferenceName(ref);
      if (nom !== '' && !has(nom)) samples.push({ nom, rol: null, ism: '', prompt: null });
    }
  }
  return samples;
}

export const isSampleMade = (s: AssistantState, nom: string) => s.namunaTayyor.some((n) => sameName(n, nom));

/** The samples the user has not yet marked made. */
export const samplesWaiting = (samples: readonly CharacterSample[], s: AssistantState) => samples.filter((x) => !isSampleMade(s, x.nom));

/** The state with a sample marked made, or unmarked when it already was. */
export function toggleSampleMade(s: AssistantState, nom: string): AssistantState {
  return isSampleMade(s, nom)
    ? { ...s, namunaTayyor: s.namunaTayyor.filter((n) => !sameName(n, nom)) }
    : { ...s, namunaTayyor: [...s.namunaTayyor, nom].slice(-50) };
}

export type BatchStep = 'qahramonlar' | 'rasmlar' | 'ovoz';
export const batchSteps: readonly BatchStep[] = ['qahramonlar', 'rasmlar', 'ovoz'];

/** Samples first while one waits, then pictures while a group still waits for one, then the voice. */
export function activeBatchStep(samples: readonly CharacterSample[], s: AssistantState, picturesWaiting: boolean): BatchStep {
  if (samplesWaiting(samples, s).length > 0) return 'qahramonlar';
  return picturesWaiting ? 'rasmlar' : 'ovoz';
}

/** How a group card names its references: the sample's role (and person), else the name itself. */
export function referenceLabel(nom: string, samples: readonly CharacterSample[]): string {
  const s = samples.find((x) => sameName(x.nom, cleanReferenceName(nom)));
  if (!s || s.rol === null) return nom;
  return s.ism !== '' ? `${s.rol} (${s.ism})` : s.rol;
}
