import { describe, expect, it, vi } from 'vitest';
import { layJobDoc, type JobDocCodec } from './jobRebase';

let stored: string | null = null;
vi.mock('../kopruk/ishHujjati', () => ({
  changeWorkText: async (_papka: string, _nom: string, f: (matn: string | null) => string | null) => (stored = f(stored)),
  workDocument: () => ({}),
}));

type Doc = { savollar: { id: string }[] };
const codec: JobDocCodec<Doc> = {
  nom: 'quiz.json',
  parse: (m) => ({ ish: m === null ? null : (JSON.parse(m) as Doc), yangiroq: false }),
  serialize: (d) => JSON.stringify(d),
  toliq: (d) => (d.savollar.length > 3 ? "Ro'yxat to'la." : null),
};
const doc = (...ids: string[]): Doc => ({ savollar: ids.map((id) => ({ id })) });

describe("a studio's write merged into its stored document", () => {
  it('adds beside what another page added while the list has room', async () => {
    stored = JSON.stringify(doc('Q01', 'Q02'));
    await layJobDoc('/p', codec, doc('Q01'), doc('Q01', 'Q03'));
    // Each new question follows the one it was added after.
    expect(JSON.parse(stored!)).toEqual(doc('Q01', 'Q03', 'Q02'));
  });

  it('refuses a merge past the cap with its sentence and keeps the stored document', async () => {
    stored = JSON.stringify(doc('Q01', 'Q02', 'Q03'));
    await expect(layJobDoc('/p', codec, doc('Q01'), doc('Q01', 'Q04', 'Q05'))).rejects.toThrow("Ro'yxat to'la.");
    expect(JSON.parse(stored!)).toEqual(doc('Q01', 'Q02', 'Q03'));
  });
});
