import { describe, expect, it } from 'vitest';
import { createPeakQueue, type PeakWorker } from './navbat';
import { PeakCollector } from './tepalar';

describe('peak bytes', () => {
  it('a one-second mono file at 44.1 kHz gives 50 bytes of its loudest samples', () => {
    const y = new PeakCollector();
    const kanal = new Float32Array(44100);
    kanal[0] = 0.5; // bin 0
    kanal[882] = -1; // 20 ms: bin 1, absolute value
    kanal[44099] = 0.1; // last bin
    y.add([kanal], 0, 44100);
    const t = y.finish();
    expect(t.length).toBe(50);
    expect([t[0], t[1], t[2], t[49]]).toEqual([128, 255, 0, 26]);
  });

  it('takes the loudest channel, places chunks by their timestamps and ends at the last bin with a sample', () => {
    const y = new PeakCollector();
    y.add([new Float32Array([0.2, 0.2]), new Float32Array([-0.6, 0])], 0.1, 1000);
    y.add([new Float32Array([0.4])], 0.0, 1000);
    const t = y.finish();
    expect(t.length).toBe(6); // 101 ms falls in bin 5
    expect([t[0], t[5]]).toEqual([102, 153]);
  });
});

class FakeWorker implements PeakWorker {
  static made: FakeWorker[] = [];
  sent: string[] = [];
  ended = false;
  onmessage: PeakWorker['onmessage'] = null;
  onerror: PeakWorker['onerror'] = null;
  constructor(private answer: (url: string) => Uint8Array | null | 'oqilmadi') {
    FakeWorker.made.push(this);
  }
  postMessage(x: { id: number; url: string }): void {
    this.sent.push(x.url);
    const javob = this.answer(x.url);
    const data = { tur: 'javob', id: x.id, url: x.url, tepalar: javob === 'oqilmadi' ? null : javob, oqilmadi: javob === 'oqilmadi' };
    queueMicrotask(() => this.onmessage?.({ data } as MessageEvent));
  }
  terminate(): void {
    this.ended = true;
  }
}

describe('the shared waveform worker', () => {
  it('decodes a file once for two views, serves a file without audio as null, and ends when idle', async () => {
    FakeWorker.made = [];
    const q = createPeakQueue(() => new FakeWorker((url) => (url === 'jim' ? null : new Uint8Array([1, 2]))));
    const [a, b, c, d] = await Promise.all([q.requestPeaks('a'), q.requestPeaks('a'), q.requestPeaks('jim'), q.requestPeaks('b')]);
    expect(a).toEqual(new Uint8Array([1, 2]));
    expect(b).toBe(a);
    expect(c).toBeNull();
    expect(d).toEqual(new Uint8Array([1, 2]));
    expect(FakeWorker.made).toHaveLength(1);
    expect(FakeWorker.made[0].sent).toEqual(['a', 'jim', 'b']);
    expect(FakeWorker.made[0].ended).toBe(true);
    // Cached answers need no worker.
    expect(await q.requestPeaks('jim')).toBeNull();
    expect(FakeWorker.made).toHaveLength(1);
  });

  it('tells a file whose sound could not be read from a file without sound', async () => {
    const q = createPeakQueue(() => new FakeWorker((url) => (url === 'buzuq' ? 'oqilmadi' : null)));
    expect(await Promise.all([q.requestPeaks('buzuq'), q.requestPeaks('jim')])).toEqual([null, null]);
    expect([q.unreadable('buzuq'), q.unreadable('jim')]).toEqual([true, false]);
  });
});
