import { describe, expect, it, vi } from 'vitest';
import { layJobDoc, ScreenEdits, type JobDocCodec } from './jobRebase';

let stored: string | null = null;
vi.mock('../kopruk/ishHujjati', () => ({
  changeWorkText: async (_papka: string, _nom: string, f: (matn: string | null) => string | null) => (stored = f(stored)),
  workDocument: () => ({}),
}));

type Doc = { hook?: string; savollar: { id: string; savol?: string }[] };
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

describe("a studio screen's edits while their write waits behind another writer's", () => {
  /** The screen over the mocked store: its write waits until `release`, as behind a job's write in the queue. */
  function screen(start: Doc) {
    stored = JSON.stringify(start);
    let shown = start;
    let release = () => {};
    const edits = new ScreenEdits<Doc>({
      write: async (base, mine) => {
        await new Promise<void>((r) => (release = r));
        await layJobDoc('/p', codec, base, mine);
        // The store tells its watchers of the write before the write answers.
        edits.heard(JSON.parse(stored!) as Doc);
      },
      show: (d) => (shown = d),
      failed: (e) => {
        throw e;
      },
      delay: 0,
      asRead: (d) => d,
      shown: () => shown,
    });
    return {
      edits,
      shown: () => shown,
      type: (f: (d: Doc) => Doc) => edits.edit(shown, f(shown)),
      /** Another writer stores its change first; the screen hears it. */
      elsewhere: (f: (d: Doc) => Doc) => {
        stored = JSON.stringify(f(JSON.parse(stored!) as Doc));
        edits.heard(JSON.parse(stored) as Doc);
      },
      release: () => release(),
    };
  }

  it('keeps the letter on its way when a job stores first, so the next letter follows it', async () => {
    const s = screen({ hook: 'h', savollar: [{ id: 'Q01', savol: 'Poytaxt' }] });
    const savol = (x: string) => (d: Doc): Doc => ({ ...d, savollar: [{ id: 'Q01', savol: d.savollar[0]!.savol + x }] });
    s.type(savol('i'));
    const first = s.edits.flush();
    s.elsewhere((d) => ({ ...d, hook: 'Qiziq savollar' }));
    expect(s.shown()).toEqual({ hook: 'Qiziq savollar', savollar: [{ id: 'Q01', savol: 'Poytaxti' }] });
    s.type(savol('m'));
    s.release();
    await first;
    const second = s.edits.flush();
    await Promise.resolve();
    s.release();
    expect(await second).toBe(true);
    expect(JSON.parse(stored!)).toEqual({ hook: 'Qiziq savollar', savollar: [{ id: 'Q01', savol: 'Poytaxtim' }] });
    expect(s.shown()).toEqual(JSON.parse(stored!));
  });

  it("keeps an edit on its way beside another writer's question, and shows its own new one renamed once", async () => {
    const s = screen({ savollar: [{ id: 'Q01', savol: 'a' }] });
    s.type((d) => ({ ...d, savollar: [{ id: 'Q01', savol: 'ab' }, { id: 'Q02', savol: 'Mening savolim' }] }));
    const write = s.edits.flush();
    s.elsewhere((d) => ({ ...d, savollar: [...d.savollar, { id: 'Q02', savol: 'Boshqa savol' }] }));
    // The new question under the other's id shows once it is stored under its own.
    expect(s.shown()).toEqual({ savollar: [{ id: 'Q01', savol: 'ab' }, { id: 'Q02', savol: 'Boshqa savol' }] });
    s.release();
    await write;
    const want = { savollar: [{ id: 'Q01', savol: 'ab' }, { id: 'Q02', savol: 'Boshqa savol' }, { id: 'Q03', savol: 'Mening savolim' }] };
    expect(JSON.parse(stored!)).toEqual(want);
    expect(s.shown()).toEqual(want);
  });
});

describe("a studio screen's edit whose write was refused", () => {
  /** The list holds three questions at most; another page filled it, and this screen adds a fourth. */
  function fullElsewhere() {
    stored = JSON.stringify(doc('Q01', 'Q02', 'Q03'));
    const failures: string[] = [];
    const edits = new ScreenEdits<Doc>({
      write: (base, mine) => layJobDoc('/p', codec, base, mine),
      show: () => {},
      failed: (e) => failures.push((e as Error).message),
      delay: 0,
      asRead: (d) => d,
      shown: () => null,
    });
    edits.edit(doc('Q01'), doc('Q01', 'Q04'));
    return { edits, failures };
  }

  it('is kept and laid again by each flush, which answers false while it cannot be written and true once it is', async () => {
    const { edits, failures } = fullElsewhere();
    expect(await edits.flush()).toBe(false);
    // An action pressed after the failure was shown still finds the edit unwritten.
    expect(await edits.flush()).toBe(false);
    expect(failures).toEqual(["Ro'yxat to'la.", "Ro'yxat to'la."]);
    stored = JSON.stringify(doc('Q01'));
    expect(await edits.flush()).toBe(true);
    expect(JSON.parse(stored)).toEqual(doc('Q01', 'Q04'));
  });

  it('keeps the screen on the first way out, which says why, and lets the next one leave', async () => {
    const { edits, failures } = fullElsewhere();
    const go = vi.fn();
    await edits.leave(go);
    expect(go).not.toHaveBeenCalled();
    expect(failures).toHaveLength(1);
    await edits.leave(go);
    expect(go).toHaveBeenCalledTimes(1);
  });
});
