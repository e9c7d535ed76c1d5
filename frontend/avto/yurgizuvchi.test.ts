import { describe, expect, it } from 'vitest';
import { emptyAvtoDoc, nextAvtoStep, readAvtoDoc, serializeAvtoDoc, setAvtoStep, type AvtoDoc, type AvtoStep } from './hujjat';
import { AvtoRunner, type StepOutcome, type StepRoutine, type StepTable } from './yurgizuvchi';

describe('avto.json reader', () => {
  it.each([
    ['no versiya', '{"qadamlar":{"skript":{"holat":"tayyor"}}}'],
    ['text versiya', '{"versiya":"1","qadamlar":{"skript":{"holat":"tayyor"}}}'],
    ['not JSON', '{versiya'],
    ['an array', '[1]'],
    ['missing file', null],
  ])('%s reads as the default document', (_, matn) => {
    expect(readAvtoDoc(matn)).toEqual({ hujjat: emptyAvtoDoc(), yangiroq: false });
  });

  it('marks a newer version and keeps nothing of it', () => {
    expect(readAvtoDoc('{"versiya":2,"qadamlar":{"skript":{"holat":"tayyor"}}}')).toEqual({ hujjat: emptyAvtoDoc(), yangiroq: true });
  });

  it('normalises each field and reads back what it writes', () => {
    const { hujjat } = readAvtoDoc(
      JSON.stringify({
        versiya: 1,
        qadamlar: { skript: { holat: 'tayyor', izoh: 'x'.repeat(600), vaqt: '2026-01-01T00:00:00.000Z' }, rasmlar: { holat: 'ishlamoqda', izoh: 5 } },
        korildi: 'true',
        korishBelgi: true,
        rasmUsul: 'boshqa',
        ovozlar: ['a.wav', '', 7, 'b'.repeat(1000), 'c.wav'],
      }),
    );
    expect(hujjat.qadamlar.skript).toEqual({ holat: 'tayyor', izoh: 'x'.repeat(500), vaqt: '2026-01-01T00:00:00.000Z' });
    expect(hujjat.qadamlar.rasmlar).toEqual({ holat: 'kutmoqda', izoh: '', vaqt: null });
    expect(hujjat.qadamlar.musiqa).toEqual({ holat: 'kutmoqda', izoh: '', vaqt: null });
    expect([hujjat.korildi, hujjat.korishBelgi, hujjat.rasmUsul, hujjat.ovozlar]).toEqual([false, true, 'tizmor', ['a.wav', 'c.wav']]);
    expect(readAvtoDoc(serializeAvtoDoc(hujjat))).toEqual({ hujjat, yangiroq: false });
    expect(serializeAvtoDoc(emptyAvtoDoc()).split('\n')[1]).toBe(' "versiya": 1,');
  });

  it('next step: review pause only with review on and the script done', () => {
    let d = emptyAvtoDoc();
    expect(nextAvtoStep(d, true)).toBe('skript');
    d = setAvtoStep(d, 'skript', 'tayyor', '');
    expect(nextAvtoStep(d, true)).toBe('korish');
    expect(nextAvtoStep(d, false)).toBe('rasmlar');
    d = { ...d, korildi: true };
    for (const s of ['rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa'] as const) d = setAvtoStep(d, s, 'tayyor', '');
    expect(nextAvtoStep(d, true)).toBeNull();
  });
});

/** A routine that resolves when told to, or ends as stopped on abort. */
function gated(log: string[], name: string, outcome: StepOutcome = { holat: 'tayyor', izoh: `${name} ok` }) {
  let release: () => void = () => {};
  const routine: StepRoutine = ({ signal }) =>
    new Promise((resolve) => {
      log.push(name);
      release = () => resolve(outcome);
      signal.addEventListener('abort', () => resolve({ holat: 'kutmoqda', izoh: 'stopped' }));
    });
  return { routine, release: () => release() };
}

const instant = (log: string[], name: AvtoStep, outcome?: StepOutcome): StepRoutine => async () => {
  log.push(name);
  return outcome ?? { holat: 'tayyor', izoh: `${name} ok` };
};

/** An in-memory `avto.json`: each change is laid onto the stored document and its text recorded. */
function memoryAvto(boshi: AvtoDoc = emptyAvtoDoc()) {
  const writes: string[] = [];
  let stored = boshi;
  const ozgartir = async (f: (now: AvtoDoc) => AvtoDoc): Promise<AvtoDoc> => {
    stored = f(stored);
    writes.push(serializeAvtoDoc(stored));
    return stored;
  };
  return { writes, ozgartir };
}

function makeRunner(jadval: StepTable, hujjat: AvtoDoc = emptyAvtoDoc(), yangiroq = false, korish: boolean | ((h: AvtoDoc) => boolean) = true) {
  const { writes, ozgartir } = memoryAvto(hujjat);
  const runner = new AvtoRunner({
    hujjat,
    yangiroq,
    jadval,
    korish,
    ozgartir,
    now: () => new Date('2026-12-14T03:00:00.000Z'),
  });
  return { runner, writes, last: () => readAvtoDoc(writes.at(-1) ?? null).hujjat };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

describe('AvtoRunner', () => {
  it('runs the script on start, pauses for review, then the rest in order by themselves', async () => {
    const log: string[] = [];
    const jadval: StepTable = {};
    for (const s of ['skript', 'rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa'] as const) jadval[s] = instant(log, s);
    const { runner, writes, last } = makeRunner(jadval);

    await runner.auto();
    expect(log).toEqual([]);
    await runner.start();
    expect(log).toEqual(['skript']);
    expect(runner.next()).toBe('korish');
    expect(last().qadamlar.skript).toEqual({ holat: 'tayyor', izoh: 'skript ok', vaqt: '2026-12-14T03:00:00.000Z' });

    await runner.finishReview();
    await runner.settled();
    expect(log).toEqual(['skript', 'rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa']);
    expect(runner.next()).toBeNull();
    expect(last().korildi).toBe(true);
    // one write per step outcome plus the review
    expect(writes).toHaveLength(7);
  });

  it('a screen that asks to go on at every change while steps follow each other starts each step once', async () => {
    const log: string[] = [];
    const jadval: StepTable = {};
    for (const s of ['ovoz', 'yigish', 'aqlli', 'musiqa'] as const) jadval[s] = instant(log, s);
    const before = setAvtoStep(setAvtoStep({ ...emptyAvtoDoc(), korildi: true }, 'skript', 'tayyor', ''), 'rasmlar', 'tayyor', '');
    const { runner } = makeRunner(jadval, before);
    runner.subscribe(() => void runner.auto());
    await runner.auto();
    for (let i = 0; i < 5; i++) await flush();
    await runner.settled();
    expect(log).toEqual(['ovoz', 'yigish', 'aqlli', 'musiqa']);
  });

  it('tells the end of a run of steps once, after the last one that followed by itself, a failure or a stop', async () => {
    const log: string[] = [];
    const before = setAvtoStep(setAvtoStep(setAvtoStep({ ...emptyAvtoDoc(), korildi: true }, 'skript', 'tayyor', ''), 'rasmlar', 'tayyor', ''), 'ovoz', 'tayyor', '');
    const aqlli = gated(log, 'aqlli');
    const { ozgartir } = memoryAvto(before);
    const runner = new AvtoRunner({
      hujjat: before,
      yangiroq: false,
      jadval: { yigish: instant(log, 'yigish'), aqlli: aqlli.routine, musiqa: instant(log, 'musiqa', { holat: 'xato', izoh: 'yo' }) },
      korish: true,
      ozgartir,
      zanjirTugadi: () => log.push('tugadi'),
    });
    const run = runner.auto();
    for (let i = 0; i < 5; i++) await flush();
    expect(log).toEqual(['yigish', 'aqlli']);
    aqlli.release();
    await run;
    expect(log).toEqual(['yigish', 'aqlli', 'musiqa', 'tugadi']);
    // Tried again by the user: a run of its own.
    await runner.start();
    expect(log).toEqual(['yigish', 'aqlli', 'musiqa', 'tugadi', 'musiqa', 'tugadi']);
  });

  it('the simple variant pauses for review only when the user asked for it', async () => {
    for (const [belgi, kutilgan] of [[false, ['skript', 'rasmlar']], [true, ['skript']]] as const) {
      const log: string[] = [];
      const { runner } = makeRunner({ skript: instant(log, 'skript'), rasmlar: instant(log, 'rasmlar') }, { ...emptyAvtoDoc(), korishBelgi: belgi }, false, (h) => h.korishBelgi);
      await runner.start();
      await runner.settled();
      expect(log).toEqual(kutilgan);
      expect(runner.next()).toBe(belgi ? 'korish' : 'ovoz');
    }
  });

  it('stops mid-step, keeps the step waiting with the note, and a later start runs only what is left', async () => {
    const log: string[] = [];
    const rasm = gated(log, 'rasmlar');
    const done = setAvtoStep({ ...emptyAvtoDoc(), korildi: true }, 'skript', 'tayyor', 'done before');
    const { runner, last } = makeRunner({ skript: instant(log, 'skript'), rasmlar: rasm.routine, ovoz: instant(log, 'ovoz') }, done);

    const run = runner.auto();
    await flush();
    expect(runner.state.ishlayapti).toBe('rasmlar');
    runner.stop();
    await run;
    await runner.settled();
    expect(last().qadamlar.rasmlar).toMatchObject({ holat: 'kutmoqda', izoh: 'stopped' });
    expect(last().qadamlar.skript.izoh).toBe('done before');
    await runner.auto();
    expect(log).toEqual(['rasmlar']);

    // A new runner over the stored document (a restart) picks up at the stopped step.
    const log2: string[] = [];
    const again = makeRunner({ skript: instant(log2, 'skript'), rasmlar: instant(log2, 'rasmlar'), ovoz: instant(log2, 'ovoz') }, last());
    await again.runner.auto();
    expect(log2).toEqual(['rasmlar', 'ovoz']);
    expect(again.runner.next()).toBe('yigish');
  });

  it('a waiting step holds the run until its routine resolves; a step without a routine ends the run', async () => {
    const log: string[] = [];
    const rasm = gated(log, 'rasmlar');
    const { runner } = makeRunner({ rasmlar: rasm.routine, ovoz: instant(log, 'ovoz') }, { ...setAvtoStep(emptyAvtoDoc(), 'skript', 'tayyor', ''), korildi: true });
    const run = runner.auto();
    await flush();
    expect(log).toEqual(['rasmlar']);
    expect(runner.state.ishlayapti).toBe('rasmlar');
    rasm.release();
    await run;
    expect(log).toEqual(['rasmlar', 'ovoz']);
    expect(runner.next()).toBe('yigish');
    expect(runner.runnable('yigish')).toBe(false);
    expect(runner.state.ishlayapti).toBeNull();
  });

  it('a failed step is recorded and not retried by itself; continue retries it; skip marks it done', async () => {
    const log: string[] = [];
    let fail = true;
    const aqlli: StepRoutine = async () => {
      log.push('aqlli');
      return fail ? { holat: 'xato', izoh: 'boom' } : { holat: 'tayyor', izoh: 'ok' };
    };
    let d = { ...emptyAvtoDoc(), korildi: true };
    for (const s of ['skript', 'rasmlar', 'ovoz', 'yigish'] as const) d = setAvtoStep(d, s, 'tayyor', '');
    const { runner, last } = makeRunner({ aqlli, musiqa: instant(log, 'musiqa') }, d);
    await runner.auto();
    await runner.settled();
    expect(last().qadamlar.aqlli).toMatchObject({ holat: 'xato', izoh: 'boom' });
    await runner.auto();
    expect(log).toEqual(['aqlli']);
    fail = false;
    await runner.start();
    expect(log).toEqual(['aqlli', 'aqlli', 'musiqa']);

    const skipped = makeRunner({ aqlli: async () => ({ holat: 'xato', izoh: 'boom' }), musiqa: instant(log, 'musiqa') }, d);
    await skipped.runner.auto();
    await skipped.runner.skip('aqlli', 'skipped');
    await skipped.runner.settled();
    expect(skipped.last().qadamlar.aqlli).toMatchObject({ holat: 'tayyor', izoh: 'skipped' });
    expect(skipped.last().qadamlar.musiqa.holat).toBe('tayyor');
  });

  it('a thrown routine is a failure with its message; the voice step stores its files', async () => {
    const d = { ...setAvtoStep(emptyAvtoDoc(), 'skript', 'tayyor', ''), korildi: true };
    const { runner, last } = makeRunner(
      {
        rasmlar: async () => ({ holat: 'tayyor', izoh: '' }),
        ovoz: async () => ({ holat: 'tayyor', izoh: 'v', ovozlar: ['ovoz/1.wav'] }),
        yigish: async () => {
          throw new Error('disk');
        },
      },
      d,
    );
    await runner.auto();
    await runner.settled();
    expect(last().ovozlar).toEqual(['ovoz/1.wav']);
    expect(last().qadamlar.yigish).toMatchObject({ holat: 'xato', izoh: 'Error: disk' });
  });

  it('never writes over a newer document, and runs nothing on it', async () => {
    const log: string[] = [];
    const { runner, writes } = makeRunner({ skript: instant(log, 'skript'), rasmlar: instant(log, 'rasmlar') }, emptyAvtoDoc(), true);
    await runner.start();
    await runner.auto();
    await runner.change({ rasmUsul: 'dastur' });
    await runner.skip('rasmlar', 'x');
    await runner.settled();
    expect(writes).toEqual([]);
    expect(log).toEqual([]);
  });

  it('shows a write failure and clears it on the next good write', async () => {
    let failing = true;
    const runner = new AvtoRunner({
      hujjat: emptyAvtoDoc(),
      yangiroq: false,
      jadval: {},
      korish: true,
      ozgartir: async (f) => {
        if (failing) throw new Error('no space');
        return f(emptyAvtoDoc());
      },
      xatoMatni: (e) => (e as Error).message,
    });
    await runner.change({ rasmUsul: 'dastur' });
    expect(runner.state.yozishXato).toBe('no space');
    expect(runner.state.hujjat.rasmUsul).toBe('dastur');
    failing = false;
    await runner.change({ rasmUsul: 'tizmor' });
    expect(runner.state.yozishXato).toBeNull();
  });
});
