// Saving one character: its reference name made from its name, checked against the built-in and
// the user's characters, and put into the user's list.
import {
  builtinCharacters,
  checkCharacter,
  namedReference,
  readCharacters,
  upsertCharacter,
  writeCharacters,
  type RecurringCharacter,
} from '../kutubxona';
import { uiText } from '../matnlar';
import { changeStoredList } from './hujjat';

/** The character as stored and the list with it, or the text of why it cannot be saved. */
export function placeCharacter(c: RecurringCharacter, royxat: readonly RecurringCharacter[]): { personaj: RecurringCharacter; royxat: RecurringCharacter[] } | string {
  const personaj = namedReference(c);
  const muammo = checkCharacter(personaj, royxat, builtinCharacters);
  if (muammo !== null) return uiText(muammo);
  return { personaj, royxat: upsertCharacter(royxat, personaj) };
}

export interface CharactersIo {
  read: () => Promise<{ list: RecurringCharacter[]; yangiroq: boolean }>;
  write: (royxat: RecurringCharacter[]) => Promise<void>;
}

const storedCharacters: CharactersIo = {
  read: async () => {
    const r = await readCharacters();
    return { list: r.personajlar, yangiroq: r.yangiroq };
  },
  write: writeCharacters,
};

/** Saves a character made outside the characters screen into the stored document, read afresh. */
export async function storeCharacter(
  c: RecurringCharacter,
  io: CharactersIo = storedCharacters,
): Promise<{ ok: true; personaj: RecurringCharacter; royxat: RecurringCharacter[] } | { ok: false; xato: string }> {
  let personaj = c;
  const r = await changeStoredList('personaj', io.read, io.write, (royxat) => {
    const placed = placeCharacter(c, royxat);
    if (typeof placed === 'string') return placed;
    personaj = placed.personaj;
    return placed.royxat;
  });
  return r.ok ? { ok: true, personaj, royxat: r.royxat } : r;
}
