import { describe, expect, it } from 'vitest';
import { rebaseJobWrite } from './jobRebase';

type Doc = { hook: string; tekshiruv: string | null; savollar: { id: string; savol: string }[] };
const q = (id: string, savol = id.toLowerCase()) => ({ id, savol });
const base: Doc = { hook: 'h', tekshiruv: null, savollar: [q('Q01'), q('Q02'), q('Q03')] };
const [q1, q2, q3] = base.savollar as [Doc['savollar'][0], Doc['savollar'][0], Doc['savollar'][0]];

describe("a job's write laid onto the document as it is now", () => {
  it.each<[string, Doc, Doc, Doc]>([
    ['nothing edited meanwhile: the job\'s document', { ...base, tekshiruv: 'ok' }, base, { ...base, tekshiruv: 'ok' }],
    ['the user\'s hook stays beside the job\'s check', { ...base, tekshiruv: 'ok', hook: 'eski' }, { ...base, hook: 'yangi' }, { ...base, tekshiruv: 'ok', hook: 'yangi' }],
    ['a question edited by the user stays; the one the job rewrote comes in', { ...base, savollar: [q1, q('Q02', 'ai'), q3] }, { ...base, savollar: [q1, q2, q('Q03', 'user')] }, { ...base, savollar: [q1, q('Q02', 'ai'), q('Q03', 'user')] }],
    ['the user\'s order and removal stay; the job\'s new questions follow', { ...base, savollar: [q1, q2, q3, q('Q04')] }, { ...base, savollar: [q3, q1] }, { ...base, savollar: [q3, q1, q('Q04')] }],
    ['a question the job dropped goes unless the user changed it', { ...base, savollar: [q('Q01', 'ai')] }, { ...base, savollar: [q1, q('Q02', 'user'), q3] }, { ...base, savollar: [q('Q01', 'ai'), q('Q02', 'user')] }],
  ])('%s', (_n, job, current, expected) => {
    expect(rebaseJobWrite(base, job, current, 'savollar')).toEqual(expected);
  });

  it('a write that changes nothing keeps the current document itself', () => {
    const current = { ...base, hook: 'yangi' };
    expect(rebaseJobWrite(base, base, current, 'savollar')).toBe(current);
  });
});
