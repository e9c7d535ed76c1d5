// The autosave: a change of the present project waits 500 ms (a newer change restarts the wait),
// then the project is written. A failed write keeps the status "xato" and is retried with the
// next change; leaving the editor writes at once.
import type { ProjectDoc } from '../../project/turlar';

export type SaveStatus = 'tayyor' | 'kutilmoqda' | 'xato';

export const autosaveDelayMs = 500;

export interface SaveReport {
  holat: SaveStatus;
  xato: string | null;
}

export class AutoSave {
  private saqlangan: ProjectDoc;
  private kutayotgan: ProjectDoc | null = null;
  private taymer: ReturnType<typeof setTimeout> | null = null;
  private yozilmoqda: Promise<boolean> | null = null;

  constructor(
    loyiha: ProjectDoc,
    /** Writes the project; may answer what it wrote instead (a newer present that took in a change from elsewhere). */
    private readonly yoz: (loyiha: ProjectDoc) => Promise<ProjectDoc | void>,
    private readonly xabar: (r: SaveReport) => void,
    private readonly kutish = autosaveDelayMs,
    /** Whether a project other than the last written one is what is stored (a change from elsewhere). */
    private readonly saqlanganmi: (loyiha: ProjectDoc) => boolean = () => false,
  ) {
    this.saqlangan = loyiha;
  }

  /** The present project changed (or was set back). */
  ozgardi(loyiha: ProjectDoc): void {
    this.toxtat();
    // While a write is under way what is stored is about to change: the project waits and is
    // weighed again once that write has landed.
    if (this.yozilmoqda === null && this.yozilganmi(loyiha)) {
      this.kutayotgan = null;
      this.xabar({ holat: 'tayyor', xato: null });
      return;
    }
    this.kutayotgan = loyiha;
    this.xabar({ holat: 'kutilmoqda', xato: null });
    this.taymer = setTimeout(() => {
      this.taymer = null;
      void this.hozir();
    }, this.kutish);
  }

  /**
   * Writes what waits now, and again what changed during that write; true when the present project
   * is on disk.
   */
  async hozir(): Promise<boolean> {
    for (;;) {
      this.toxtat();
      while (this.yozilmoqda) await this.yozilmoqda;
      const loyiha = this.kutayotgan;
      if (loyiha === null) return true;
      if (this.yozilganmi(loyiha)) {
        this.kutayotgan = null;
        this.xabar({ holat: 'tayyor', xato: null });
        return true;
      }
      if (!(await this.yozBir(loyiha))) return false;
    }
  }

  private async yozBir(loyiha: ProjectDoc): Promise<boolean> {
    const ish = this.yoz(loyiha).then(
      (yozilgan) => {
        this.saqlangan = yozilgan ?? loyiha;
        if (this.kutayotgan === loyiha || this.kutayotgan === this.saqlangan) {
          this.kutayotgan = null;
          this.xabar({ holat: 'tayyor', xato: null });
        }
        return true;
      },
      (xato: unknown) => {
        if (this.kutayotgan === loyiha) this.xabar({ holat: 'xato', xato: xato instanceof Error ? xato.message : String(xato) });
        return false;
      },
    );
    this.yozilmoqda = ish;
    const natija = await ish;
    this.yozilmoqda = null;
    return natija;
  }

  private yozilganmi(loyiha: ProjectDoc): boolean {
    return loyiha === this.saqlangan || this.saqlanganmi(loyiha);
  }

  get kutmoqda(): boolean {
    return this.kutayotgan !== null;
  }

  yop(): void {
    this.toxtat();
  }

  private toxtat(): void {
    if (this.taymer !== null) clearTimeout(this.taymer);
    this.taymer = null;
  }
}
