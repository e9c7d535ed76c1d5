// The script work document's write path for work that runs apart from the screen that shows it (the
// automatic mode's script step): a change is laid onto `ssenariy/ish.json` as it is when written,
// based on the version it read, never a whole copy read before a run that ended meanwhile.
import { invokeSsenariyOqiVersiya, invokeSsenariyYozAsos } from '../kopruk/buyruqlar/ssenariy';
import { changeDocument, readDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import { sameContent } from '../project/tenglik';
import { readScriptWork, scriptWorkDoc, sourcesMarkdown, type ScriptWork } from './ish';

/** One change of the work: the stored one in (null: none yet), the changed one out (the same one: no change). */
export type ScriptWorkChange = (now: ScriptWork | null) => ScriptWork | null;

const sourceHeadings = () => ({ goyalar: uiText('ssenariy.goyalar'), reja: uiText('ssenariy.reja'), skript: uiText('ssenariy.skript'), manbalar: uiText('ssenariy.manbalar') });

/** `ssenariy/ish.json` of `papka` as a versioned document; a work a newer program wrote is refused. */
export function scriptWorkDocument(papka: string): DocumentAccess<ScriptWork | null> {
  return {
    kalit: `ssenariy:${papka}`,
    readRaw: () => invokeSsenariyOqiVersiya(papka),
    writeRaw: (ish, asos) => invokeSsenariyYozAsos(papka, ish === null ? null : scriptWorkDoc(ish), ish === null ? '' : sourcesMarkdown(ish, sourceHeadings()), asos),
    parse: (qiymat) => {
      const r = readScriptWork(qiymat);
      if (r.yangiroq) throw new Error(uiText('ssenariy.yangiroq'));
      return r.ish;
    },
  };
}

/** The stored work of `papka` (null: none yet). */
export async function readStoredScriptWork(papka: string): Promise<ScriptWork | null> {
  return (await readDocument(scriptWorkDocument(papka))).qiymat;
}

/** Lays `ozgarish` onto the stored work and writes it when it changed; answers the work as it is then. */
export async function changeScriptWork(papka: string, ozgarish: ScriptWorkChange): Promise<ScriptWork | null> {
  return (await changeDocument(scriptWorkDocument(papka), ozgarish)).qiymat;
}

/**
 * The change from `base` to `mine` as a change of the work as it is: the fields `mine` changed take
 * its values (compared by content), every other field stays as stored.
 */
export function ownWorkChanges(base: ScriptWork | null, mine: ScriptWork): ScriptWorkChange {
  const keys = (Object.keys(mine) as (keyof ScriptWork)[]).filter((k) => base === null || !sameContent(base[k], mine[k]));
  return (now) => {
    if (now === null) return mine;
    const changed = keys.filter((k) => !sameContent(now[k], mine[k]));
    if (changed.length === 0) return now;
    const out = { ...now } as Record<keyof ScriptWork, unknown>;
    for (const k of changed) out[k] = mine[k];
    return out as ScriptWork;
  };
}
