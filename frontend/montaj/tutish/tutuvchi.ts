// The editor's side of the editing hold of its project: one editor of a project edits, every other
// one follows the stored project read-only and may ask for the hold. The keeper is plain code over a
// small bridge (the host's commands and events), so that a fake bridge drives it in tests.
import type { BerSorovi, TutishJavobi, TutishOlayi, TutishTuri } from '../../kopruk/buyruqlar/tutish';

/**
 * Where the editor stands. `kutish`: asked, no answer yet. `tutadi`: holds and edits. `korish`:
 * another holds (`egasi`, `tur`). `beryapti`: asked to let go, writing what it has. `olyapti`: the
 * hold is its own or asked for, the stored project is being read before it edits (`oldin`: who held
 * it while the editor was read-only).
 */
export type TutishHolati =
  | { holat: 'kutish' }
  | { holat: 'tutadi' }
  | KorishHolati
  | { holat: 'beryapti' }
  | { holat: 'olyapti'; oldin: KorishHolati | null };

/** Another holds the project. */
export type KorishHolati = { holat: 'korish'; egasi: 'oyna' | 'nusxa'; tur: TutishTuri | null };

/** The host's commands and events of the hold, as the keeper uses them. */
export interface HoldBridge {
  tut(tutuvchi: string): Promise<TutishJavobi>;
  ber(tutuvchi: string): Promise<TutishJavobi>;
  qoy(tutuvchi: string): Promise<unknown>;
  /** Whether the page is going: a hold it asked for then would outlive it, bound to no socket. */
  ketmoqda?: () => boolean;
  /** Hears the hold's changes and the requests to let go; `yangilandi` runs when events may have been missed. */
  tingla(
    tutish: (e: TutishOlayi) => void,
    sorov: (e: BerSorovi) => void,
    yangilandi: () => void,
  ): Promise<() => void>;
}

/** What the keeper asks of the editor. */
export interface HoldEditor {
  /** Commits the field being typed in (its change becomes an edit). */
  maydonniYoz: () => Promise<void>;
  /** Writes what the editor has; true once it landed (or there was nothing to write). */
  yoz: () => Promise<boolean>;
  /** Reads the stored project and shows it, its history starting there. */
  oqi: () => Promise<void>;
  /** It holds now: the last edit of a holder whose page went is laid first, before `oqi`. */
  ketganniQoy?: () => Promise<void>;
  /** The keeper's state changed. */
  ozgardi: (h: TutishHolati) => void;
  /** A command failed: its sentence. */
  xato?: (x: unknown) => void;
}

/** How often an editor whose project another copy of the program holds asks again. */
export const copyRetryMs = 2000;

/** A random holder id of the form the host takes: 8..64 of [A-Za-z0-9_-]. */
export function newHolderId(): string {
  const b = new Uint8Array(12);
  crypto.getRandomValues(b);
  return `m${[...b].map((x) => x.toString(16).padStart(2, '0')).join('')}`;
}

export class HoldKeeper {
  private h: TutishHolati = { holat: 'kutish' };
  private kalit: string | null = null;
  /** Every change of state counts: a step that awaited goes on only when nothing changed meanwhile. */
  private n = 0;
  private yopiq = false;
  /** It let go to an asker: a release heard next is the hand-over's, not a free hold. */
  private berdi = false;
  /** A release was heard before the first answer named the project: a refusal then is asked again. */
  private erkinEshitildi = false;
  private toxtat: (() => void) | null = null;
  private qoyish: Promise<unknown> | null = null;
  private taymer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    readonly tutuvchi: string,
    private readonly koprik: HoldBridge,
    private readonly e: HoldEditor,
  ) {}

  get holat(): TutishHolati {
    return this.h;
  }

  /** Whether the editor may change the project now. */
  tahrirMumkin(): boolean {
    return this.h.holat === 'tutadi' && !this.yopiq;
  }

  /** Whether what it writes is its own (it holds, or writes before letting go). */
  yozishMumkin(): boolean {
    return this.h.holat === 'tutadi' || this.h.holat === 'beryapti';
  }

  /** Whether the editor shows the stored project as it is written (a change from elsewhere replaces what it shows). */
  ergashadi(): boolean {
    return !this.yozishMumkin();
  }

  /** Hears the events, then asks for the hold. */
  async och(): Promise<void> {
    try {
      const toxtat = await this.koprik.tingla(
        (e) => this.olay(e),
        (e) => void this.sorov(e),
        () => {
          if (this.h.holat !== 'beryapti') void this.sora();
        },
      );
      if (this.yopiq) toxtat();
      else this.toxtat = toxtat;
    } catch (x) {
      this.e.xato?.(x);
    }
    if (!this.yopiq) await this.sora();
  }

  private set(h: TutishHolati): void {
    this.n++;
    this.h = h;
    if (this.taymer !== null) clearTimeout(this.taymer);
    this.taymer = null;
    if (h.holat === 'korish' && h.egasi === 'nusxa' && !this.yopiq) this.taymer = setTimeout(() => void this.sora(), copyRetryMs);
    if (!this.yopiq) this.e.ozgardi(h);
  }

  /** It holds: the stored project is read, then it edits (unless something changed meanwhile). */
  private async tutdi(): Promise<void> {
    this.berdi = false;
    if (this.yopiq) {
      void this.koprik.qoy(this.tutuvchi).catch(() => undefined);
      return;
    }
    if (this.h.holat === 'tutadi' || this.h.holat === 'beryapti') return;
    this.set({ holat: 'olyapti', oldin: this.oldin() });
    const n = this.n;
    // The answer and the event of one take both come here: the gone holder's edit is laid once.
    this.qoyish ??= Promise.resolve(this.e.ketganniQoy?.())
      .catch((x: unknown) => this.e.xato?.(x))
      .finally(() => (this.qoyish = null));
    await this.qoyish;
    try {
      await this.e.oqi();
    } catch (x) {
      this.e.xato?.(x);
    }
    if (this.n === n && !this.yopiq) this.set({ holat: 'tutadi' });
  }

  private oldin(): KorishHolati | null {
    return this.h.holat === 'korish' ? this.h : this.h.holat === 'olyapti' ? this.h.oldin : null;
  }

  private async birOzgardi(h: KorishHolati): Promise<void> {
    const edi = this.h.holat;
    this.set(h);
    // A hold lost, or let go: what it shows becomes the stored project.
    if (edi === 'tutadi' || edi === 'beryapti' || edi === 'olyapti') {
      try {
        await this.e.oqi();
      } catch (x) {
        this.e.xato?.(x);
      }
    }
  }

  private javob(j: TutishJavobi): void {
    if (this.yopiq) {
      if (j.tutdi) void this.koprik.qoy(this.tutuvchi).catch(() => undefined);
      return;
    }
    const birinchi = this.kalit === null;
    this.kalit = j.kalit;
    if (j.tutdi) void this.tutdi();
    else {
      void this.birOzgardi({ holat: 'korish', egasi: j.egasi, tur: j.tur });
      // The host may send a release it made after this answer ahead of it.
      if (birinchi && this.erkinEshitildi) void this.sora();
    }
    this.erkinEshitildi = false;
  }

  /** Asks for the hold when it is free. */
  async sora(): Promise<void> {
    if (this.yopiq || this.koprik.ketmoqda?.()) return;
    try {
      this.javob(await this.koprik.tut(this.tutuvchi));
    } catch (x) {
      this.e.xato?.(x);
      // Without an answer the editor does not edit: it asks again a little later.
      if (this.h.holat === 'kutish' && !this.yopiq && this.taymer === null) {
        this.taymer = setTimeout(() => {
          this.taymer = null;
          void this.sora();
        }, copyRetryMs);
      }
    }
  }

  /** Asks the holder to write what it has and let go, then holds. */
  async ol(): Promise<void> {
    if (this.yopiq || this.h.holat !== 'korish') return;
    this.set({ holat: 'olyapti', oldin: this.h });
    try {
      this.javob(await this.koprik.ber(this.tutuvchi));
    } catch (x) {
      this.e.xato?.(x);
      if (this.holat.holat === 'olyapti') void this.sora();
    }
  }

  olay(e: TutishOlayi): void {
    if (this.yopiq) return;
    if (this.kalit === null) {
      if (e.tutuvchi === null) this.erkinEshitildi = true;
      return;
    }
    if (e.kalit !== this.kalit) return;
    if (e.tutuvchi === this.tutuvchi) {
      void this.tutdi();
      return;
    }
    if (e.tutuvchi !== null) {
      this.berdi = false;
      void this.birOzgardi({ holat: 'korish', egasi: 'oyna', tur: e.tur });
      return;
    }
    // Let go: a view asks for it, unless it let go itself to an asker about to hold. A holder told
    // its hold went stops editing until the host answers again.
    if (this.h.holat === 'tutadi' || this.h.holat === 'beryapti') {
      this.set({ holat: 'kutish' });
      void this.sora();
    } else if (this.h.holat === 'korish' && !this.berdi) void this.sora();
  }

  /** Another editor asks this one to let go: it commits the field being typed, writes, then lets go. */
  async sorov(e: BerSorovi): Promise<void> {
    if (this.yopiq || e.tutuvchi !== this.tutuvchi || (this.kalit !== null && e.kalit !== this.kalit)) return;
    if (this.h.holat === 'kutish' || this.h.holat === 'olyapti') {
      // Held but not edited yet: nothing to write.
      this.berdi = true;
      this.set({ holat: 'korish', egasi: 'oyna', tur: 'muharrir' });
      await this.koprik.qoy(this.tutuvchi).catch((x: unknown) => this.e.xato?.(x));
      return;
    }
    if (this.h.holat !== 'tutadi') return;
    await this.e.maydonniYoz();
    if (this.h.holat !== 'tutadi') return;
    this.set({ holat: 'beryapti' });
    const n = this.n;
    let yozildi = false;
    try {
      yozildi = await this.e.yoz();
    } catch (x) {
      this.e.xato?.(x);
    }
    if (this.n !== n) return;
    if (!yozildi) {
      // Nothing it has is lost: it keeps editing; the asker gets the hold once the host's wait ends.
      this.set({ holat: 'tutadi' });
      return;
    }
    this.berdi = true;
    this.set({ holat: 'korish', egasi: 'oyna', tur: 'muharrir' });
    try {
      await this.koprik.qoy(this.tutuvchi);
    } catch (x) {
      this.e.xato?.(x);
    }
  }

  /** Window focus: another copy's hold is asked again. */
  fokus(): void {
    if (this.h.holat === 'korish' && this.h.egasi === 'nusxa') void this.sora();
  }

  /** Leaving the editor: writes what it has, then lets go. */
  async yop(): Promise<void> {
    if (this.yopiq) return;
    const edi = this.h.holat;
    this.yopiq = true;
    this.toxtat?.();
    this.toxtat = null;
    if (this.taymer !== null) clearTimeout(this.taymer);
    if (edi !== 'tutadi' && edi !== 'beryapti' && edi !== 'olyapti') return;
    // A write under way for an asker is waited for with the rest.
    if (edi === 'tutadi' || edi === 'beryapti') await this.e.yoz().catch(() => false);
    this.h = { holat: 'kutish' };
    await this.koprik.qoy(this.tutuvchi).catch(() => undefined);
  }

  /** The page is going: whether it holds (its last write then carries the release). */
  ketmoqda(): boolean {
    return this.yozishMumkin() && !this.yopiq;
  }
}
