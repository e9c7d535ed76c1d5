// An unusable AI answer is asked for once more, uncached, with the reason and the reply it gave;
// the second answer is taken as it is, usable or not.
import { cutChars } from '../project/qiymat';

export type ReadResult = { ok: true } | { ok: false; muammo: unknown };

export function retryText(prompt: string, reply: string, reason: string): string {
  return [prompt, '', `Your previous reply could not be used: ${reason}. Your previous reply was:`, '', cutChars(reply, 60000), '', 'Reply again, strictly in the required format.'].join('\n');
}

export interface AskedOnce<R> {
  natija: R;
  /** Whether the answer that counts came from the cache. */
  keshdan: boolean;
}

/**
 * `send` makes one request (the second with `yangidan`); `read` parses a reply; `reason` words a
 * problem for the retry prompt.
 */
export async function askWithRetry<R extends ReadResult>(
  prompt: string,
  send: (matn: string, yangidan: boolean) => Promise<{ matn: string; keshdan?: boolean }>,
  read: (reply: string) => R,
  reason: (p: Extract<R, { ok: false }>['muammo']) => string,
  yangidan = false,
): Promise<AskedOnce<R>> {
  const first = await send(prompt, yangidan);
  const r = read(first.matn);
  if (r.ok) return { natija: r, keshdan: first.keshdan === true };
  const second = await send(retryText(prompt, first.matn, reason((r as Extract<R, { ok: false }>).muammo)), true);
  return { natija: read(second.matn), keshdan: false };
}

/** Reasons of the publishing readers' problem codes. */
export function publishReason(p: unknown): string {
  switch (p) {
    case 'bosh':
      return 'the reply was empty';
    case 'json':
      return 'the reply was not valid JSON in the required shape';
    case 'sarlavhaYoq':
      return 'the JSON had no titles';
    default:
      return 'the JSON had no usable items';
  }
}
