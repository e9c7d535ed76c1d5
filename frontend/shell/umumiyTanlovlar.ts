// The interface choices every copy of the program shares (the theme, the mode, the tour mark). A
// page's local storage belongs to its origin, and a copy that finds the kept port busy serves its
// page on another, so the program's `afzalliklar.json` holds them. Local storage stays the page's
// synchronous copy: at start what the document holds is laid into it, and a choice that only local
// storage holds (one stored before the document existed) is laid into the document.
import { invokeAfzalliklarOqiVersiya, invokeAfzalliklarYozAsos, isDesktopShell } from '../kopruk/buyruqlar';
import { changeDocument, readDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { readStored, writeStored } from '../ui/xotira';

/** Each shared choice: its field in the document and its key in local storage. */
export const sharedChoiceKeys = {
  mavzu: 'zentovira:mavzu',
  rejim: 'zentovira:rejim',
  tanishuv: 'zentovira:tanishuv-korildi',
} as const;

export type SharedChoice = keyof typeof sharedChoiceKeys;

/** The stored document: each choice as the text local storage keeps for it. */
export type SharedChoices = { versiya: 1 } & Partial<Record<SharedChoice, string>>;

const fields = Object.keys(sharedChoiceKeys) as SharedChoice[];
const longestValue = 64;

/** The choices of a stored value; anything else in it is dropped, and no document gives none. */
export function parseSharedChoices(qiymat: unknown): SharedChoices {
  const out: SharedChoices = { versiya: 1 };
  if (typeof qiymat !== 'object' || qiymat === null || Array.isArray(qiymat)) return out;
  for (const f of fields) {
    const v = (qiymat as Record<string, unknown>)[f];
    if (typeof v === 'string' && v.length <= longestValue) out[f] = v;
  }
  return out;
}

const sharedChoicesDocument: DocumentAccess<SharedChoices> = {
  kalit: 'afzalliklar',
  readRaw: invokeAfzalliklarOqiVersiya,
  writeRaw: invokeAfzalliklarYozAsos,
  parse: parseSharedChoices,
};

/**
 * Lays `ozgar` onto the stored choices (with `boshigagina`, only where the document holds none): the
 * same document when nothing in it changes.
 */
function layChoices(hozir: SharedChoices, ozgar: Partial<Record<SharedChoice, string>>, boshigagina = false): SharedChoices {
  const yangi = fields.filter((f) => ozgar[f] !== undefined && hozir[f] !== ozgar[f] && !(boshigagina && hozir[f] !== undefined));
  return yangi.length === 0 ? hozir : { ...hozir, ...Object.fromEntries(yangi.map((f) => [f, ozgar[f]])) };
}

let loading: Promise<void> | null = null;
/** Choices this page stored itself: the load does not lay an older stored one over them. */
const chosenHere = new Set<SharedChoice>();

// Choices stored in local storage whose write to the document has not been confirmed (a reload
// right after a choice can cut the write short): the next load lays them onto the document.
const pendingKey = 'zentovira:afzalliklar-kutilmoqda';

function readPending(): Set<SharedChoice> {
  try {
    const v: unknown = JSON.parse(readStored(pendingKey) ?? '[]');
    return new Set(Array.isArray(v) ? fields.filter((f) => v.includes(f)) : []);
  } catch {
    return new Set();
  }
}

function markPending(f: SharedChoice, kutilmoqda: boolean): void {
  const navbat = readPending();
  if (kutilmoqda) navbat.add(f);
  else navbat.delete(f);
  writeStored(pendingKey, JSON.stringify([...navbat]));
}

/**
 * Once per page, inside a window of the program: the stored choices into local storage, and into the
 * document the choices only local storage holds (where the document still holds none: a copy that
 * chose meanwhile wins) and those whose write was cut short. Settles when done; a failure leaves the
 * page's own copy as it is.
 */
export function loadSharedChoices(): Promise<void> {
  loading ??= isDesktopShell()
    ? (async () => {
        const { qiymat } = await readDocument(sharedChoicesDocument);
        const kutilgan = readPending();
        const bosh: Partial<Record<SharedChoice, string>> = {};
        const ustiga: Partial<Record<SharedChoice, string>> = {};
        for (const f of fields) {
          const v = qiymat[f];
          const mahalliy = readStored(sharedChoiceKeys[f]);
          if (mahalliy !== null && kutilgan.has(f)) ustiga[f] = mahalliy;
          else if (v === undefined) {
            if (mahalliy !== null) bosh[f] = mahalliy;
          } else if (!chosenHere.has(f)) writeStored(sharedChoiceKeys[f], v);
        }
        if (Object.keys(bosh).length + Object.keys(ustiga).length === 0) return;
        await changeDocument(sharedChoicesDocument, (hozir) => layChoices(layChoices(hozir, bosh, true), ustiga));
        for (const f of Object.keys(ustiga) as SharedChoice[]) if (!chosenHere.has(f)) markPending(f, false);
      })().catch(() => undefined)
    : Promise.resolve();
  return loading;
}

/** Stores a choice in local storage and, inside a window of the program, in the shared document. */
export function storeSharedChoice(f: SharedChoice, qiymat: string): void {
  chosenHere.add(f);
  writeStored(sharedChoiceKeys[f], qiymat);
  if (!isDesktopShell()) return;
  markPending(f, true);
  void changeDocument(sharedChoicesDocument, (hozir) => layChoices(hozir, { [f]: qiymat })).then(
    () => {
      if (readStored(sharedChoiceKeys[f]) === qiymat) markPending(f, false);
    },
    () => undefined,
  );
}

/** Forgets the page's load, for tests. */
export function resetSharedChoicesForTests(): void {
  loading = null;
  chosenHere.clear();
}
