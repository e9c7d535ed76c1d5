// The editor's hold against a fake host with one wire (its answers and events arrive in the order the
// host made them) and a fake disk (writes and reads land when the test says). Random sequences of
// opening, events, take-overs, requests to let go, losses and leaving keep two rules: the editor edits
// only while the last answer or event it heard says it holds, and it lets go for an asker only once
// everything it had (the field being typed too) has landed.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import type { BerSorovi, TutishJavobi, TutishOlayi, TutishTuri } from '../../kopruk/buyruqlar/tutish';
import { HoldKeeper, type HoldBridge, type TutishHolati } from './tutuvchi';

const A = 'muharrirA1';
const kalit = '7-42';

type Holder = { id: string; tur: TutishTuri } | null;

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (v: T) => void;
}
function deferred<T>(): Deferred<T> {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const flush = async () => {
  for (let i = 0; i < 30; i++) await Promise.resolve();
};

/** The host of one project as seen by editor A, with another editor B, a run R and another copy. */
class FakeWorld {
  holder: Holder = null;
  nusxa = false;
  /** The host waits for A to let go for B (B asked over). */
  bKutadi = false;
  /** A asked over and waits for the host's answer. */
  aBer: Deferred<TutishJavobi> | null = null;
  wire: (() => void)[] = [];
  disk: { tur: 'yoz' | 'oqi'; d: Deferred<boolean>; tahrirlar: number }[] = [];
  listeners: { tutish: (e: TutishOlayi) => void; sorov: (e: BerSorovi) => void; yangilandi: () => void } | null = null;
  /** What the last answer or event A heard says: it holds. */
  lastSays = false;
  // The editor: its unsaved edits, its field being typed, how many edits it made.
  dirty = false;
  typing = false;
  tahrirlar = 0;
  closed = false;
  violations: string[] = [];
  keeper!: HoldKeeper;
  /** Laying a gone holder's last edit, when the test holds it back. */
  ketgan: Deferred<void> | null = null;
  qoyildi = 0;

  private emit(tutuvchi: string | null, tur: TutishTuri | null): void {
    this.wire.push(() => {
      this.lastSays = tutuvchi === A;
      this.listeners?.tutish({ kalit, tutuvchi, tur });
    });
  }

  private answer(d: Deferred<TutishJavobi>, j: TutishJavobi): void {
    this.wire.push(() => {
      this.lastSays = j.tutdi;
      d.resolve(j);
    });
  }

  private refused(): TutishJavobi {
    return this.nusxa ? { tutdi: false, kalit, egasi: 'nusxa', tur: null } : { tutdi: false, kalit, egasi: 'oyna', tur: this.holder!.tur };
  }

  private give(id: string, tur: TutishTuri): void {
    this.holder = { id, tur };
    this.emit(id, tur);
  }

  bridge: HoldBridge = {
    tut: () => {
      const d = deferred<TutishJavobi>();
      if (!this.nusxa && this.holder === null) this.give(A, 'muharrir');
      this.answer(d, !this.nusxa && this.holder?.id === A ? { tutdi: true, kalit } : this.refused());
      return d.promise;
    },
    ber: () => {
      const d = deferred<TutishJavobi>();
      if (this.nusxa || this.holder?.tur === 'ish') this.answer(d, this.refused());
      else if (this.holder === null || this.holder.id === A) {
        if (this.holder === null) this.give(A, 'muharrir');
        this.answer(d, { tutdi: true, kalit });
      } else this.aBer = d;
      return d.promise;
    },
    qoy: () => {
      if (this.holder?.id !== A) return Promise.resolve(null);
      if (this.bKutadi && !this.closed && (this.dirty || this.typing)) this.violations.push('let go for an asker with edits not landed');
      if (this.bKutadi) {
        this.bKutadi = false;
        this.give('B', 'muharrir');
      } else {
        this.holder = null;
        this.emit(null, null);
      }
      return Promise.resolve(null);
    },
    tingla: (tutish, sorov, yangilandi) => {
      this.listeners = { tutish, sorov, yangilandi };
      return Promise.resolve(() => {
        this.listeners = null;
      });
    },
  };

  open(): void {
    this.keeper = new HoldKeeper(A, this.bridge, {
      maydonniYoz: async () => {
        if (!this.typing) return;
        this.typing = false;
        this.dirty = true;
        this.tahrirlar++;
      },
      yoz: () => {
        const d = deferred<boolean>();
        this.disk.push({ tur: 'yoz', d, tahrirlar: this.tahrirlar });
        return d.promise;
      },
      oqi: async () => {
        const d = deferred<boolean>();
        this.disk.push({ tur: 'oqi', d, tahrirlar: this.tahrirlar });
        await d.promise;
      },
      ketganniQoy: async () => {
        await this.ketgan?.promise;
        this.qoyildi++;
      },
      ozgardi: () => undefined,
    });
    void this.keeper.och();
  }

  /** Runs one step of the world. */
  async step(a: Action): Promise<void> {
    switch (a.tur) {
      case 'yetkaz':
        this.wire.shift()?.();
        break;
      case 'disk': {
        const i = this.disk.length === 0 ? -1 : a.qaysi % this.disk.length;
        if (i < 0) break;
        const [w] = this.disk.splice(i, 1);
        const landed = w!.tur === 'oqi' || !a.xato;
        // A write that landed holds every edit made before it started.
        if (w!.tur === 'yoz' && landed && this.tahrirlar === w!.tahrirlar) this.dirty = false;
        w!.d.resolve(landed);
        break;
      }
      case 'bTut':
        if (!this.nusxa && this.holder === null) this.give('B', 'muharrir');
        break;
      case 'bQoy':
        if (this.holder?.id === 'B' || this.holder?.id === 'R') {
          this.holder = null;
          this.emit(null, null);
        }
        break;
      case 'bBer':
        if (this.holder?.id === A && !this.bKutadi && this.listeners) {
          this.bKutadi = true;
          const l = this.listeners;
          this.wire.push(() => l.sorov({ kalit, tutuvchi: A }));
        }
        break;
      case 'besSoniya':
        // The host's wait ended: the one that did not let go loses the hold.
        if (this.bKutadi && this.holder?.id === A) {
          this.bKutadi = false;
          this.give('B', 'muharrir');
        }
        if (this.aBer && this.holder?.id === 'B') {
          this.give(A, 'muharrir');
          this.answer(this.aBer, { tutdi: true, kalit });
          this.aBer = null;
        }
        break;
      case 'bJavob':
        // B lets go for A's request.
        if (this.aBer && this.holder?.id === 'B') {
          this.give(A, 'muharrir');
          this.answer(this.aBer, { tutdi: true, kalit });
          this.aBer = null;
        }
        break;
      case 'ish':
        if (!this.nusxa && this.holder === null) this.give('R', 'ish');
        break;
      case 'nusxa':
        if (this.holder === null) this.nusxa = !this.nusxa;
        break;
      case 'ol':
        void this.keeper.ol();
        break;
      case 'tahrir':
        if (this.keeper.tahrirMumkin()) {
          this.dirty = true;
          this.tahrirlar++;
        }
        break;
      case 'yaz':
        if (this.keeper.tahrirMumkin()) this.typing = true;
        break;
      case 'fokus':
        this.keeper.fokus();
        break;
      case 'uzilish':
        this.listeners?.yangilandi();
        break;
      case 'ket':
        if (!this.closed) {
          this.closed = true;
          this.typing = false;
          void this.keeper.yop();
        }
        break;
    }
    await flush();
    if (!this.keeper) return;
    if (this.keeper.tahrirMumkin() && !this.lastSays) this.violations.push(`edits while the last word says another holds (${a.tur})`);
    if (this.closed && this.keeper.tahrirMumkin()) this.violations.push('edits after leaving');
  }
}

type Action =
  | { tur: 'yetkaz' | 'bTut' | 'bQoy' | 'bBer' | 'besSoniya' | 'bJavob' | 'ish' | 'nusxa' | 'ol' | 'tahrir' | 'yaz' | 'fokus' | 'uzilish' | 'ket' }
  | { tur: 'disk'; qaysi: number; xato: boolean };

const simple = ['bTut', 'bQoy', 'bBer', 'besSoniya', 'bJavob', 'ish', 'nusxa', 'ol', 'tahrir', 'yaz', 'fokus', 'uzilish', 'ket'] as const;
const action: fc.Arbitrary<Action> = fc.oneof(
  { weight: 6, arbitrary: fc.constant<Action>({ tur: 'yetkaz' }) },
  { weight: 3, arbitrary: fc.record({ tur: fc.constant('disk' as const), qaysi: fc.nat(5), xato: fc.boolean() }) },
  { weight: 8, arbitrary: fc.constantFrom(...simple).map((tur): Action => ({ tur })) },
);

/** Delivers everything still on the way. */
async function settle(w: FakeWorld): Promise<void> {
  await flush();
  for (let i = 0; i < 200 && (w.wire.length > 0 || w.disk.length > 0); i++) {
    await w.step(w.wire.length > 0 ? { tur: 'yetkaz' } : { tur: 'disk', qaysi: 0, xato: false });
  }
}

describe("an editor's hold of its project", () => {
  it('edits only while its last answer or event says it holds, and lets go for an asker only with everything landed', async () => {
    await fc.assert(
      fc.asyncProperty(fc.constantFrom<Action['tur'] | null>(null, 'bTut', 'ish', 'nusxa'), fc.array(action, { minLength: 1, maxLength: 30 }), async (oldin, steps) => {
        const w = new FakeWorld();
        // Opened alone, after another editor, while a run holds it, or while another copy does.
        if (oldin !== null) await w.step({ tur: oldin } as Action);
        w.open();
        await settle(w);
        for (const a of steps) await w.step(a);
        await settle(w);
        expect(w.violations).toEqual([]);
        // Once every message has arrived, it edits exactly when the host says it holds.
        if (!w.closed && !w.bKutadi) expect(w.keeper.tahrirMumkin()).toBe(w.holder?.id === A && !w.nusxa);
        await w.step({ tur: 'ket' });
        await settle(w);
      }),
      { numRuns: 500 },
    );
  });

  // One path each, told as the user sees it.
  const table: { nom: string; steps: Action[]; holat: TutishHolati['holat']; tahrir: boolean }[] = [
    { nom: 'opened first: it holds and edits', steps: [], holat: 'tutadi', tahrir: true },
    { nom: 'opened second: it shows the project read-only', steps: [{ tur: 'bTut' }], holat: 'korish', tahrir: false },
    { nom: 'the holder leaves: the view edits without a click', steps: [{ tur: 'bTut' }, { tur: 'bQoy' }], holat: 'tutadi', tahrir: true },
    { nom: 'a take-over the holder answers: it edits', steps: [{ tur: 'bTut' }, { tur: 'ol' }, { tur: 'bJavob' }], holat: 'tutadi', tahrir: true },
    { nom: 'a take-over the holder never answers: it edits after the wait', steps: [{ tur: 'bTut' }, { tur: 'ol' }, { tur: 'besSoniya' }], holat: 'tutadi', tahrir: true },
    { nom: 'a run holds it: no take-over, read-only', steps: [{ tur: 'ish' }, { tur: 'ol' }], holat: 'korish', tahrir: false },
    { nom: 'asked to let go: it writes, lets go and shows the project', steps: [{ tur: 'tahrir' }, { tur: 'bBer' }], holat: 'korish', tahrir: false },
    { nom: 'asked and never answering: it loses the hold', steps: [{ tur: 'bBer' }, { tur: 'besSoniya' }], holat: 'korish', tahrir: false },
  ];
  it.each(table)('$nom', async ({ steps, holat, tahrir }) => {
    const w = new FakeWorld();
    // The other editor opened first where the case begins with it.
    if (steps[0]?.tur === 'bTut' || steps[0]?.tur === 'ish') await w.step(steps.shift()!);
    w.open();
    await settle(w);
    for (const a of steps) {
      await w.step(a);
      await settle(w);
    }
    expect(w.keeper.holat.holat).toBe(holat);
    expect(w.keeper.tahrirMumkin()).toBe(tahrir);
    expect(w.violations).toEqual([]);
    await w.step({ tur: 'ket' });
        await settle(w);
  });

  it('answers a request only after the write of the field being typed landed', async () => {
    const w = new FakeWorld();
    w.open();
    await settle(w);
    await w.step({ tur: 'yaz' });
    await w.step({ tur: 'bBer' });
    await w.step({ tur: 'yetkaz' });
    // The field was committed and its write is on the way: the host still waits.
    expect(w.typing).toBe(false);
    expect(w.keeper.holat.holat).toBe('beryapti');
    expect(w.holder?.id).toBe(A);
    await w.step({ tur: 'disk', qaysi: 0, xato: false });
    expect(w.holder?.id).toBe('B');
    expect(w.violations).toEqual([]);
  });

  it('keeps editing when the write for an asker failed, and stops once the host gives the hold away', async () => {
    const w = new FakeWorld();
    w.open();
    await settle(w);
    await w.step({ tur: 'tahrir' });
    await w.step({ tur: 'bBer' });
    await w.step({ tur: 'yetkaz' });
    await w.step({ tur: 'disk', qaysi: 0, xato: true });
    expect(w.keeper.holat.holat).toBe('tutadi');
    expect(w.holder?.id).toBe(A);
    await w.step({ tur: 'besSoniya' });
    await settle(w);
    expect(w.keeper.tahrirMumkin()).toBe(false);
    expect(w.violations).toEqual([]);
  });

  it('asks again when the release of the holder arrives ahead of the answer that refused its first ask', async () => {
    const w = new FakeWorld();
    await w.step({ tur: 'bTut' });
    await settle(w);
    w.open();
    await flush();
    // B lets go after the host refused A; the release travels ahead of the refusal.
    await w.step({ tur: 'bQoy' });
    const [refusal, release] = w.wire.splice(0, 2);
    release!();
    refusal!();
    await settle(w);
    expect(w.keeper.holat.holat).toBe('tutadi');
    expect(w.keeper.tahrirMumkin()).toBe(true);
  });

  it("lays the gone holder's last edit before it reads the project, and edits only after both", async () => {
    const w = new FakeWorld();
    await w.step({ tur: 'bTut' });
    w.open();
    await settle(w);
    w.ketgan = deferred<void>();
    await w.step({ tur: 'bQoy' });
    await settle(w);
    expect(w.keeper.holat.holat).toBe('olyapti');
    expect(w.keeper.tahrirMumkin()).toBe(false);
    expect(w.disk.filter((d) => d.tur === 'oqi')).toEqual([]);
    w.ketgan.resolve();
    await flush();
    expect(w.qoyildi).toBe(1);
    expect(w.disk.length).toBeGreaterThan(0);
    expect(w.disk.every((d) => d.tur === 'oqi')).toBe(true);
    await settle(w);
    expect(w.keeper.tahrirMumkin()).toBe(true);
  });

  it('asks for no hold once its page is going', async () => {
    const w = new FakeWorld();
    let going = false;
    w.bridge.ketmoqda = () => going;
    await w.step({ tur: 'bTut' });
    w.open();
    await settle(w);
    going = true;
    await w.step({ tur: 'bQoy' });
    await settle(w);
    expect(w.holder).toBeNull();
    expect(w.keeper.tahrirMumkin()).toBe(false);
  });

  it('asks again while another copy holds the project, and edits once it is gone', async () => {
    const w = new FakeWorld();
    w.nusxa = true;
    w.open();
    await settle(w);
    expect(w.keeper.holat).toEqual({ holat: 'korish', egasi: 'nusxa', tur: null });
    w.nusxa = false;
    w.keeper.fokus();
    await settle(w);
    expect(w.keeper.tahrirMumkin()).toBe(true);
    await w.step({ tur: 'ket' });
        await settle(w);
  });
});
