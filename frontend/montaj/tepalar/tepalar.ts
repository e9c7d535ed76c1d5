// Waveform peaks: one byte per 20 ms, the loudest sample of any channel in that span.

export const peakBinMs = 20;

/** Collects decoded chunks into peak bytes; chunks may come in any order and overlap. */
export class PeakCollector {
  private bins = new Uint8Array(1024);
  private used = 0;

  /** One decoded chunk: its planes (one per channel), its start in seconds and its sample rate. */
  add(kanallar: readonly Float32Array[], boshlanishS: number, namunaTezligi: number): void {
    if (kanallar.length === 0 || !(namunaTezligi > 0)) return;
    const n = kanallar[0].length;
    for (let i = 0; i < n; i++) {
      const vaqtMs = (boshlanishS + i / namunaTezligi) * 1000;
      if (!(vaqtMs >= 0)) continue;
      const bin = Math.floor(vaqtMs / peakBinMs);
      let eng = 0;
      for (const kanal of kanallar) {
        const x = Math.abs(kanal[i]);
        if (x > eng) eng = x;
      }
      this.put(bin, Math.min(255, Math.round(255 * eng)));
    }
  }

  private put(bin: number, qiymat: number): void {
    if (bin >= this.bins.length) {
      const katta = new Uint8Array(Math.max(bin + 1, this.bins.length * 2));
      katta.set(this.bins);
      this.bins = katta;
    }
    if (qiymat > this.bins[bin]) this.bins[bin] = qiymat;
    if (bin + 1 > this.used) this.used = bin + 1;
  }

  /** The peaks up to the last bin that received a sample. */
  finish(): Uint8Array {
    return this.bins.slice(0, this.used);
  }
}
