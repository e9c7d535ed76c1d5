// Saving one character: its reference name made from its name, checked against the built-in and
// the user's characters, and put into the user's list.
import {
  builtinCharacters,
  characterLimit,
  checkCharacter,
  namedReference,
  charactersDocument,
  upsertCharacter,
  type LibraryDocument,
  type RecurringCharacter,
} from '../kutubxona';
import { uiText } from '../matnlar';
import { changeStoredList } from './hujjat';

/** The character as stored and the list with it, or the text of why it cannot be saved. */
export function placeCharacter(c: RecurringCharacter, royxat: readonly RecurringCharacter[]): { personaj: RecurringCharacter; royxat: RecurringCharacter[] } | string {
  const personaj = namedReference(c);
  const muammo = checkCharacter(personaj, royxat, builtinCharacters);
  if (muammo !== null) return uiText(muammo, { soni: characterLimit });
  return { personaj, royxat: upsertCharacter(royxat, personaj) };
}

/** Saves a character made outside the characters screen into the stored document as it is. */
export async function storeCharacter(
  c: RecurringCharacter,
  hujjat: LibraryDocument<RecurringCharacter> = charactersDocument,
): Promise<{ ok: true; personaj: RecurringCharacter; royxat: RecurringCharacter[] } | { ok: false; xato: string }> {
  let personaj = c;
  const r = await changeStoredList(hujjat, (royxat) => {
    const placed = placeCharacter(c, royxat);
    if (typeof placed === 'string') return placed;
    personaj = placed.personaj;
    return placed.royxat;
  });
  return r.ok ? { ok: true, personaj, royxat: r.royxat } : r;
}
