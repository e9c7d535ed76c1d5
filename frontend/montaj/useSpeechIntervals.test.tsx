// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { doc, ovoz } from '../project/namuna';
import { buildAudioPlan } from '../render/reja/ovoz';
import { evalEnvelope } from '../render/reja/egri';
import type { AudioLayer, MediaResolver } from '../render/reja/turlar';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { mount, settle, unmountAll } from '../ui/sinovYordami';
import { useSpeechIntervals, type SpeechIntervals } from './useSpeechIntervals';

vi.mock('../kopruk/buyruqlar/asos', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/asos')>()), toMediaUrl: (yol: string) => `media:${yol}` }));
// Speech 0..2 s and 5..8 s of the narration file: a 3 s pause.
vi.mock('./tepalar/usePeaks', () => ({ getSpeechIntervals: async () => [[0, 2000], [5000, 8000]] }));

afterEach(unmountAll);

const loyiha = doc({
  kliplar: [
    ovoz('n', 0, 8000, { manba: { tur: 'fayl', yol: '/l/ovoz/01 diktor.mp3' } }),
    ovoz('m', 0, 8000, { yolakId: 'y-musiqa', manba: { tur: 'fayl', yol: '/l/musiqa.mp3' } }),
  ],
});
const resolve: MediaResolver = (k) => (k.manba?.tur === 'fayl' ? { yol: k.manba.yol, turi: 'ovoz' } : null);

describe("the editor's sound plan", () => {
  it('brings the music back up in a narration pause once the narration is analysed', async () => {
    let plan: AudioLayer[] = [];
    let nutq: SpeechIntervals | null = null;
    function Probe() {
      nutq = useSpeechIntervals(loyiha, resolve);
      plan = buildAudioPlan(loyiha, resolve, toMediaUrl, nutq.bor);
      return null;
    }
    mount(<Probe />);
    await settle();
    const egri = plan.find((l) => l.id === 'm')!.egri!;
    expect(evalEnvelope(egri, 3500)).toBe(1);
    expect(evalEnvelope(egri, 1000)).toBeLessThan(1);
    expect(evalEnvelope(egri, 6000)).toBeLessThan(1);
    expect(await nutq!.ol('media:/l/ovoz/01 diktor.mp3')).toEqual([[0, 2000], [5000, 8000]]);
  });
});
