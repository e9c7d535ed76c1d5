// A studio's AI job works on its own copy of the document. Each of its writes lays what the job
// changed since its previous write onto the document as it is now, so what the user edited meanwhile
// stays: a field or list item the user changed keeps the user's value.

import { changeWorkText } from '../kopruk/ishHujjati';
import { sameContent } from '../project/tenglik';

type Item = { readonly id: string };

/** `job`'s changes since `base`, laid onto `current`; `list` names the document's list of items with ids. */
/** How a studio's work document is read and written. */
export interface JobDocCodec<D> {
  nom: string;
  parse(matn: string | null): { ish: D | null; yangiroq: boolean };
  serialize(doc: D): string;
}

/**
 * Lays the change from `base` to `mine` onto the stored document as it is (what another page changed
 * meanwhile stays); without a base, or without a stored one, `mine` is written only where none is.
 * A newer program's document is left alone.
 */
export async function layJobDoc<D extends object, K extends keyof D>(papka: string, c: JobDocCodec<D>, list: K, base: D | null, mine: D): Promise<void> {
  await changeWorkText(papka, c.nom, (matn) => {
    const now = c.parse(matn);
    if (now.yangiroq) return matn;
    if (now.ish === null) return c.serialize(mine);
    if (base === null) return matn;
    const text = c.serialize(rebaseJobWrite(base, mine, now.ish, list));
    return text === c.serialize(now.ish) ? matn : text;
  });
}

export function rebaseJobWrite<D extends object, K extends keyof D>(base: D, job: D, current: D, list: K): D {
  if (job === base) return current;
  if (current === base) return job;
  const out: Record<PropertyKey, unknown> = { ...(current as Record<PropertyKey, unknown>) };
  const b = base as Record<PropertyKey, unknown>;
  const j = job as Record<PropertyKey, unknown>;
  const c = current as Record<PropertyKey, unknown>;
  for (const k of new Set([...Object.keys(b), ...Object.keys(j)])) {
    if (k === list || !sameContent(c[k], b[k])) continue;
    if (k in j) out[k] = j[k];
    else delete out[k];
  }
  out[list as PropertyKey] = rebaseItems(b[list as PropertyKey] as readonly Item[], j[list as PropertyKey] as readonly Item[], c[list as PropertyKey] as readonly Item[]);
  return out as D;
}

/**
 * The user's order and edits, with the job's versions of the items the user left alone; items the
 * job removed go (unless the user changed them), items it added follow at the end.
 */
function rebaseItems<T extends Item>(base: readonly T[], job: readonly T[], current: readonly T[]): readonly T[] {
  if (job === base) return current;
  if (current === base) return job;
  const was = new Map(base.map((x) => [x.id, x]));
  const now = new Map(job.map((x) => [x.id, x]));
  const out: T[] = [];
  for (const x of current) {
    const before = was.get(x.id);
    if (before === undefined || !sameContent(x, before)) out.push(x);
    else if (now.has(x.id)) out.push(now.get(x.id)!);
  }
  // An id the user took meanwhile keeps the user's item.
  const taken = new Set(out.map((x) => x.id));
  for (const x of job) if (!was.has(x.id) && !taken.has(x.id)) out.push(x);
  return out;
}
