// The opened project's card and its steps write on a click (the channel, the style, the images
// step's method, a skipped montage step): a write still on its way when the page goes is put as a
// draft made on the document the click changed, laid by the draft rule (ui/qoralama).
import { workDocument } from '../kopruk/ishHujjati';
import type { DocumentAccess } from '../kopruk/hujjatlar';
import { parseMontageSteps, serializeMontageSteps, type MontageStepsDoc, type ProjectDoc } from '../project';
import { changeProject, type ProjectChange, type ProjectWritten } from '../project/yozuv';
import { contentBase, draftDocumentName, putDraft, type DraftKind } from '../ui/qoralama';
import { keepUntilLanded } from '../ui/yopilishdaSaqlash';
import { montageStepsName } from './holat';
import { imageMethodIds, imageScreenDocName, parseImageScreenDoc, withImageMethod, type ImageMethodId } from './yolXaritasi';

// The card's changes of each project not landed yet, in the order they were made.
const pendingCard = new Map<string, ProjectChange[]>();

/**
 * Lays the card's change onto the project as stored. Until it lands, a page that goes puts every
 * pending change of the card laid onto `shown()` (the project the card shows then) as a draft.
 */
export function changeFromCard(papka: string, shown: () => ProjectDoc, f: ProjectChange): Promise<ProjectWritten> {
  const list = pendingCard.get(papka) ?? [];
  pendingCard.set(papka, [...list, f]);
  const done = () => {
    const rest = (pendingCard.get(papka) ?? []).filter((g) => g !== f);
    if (rest.length === 0) pendingCard.delete(papka);
    else pendingCard.set(papka, rest);
  };
  const write = changeProject(papka, f).finally(done);
  return keepUntilLanded(write, () => {
    const fs = pendingCard.get(papka);
    if (fs === undefined) return;
    const base = shown();
    putDraft({ tur: 'loyiha', args: { papka, ekran: 'karta' }, nom: draftDocumentName(papka, 'loyiha.json'), asos: contentBase, base, mine: fs.reduce((l, g) => g(l), base) });
  });
}

const putWorkDraft = (papka: string, nom: string, base: unknown, mine: unknown) =>
  putDraft({ tur: 'ish-hujjat', args: { papka, nom }, nom: draftDocumentName(papka, `aqlli/${nom}`), asos: contentBase, base, mine });

/** Puts the images step's method chosen (`usul`) over the one the screen showed (`oldin`, null: none chosen) as a draft. */
export function putImageMethodDraft(papka: string, oldin: ImageMethodId | null, usul: ImageMethodId): void {
  putWorkDraft(papka, imageScreenDocName, oldin, usul);
}

/** Puts the montage steps' change (`base`: as the strip showed them, `mine`: with the click's change) as a draft. */
export function putMontageStepsDraft(papka: string, base: MontageStepsDoc, mine: MontageStepsDoc): void {
  putWorkDraft(papka, montageStepsName, base, mine);
}

/**
 * The steps' change from `base` to `mine` laid onto the stored text: the steps it skipped or took back
 * and the smart montage's mark; the same text when that changes nothing.
 */
export function mergeMontageSteps(base: MontageStepsDoc, mine: MontageStepsDoc, now: string | null): string | null {
  const stored = parseMontageSteps(now);
  const taken = base.otkazilgan.filter((q) => !mine.otkazilgan.includes(q));
  const added = mine.otkazilgan.filter((q) => !base.otkazilgan.includes(q));
  const otkazilgan = [...stored.otkazilgan.filter((q) => !taken.includes(q)), ...added.filter((q) => !stored.otkazilgan.includes(q))];
  const aqlliQollandi = mine.aqlliQollandi !== base.aqlliQollandi ? mine.aqlliQollandi : stored.aqlliQollandi;
  const text = serializeMontageSteps({ otkazilgan, aqlliQollandi });
  return now !== null && serializeMontageSteps(stored) === text ? now : text;
}

const isSteps = (x: unknown): x is MontageStepsDoc =>
  typeof x === 'object' && x !== null && Array.isArray((x as MontageStepsDoc).otkazilgan) && typeof (x as MontageStepsDoc).aqlliQollandi === 'boolean';

/**
 * The drafts of the work documents above: the method is laid where the stored one is still the one
 * the click changed (else it stays and is counted in `notLaid`); the steps' change is laid as a click's.
 */
export const workDocDraftKind: DraftKind = {
  access: ({ papka, nom }) => workDocument(papka!, nom!) as DocumentAccess<unknown>,
  lay: (base, mine, now, notLaid, args) => {
    const stored = typeof now === 'string' ? now : null;
    if (args.nom === imageScreenDocName) {
      const usul = imageMethodIds.find((m) => m === mine);
      if (usul === undefined) throw new Error('qoralama');
      const held = parseImageScreenDoc(stored);
      if (held === usul) return now;
      if (held !== base) {
        notLaid.push(imageScreenDocName);
        return now;
      }
      return withImageMethod(stored, usul);
    }
    if (args.nom === montageStepsName && isSteps(base) && isSteps(mine)) {
      return mergeMontageSteps(parseMontageSteps(JSON.stringify(base)), parseMontageSteps(JSON.stringify(mine)), stored);
    }
    throw new Error('qoralama');
  },
};
