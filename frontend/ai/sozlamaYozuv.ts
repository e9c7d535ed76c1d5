// The AI settings as a versioned document: a settings page lays the fields it changed onto the
// settings as stored, so a field another page saved meanwhile stays.
import { invokeAiSozlamaOqiVersiya, invokeAiSozlamaYozAsos, type AiSettings } from '../kopruk/buyruqlar';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { sameContent } from '../project/tenglik';
import { defaultAiSettings } from './sozlamaModeli';

const isRecord = (q: unknown): q is Record<string, unknown> => typeof q === 'object' && q !== null && !Array.isArray(q);

/** The settings document; `written` hears each write's answer. */
function aiSettingsAccess(written: (javob: unknown) => void = () => {}): DocumentAccess<AiSettings> {
  return {
    kalit: 'ai-sozlama',
    readRaw: invokeAiSozlamaOqiVersiya,
    writeRaw: async (sozlama, asos) => {
      const javob = await invokeAiSozlamaYozAsos(sozlama, asos);
      written(javob);
      return javob;
    },
    parse: (qiymat) => ({ ...defaultAiSettings, ...(isRecord(qiymat) ? qiymat : {}) }),
  };
}

/** The fields `mine` changed since `base` (every field without a base). */
const changedFields = (base: AiSettings | null, mine: AiSettings) =>
  (Object.keys(mine) as (keyof AiSettings)[]).filter((k) => base === null || !sameContent(base[k], mine[k]));

/**
 * Lays the fields `mine` changed since `base` (every field without a base) onto the stored settings
 * and writes them when that changed anything. Answers whether the host deleted the other service's
 * key with its changed address.
 */
export async function saveAiSettings(base: AiSettings | null, mine: AiSettings): Promise<boolean> {
  const keys = changedFields(base, mine);
  let ochdi = false;
  await changeDocument<AiSettings>(
    aiSettingsAccess((javob) => {
      ochdi = isRecord(javob) && javob.qiymat === true;
    }),
    (now) => {
      const changed = keys.filter((k) => !sameContent(now[k], mine[k]));
      if (changed.length === 0) return now;
      const out = { ...now } as Record<keyof AiSettings, unknown>;
      for (const k of changed) out[k] = mine[k];
      return out as AiSettings;
    },
  );
  return ochdi;
}

/**
 * The settings form's fields typed and not saved when its page went, given back to the form: the
 * stored settings with each field typed where the stored one still holds what the form opened with
 * (a field another page saved meanwhile stays as saved). Null when no typed field is given back.
 */
export function unsavedAiSettings(base: AiSettings, mine: AiSettings, stored: AiSettings): AiSettings | null {
  const given = changedFields(base, mine).filter((k) => sameContent(stored[k], base[k]));
  if (given.length === 0) return null;
  const out = { ...stored } as Record<keyof AiSettings, unknown>;
  for (const k of given) out[k] = mine[k];
  return out as AiSettings;
}
