// A library form's entry that was typed and not saved when its page went: put as a draft, and laid by
// the next page onto the document as stored, only the fields the form changed, checked as a save checks it.
import {
  type ChannelProfile,
  type LibraryDocName,
  type LibraryDocument,
  type LibraryList,
  type RecurringCharacter,
  type VideoTemplate,
  type VisualStyle,
  allTemplates,
  builtinStyles,
  channelsDocument,
  charactersDocument,
  checkChannelName,
  checkStyleName,
  checkTemplate,
  normalizeChannel,
  normalizeStyle,
  normalizeTemplate,
  putEntry,
  styleCatalogue,
  templatesDocument,
  userStylesDocument,
} from '../kutubxona';
import type { DocumentAccess } from '../kopruk/hujjatlar';
import { sameContent } from '../project/tenglik';
import { putDraft, type DraftKind } from '../ui/qoralama';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';
import { placeCharacter } from './qahramon';

interface Entry {
  id: string;
}

/** Each library document: its access and the entry as a save stores it, or null when a save would refuse it. */
const documents: Record<LibraryDocName, { hujjat: LibraryDocument<Entry>; fayl: string; tayyorla(e: Entry, royxat: Entry[]): Entry | null }> = {
  kanallar: {
    hujjat: channelsDocument as LibraryDocument<Entry>,
    fayl: 'kanallar.json',
    tayyorla: (e, royxat) => {
      const k = normalizeChannel(e);
      return checkChannelName(k, royxat as ChannelProfile[]) === null ? k : null;
    },
  },
  shablonlar: {
    hujjat: templatesDocument as LibraryDocument<Entry>,
    fayl: 'shablonlar.json',
    tayyorla: (e, royxat) => {
      const t = normalizeTemplate(e);
      return checkTemplate(t, allTemplates(royxat as VideoTemplate[])) === null ? t : null;
    },
  },
  uslublar: {
    hujjat: userStylesDocument as LibraryDocument<Entry>,
    fayl: 'uslublar.json',
    tayyorla: (e, royxat) => {
      const u = normalizeStyle(e, styleCatalogue);
      return checkStyleName(u, [...builtinStyles, ...(royxat as VisualStyle[])]) === null ? u : null;
    },
  },
  personaj: {
    hujjat: charactersDocument as LibraryDocument<Entry>,
    fayl: 'personajlar.json',
    tayyorla: (e, royxat) => {
      const p = placeCharacter(e as RecurringCharacter, royxat as RecurringCharacter[]);
      return typeof p === 'string' ? null : p.personaj;
    },
  },
};

const refused = (): never => {
  throw new Error('qoralama');
};

/**
 * The form's entry laid onto the stored entry of its id: each field the form changed from `base` takes
 * the form's value, unless the stored entry changed that field otherwise. A new entry absent from the
 * list is added; an edited one that is gone, a field changed both ways, or an entry a save would
 * refuse is refused.
 */
export function mergeLibraryEntry(base: Entry, mine: Entry, stored: Entry | undefined, yangi: boolean): Entry {
  if (stored === undefined) return yangi ? mine : refused();
  const out: Record<string, unknown> = { ...stored };
  const b = base as unknown as Record<string, unknown>;
  const m = mine as unknown as Record<string, unknown>;
  const s = stored as unknown as Record<string, unknown>;
  for (const k of new Set([...Object.keys(b), ...Object.keys(m)])) {
    if (sameContent(b[k], m[k])) continue;
    if (!sameContent(s[k], b[k]) && !sameContent(s[k], m[k])) refused();
    if (Object.hasOwn(m, k)) out[k] = m[k];
    else delete out[k];
  }
  return out as unknown as Entry;
}

const documentOf = (doc: string | undefined) => (doc !== undefined && Object.hasOwn(documents, doc) ? documents[doc as LibraryDocName] : refused());

/** The library forms' drafts: args `doc`, `yangi` ("1" for an entry not yet stored); base and content are entries. */
export const libraryDraftKind: DraftKind = {
  access: ({ doc }) => documentOf(doc).hujjat as DocumentAccess<unknown>,
  merge: (base, mine, stored, { doc, yangi } = {}) => {
    const now = stored as LibraryList<Entry>;
    if (now.yangiroq) refused();
    const b = base as Entry;
    const m = mine as Entry;
    const merged = mergeLibraryEntry(b, m, now.list.find((e) => e.id === m.id), yangi === '1');
    const entry = documentOf(doc).tayyorla(merged, now.list) ?? refused();
    const sigim = documentOf(doc).hujjat.sigim;
    const list = putEntry(entry)(now.list);
    if (sigim && list.length > sigim.soni && list.length > now.list.length) refused();
    return sameContent(list, now.list) ? now : { list, yangiroq: false };
  },
};

/**
 * Puts the form's entry as a draft when its page goes: `base` is the entry the form opened with, `yangi`
 * whether it is not in the stored list yet. A form whose entry cannot be saved (a built-in one) passes null.
 */
export function useLibraryFormDraft(doc: LibraryDocName, base: Entry, mine: Entry | null, yangi: boolean): void {
  useCloseFlush(
    () => undefined,
    () => {
      if (mine === null) return;
      putDraft({ tur: 'kutubxona', args: { doc, id: mine.id, yangi: yangi ? '1' : '' }, nom: documents[doc].fayl, asos: null, base, mine });
    },
  );
}
