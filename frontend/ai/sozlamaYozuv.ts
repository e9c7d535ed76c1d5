// The AI settings as a versioned document: a settings page lays the fields it changed onto the
// settings as stored, so a field another page saved meanwhile stays.
import { invokeAiSozlamaOqiVersiya, invokeAiSozlamaYozAsos, type AiSettings } from '../kopruk/buyruqlar';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { sameContent } from '../project/tenglik';
import type { DraftKind } from '../ui/qoralama';
import { defaultAiSettings, isValidEndpointUrl, isValidExtraParams } from './sozlamaModeli';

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
 * The settings form's fields typed and not saved when its page went, laid by the next page as a save
 * lays them. Refused: a field another page changed otherwise meanwhile, an address or parameters a
 * save would not take, and a changed address of the other service while one is stored (its key would
 * go with it, which the form asks the user first).
 */
export function mergeAiSettingsDraft(base: AiSettings, mine: AiSettings, stored: AiSettings): AiSettings {
  const refused = (): never => {
    throw new Error('qoralama');
  };
  const url = mine.boshqaUrl.trim();
  if ((url !== '' && !isValidEndpointUrl(url)) || !isValidExtraParams(mine.boshqaParam)) refused();
  const keys = changedFields(base, mine);
  if (keys.includes('boshqaUrl') && stored.boshqaUrl !== '' && !sameContent(stored.boshqaUrl, mine.boshqaUrl)) refused();
  const changed = keys.filter((k) => !sameContent(stored[k], mine[k]));
  if (changed.some((k) => !sameContent(stored[k], base[k]))) refused();
  if (changed.length === 0) return stored;
  const out = { ...stored } as Record<keyof AiSettings, unknown>;
  for (const k of changed) out[k] = mine[k];
  return out as AiSettings;
}

export const aiSettingsDraftKind: DraftKind = {
  access: () => aiSettingsAccess() as DocumentAccess<unknown>,
  merge: (base, mine, stored) => mergeAiSettingsDraft(base as AiSettings, mine as AiSettings, stored as AiSettings),
};
