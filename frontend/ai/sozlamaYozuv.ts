// The AI settings as a versioned document: a settings page lays the fields it changed onto the
// settings as stored, so a field another page saved meanwhile stays.
import { invokeAiSozlamaOqiVersiya, invokeAiSozlamaYozAsos, type AiSettings } from '../kopruk/buyruqlar';
import { changeDocument } from '../kopruk/hujjatlar';
import { sameContent } from '../project/tenglik';
import { defaultAiSettings } from './sozlamaModeli';

const isRecord = (q: unknown): q is Record<string, unknown> => typeof q === 'object' && q !== null && !Array.isArray(q);

/**
 * Lays the fields `mine` changed since `base` (every field without a base) onto the stored settings
 * and writes them when that changed anything. Answers whether the host deleted the other service's
 * key with its changed address.
 */
export async function saveAiSettings(base: AiSettings | null, mine: AiSettings): Promise<boolean> {
  const keys = (Object.keys(mine) as (keyof AiSettings)[]).filter((k) => base === null || !sameContent(base[k], mine[k]));
  let ochdi = false;
  await changeDocument<AiSettings>(
    {
      kalit: 'ai-sozlama',
      readRaw: invokeAiSozlamaOqiVersiya,
      writeRaw: async (sozlama, asos) => {
        const javob = await invokeAiSozlamaYozAsos(sozlama, asos);
        ochdi = isRecord(javob) && javob.qiymat === true;
        return javob;
      },
      parse: (qiymat) => ({ ...defaultAiSettings, ...(isRecord(qiymat) ? qiymat : {}) }),
    },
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
