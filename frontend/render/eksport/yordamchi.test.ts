import { afterEach, describe, expect, test, vi } from 'vitest';
import type { EncodedSegment, SegmentPart } from './kodlash';
import type { ExportSettings } from './turlar';
import { helperEncoder, runHelper, type HelperEvent, type HelperMessage, type HelperPlatform, type HelperWorker } from './yordamchi';

const s: ExportSettings = { eni: 64, boyi: 36, fps: 30, jamiMs: 10_000, kodlash: 'cpu', reja: [], ovoz: [], suv: null, sinovXato: null };

/** An encoder that answers each frame at once with a one-byte packet holding its frame number. */
class FakeEncoder {
  encodeQueueSize = 0;
  private birinchi = true;
  constructor(private o: { output: (b: unknown, meta?: unknown) => void }) {}
  configure() {}
  addEventListener() {}
  encode(kadr: { timestamp: number; duration: number }, { keyFrame }: { keyFrame: boolean }) {
    const n = Math.round((kadr.timestamp * 30) / 1e6);
    const meta = this.birinchi ? { decoderConfig: { codec: 'avc1.640028', description: Uint8Array.of(1, 2) } } : undefined;
    this.birinchi = false;
    this.o.output({ byteLength: 1, copyTo: (d: Uint8Array) => (d[0] = n), timestamp: kadr.timestamp, duration: kadr.duration, type: keyFrame ? 'key' : 'delta' }, meta);
  }
  async flush() {}
}

afterEach(() => vi.unstubAllGlobals());

describe('a helper worker', () => {
  test('posts a run a second of video at a time, the rest with its answer', async () => {
    vi.stubGlobal('VideoEncoder', FakeEncoder);
    const log: string[] = [];
    const p: HelperPlatform = {
      tayyorla: async () => void log.push('tayyorla'),
      drawer: async () => {
        log.push('drawer');
        return { canvas: {} as OffscreenCanvas, oqilmadi: new Set(['k2']), chiz: async () => undefined, yop: () => undefined };
      },
      frameMaker: () => ({ kadr: async (timestamp, duration) => ({ timestamp, duration, close: () => undefined }) as unknown as VideoFrame }),
    };
    // The helper and the export worker's side of it, joined as the two workers are.
    let helper: ((x: HelperMessage) => void) | null = null;
    const w: HelperWorker = {
      postMessage: (x) => helper!(x),
      terminate: () => undefined,
      onmessage: null,
      onerror: null,
    };
    helper = runHelper({ postMessage: (x: HelperEvent) => queueMicrotask(() => w.onmessage?.({ data: x } as MessageEvent<HelperEvent>)) }, p);
    const encoder = helperEncoder(w, { tur: 'yordamchi', sozlama: s, config: { codec: 'avc1.640028', width: 64, height: 36, framerate: 30 }, kadrYoli: 'kanvas', rasmByudjeti: 1 });
    const qismlar: SegmentPart[] = [];
    const oxiri: EncodedSegment = await encoder.kodla(60, 135, (q) => void qismlar.push(q));
    const kadrlar = (q: SegmentPart) => q.paketlar.map((p) => p.data[0]);
    const oraliq = (dan: number, gacha: number) => Array.from({ length: gacha - dan }, (_, i) => dan + i);
    expect(qismlar.map(kadrlar)).toEqual([oraliq(60, 90), oraliq(90, 120)]);
    expect(kadrlar(oxiri)).toEqual(oraliq(120, 135));
    expect(qismlar[0].paketlar[0].kalit).toBe(true);
    expect(qismlar[0].decoderConfig?.codec).toBe('avc1.640028');
    expect(oxiri.oqilmadi).toEqual(['k2']);
    expect(log).toEqual(['tayyorla', 'drawer']);
    encoder.yop();
  });
});
