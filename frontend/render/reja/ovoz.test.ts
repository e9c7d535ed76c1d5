import { describe, expect, it } from 'vitest';
import { defaultTracks } from '../../project/hujjat';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { detectSpeechIntervals } from './nutq';
import { buildAudioPlan } from './ovoz';
import { computeDuckingIntervals, getDuckingSourceUrls } from './pasayish';
import { doc, klip, url, urlsiz } from './sinov';
import type { MediaResolver, Oraliq, ResolvedMedia } from './turlar';

const ovoz = (yol: string): ResolvedMedia => ({ yol, turi: 'ovoz' });

/** Every clip resolves to a sound file named after its id, unless the table says otherwise. */
function ovozlar(boshqa: Record<string, ResolvedMedia | null> = {}): MediaResolver {
  return (k: Clip) => (k.id in boshqa ? boshqa[k.id] : ovoz(`/p/${k.id}.mp3`));
}

const yopiq = (id: string) => defaultTracks().map((y) => (y.id === id ? { ...y, ochiq: false } : y));

describe('buildAudioPlan', () => {
  it('takes sound clips and unmuted video clips with their own volume and fades, sorted by start', () => {
    const loyiha = doc({
      kliplar: [
        klip('v', 'y-video', 'video', 3000, 2000, { jim: false, balandlik: 1.5, fadeKirish: 200, fadeChiqish: 300, kesim: 40, tezlik: 2 }),
        klip('jim', 'y-video', 'video', 0, 2000, { jim: true }),
        klip('o', 'y-ovoz', 'ovoz', 1000, 1000),
      ],
    });
    const plan = buildAudioPlan(loyiha, ovozlar({ v: { yol: '/p/v.mp4', turi: 'video' } }), url);
    expect(plan).toEqual([
      { id: 'o', url: 'asset:/p/o.mp3', boshlanish: 1000, davomiylik: 1000, kesim: 0, tezlik: 1, balandlik: 1, fadeKirish: 0, fadeChiqish: 0 },
      { id: 'v', url: 'asset:/p/v.mp4', boshlanish: 3000, davomiylik: 2000, kesim: 40, tezlik: 2, balandlik: 1.5, fadeKirish: 200, fadeChiqish: 300 },
    ]);
  });

  it.each<[string, Partial<ProjectDoc>, MediaResolver, boolean]>([
    ['a silent clip', { kliplar: [klip('o', 'y-ovoz', 'ovoz', 0, 1000, { balandlik: 0 })] }, ovozlar(), true],
    ['a clip on a closed track', { yolaklar: yopiq('y-ovoz'), kliplar: [klip('o', 'y-ovoz', 'ovoz', 0, 1000)] }, ovozlar(), true],
    ['a clip whose source is missing', { kliplar: [klip('o', 'y-ovoz', 'ovoz', 0, 1000)] }, ovozlar({ o: null }), true],
    ['a video clip that resolves to an image', { kliplar: [klip('v', 'y-video', 'video', 0, 1000)] }, ovozlar({ v: { yol: '/S001.png', turi: 'rasm' } }), true],
    ['a clip without a URL', { kliplar: [klip('o', 'y-ovoz', 'ovoz', 0, 1000)] }, ovozlar(), false],
    ['an image clip', { kliplar: [klip('r', 'y-video', 'rasm', 0, 1000)] }, ovozlar(), true],
  ])('leaves out %s', (_, qism, resolve, urlBor) => {
    expect(buildAudioPlan(doc(qism), resolve, urlBor ? url : urlsiz)).toEqual([]);
  });

  it('puts the ducking envelope on music clips only', () => {
    const loyiha = doc({
      kliplar: [
        klip('gap', 'y-ovoz', 'ovoz', 2000, 3000),
        klip('m', 'y-musiqa', 'ovoz', 0, 10000),
        klip('sfx', 'y-sfx', 'ovoz', 2500, 500),
      ],
      pasayish: { yoqiq: true, kuch: 0.3 },
    });
    const plan = buildAudioPlan(loyiha, ovozlar(), url);
    expect(plan.find((q) => q.id === 'm')?.egri).toEqual([
      { ms: 1800, kuch: 1 },
      { ms: 2000, kuch: 0.3 },
      { ms: 5000, kuch: 0.3 },
      { ms: 5400, kuch: 1 },
    ]);
    expect(plan.filter((q) => 'egri' in q).map((q) => q.id)).toEqual(['m']);
  });

  it('gives music no envelope when ducking is off', () => {
    const loyiha = doc({
      kliplar: [klip('gap', 'y-ovoz', 'ovoz', 2000, 3000), klip('m', 'y-musiqa', 'ovoz', 0, 10000)],
      pasayish: { yoqiq: false, kuch: 0.5 },
    });
    expect(buildAudioPlan(loyiha, ovozlar(), url).some((q) => 'egri' in q)).toBe(false);
  });
});

describe('ducking intervals', () => {
  const musiqa = klip('m', 'y-musiqa', 'ovoz', 0, 60000);
  const nutq = (jadval: Record<string, Oraliq[]>) => (u: string) => jadval[u] ?? null;

  it('ducks once across speech 900 ms apart and twice across speech 1000 ms apart', () => {
    for (const [orasi, kutilgan] of [
      [900, [[0, 4900]]],
      [1000, [[0, 2000], [3000, 5000]]],
    ] as const) {
      const loyiha = doc({
        kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 2000), klip('b', 'y-ovoz', 'ovoz', 2000 + orasi, 2000)],
      });
      expect(computeDuckingIntervals(loyiha, ovozlar(), url)).toEqual(kutilgan);
    }
  });

  it('carries analysed speech onto the timeline through the clip trim and speed, whole clip when not analysed', () => {
    const loyiha = doc({
      kliplar: [
        musiqa,
        klip('a', 'y-ovoz', 'ovoz', 10000, 4000, { kesim: 1000, tezlik: 2 }),
        klip('b', 'y-ovoz', 'ovoz', 20000, 3000),
      ],
    });
    const tahlil = nutq({ 'asset:/p/a.mp3': [[0, 2000], [3000, 5000], [8000, 12000]] });
    // [0, 2000] → [10000, 10500]; [3000, 5000] → [11000, 12000], merged with it; [8000, 12000] → [13500, 14000],
    // cut at the clip end.
    expect(computeDuckingIntervals(loyiha, ovozlar(), url, tahlil)).toEqual([[10000, 12000], [13500, 14000], [20000, 23000]]);
  });

  it('ducks the music under a voice file whose peaks all sit at one level', () => {
    // Level 9 is one whose threshold, unrounded, lands a hair above the level itself.
    const tahlil = nutq({ 'asset:/p/a.mp3': detectSpeechIntervals(new Uint8Array(150).fill(9)) });
    const loyiha = doc({ kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 2000, 3000)], pasayish: { yoqiq: true, kuch: 0.3 } });
    expect(computeDuckingIntervals(loyiha, ovozlar(), url, tahlil)).toEqual([[2000, 5000]]);
    expect(buildAudioPlan(loyiha, ovozlar(), url, tahlil).find((q) => q.id === 'm')?.egri).toEqual([
      { ms: 1800, kuch: 1 },
      { ms: 2000, kuch: 0.3 },
      { ms: 5000, kuch: 0.3 },
      { ms: 5400, kuch: 1 },
    ]);
  });

  it('counts a file analysed as having no speech as silent', () => {
    const loyiha = doc({ kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 4000)] });
    expect(computeDuckingIntervals(loyiha, ovozlar(), url, nutq({ 'asset:/p/a.mp3': [] }))).toEqual([]);
  });

  it('lets a music clip on a closed music track switch ducking on, while the clip itself stays out of the sound plan', () => {
    const loyiha = doc({ yolaklar: yopiq('y-musiqa'), kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 2000)] });
    expect(computeDuckingIntervals(loyiha, ovozlar(), url)).toEqual([[0, 2000]]);
    expect(buildAudioPlan(loyiha, ovozlar(), url).map((q) => q.id)).toEqual(['a']);
  });

  it.each<[string, Partial<ProjectDoc>]>([
    ['ducking is off', { kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 2000)], pasayish: { yoqiq: false, kuch: 0.5 } }],
    ['no clip lies on a music track', { kliplar: [klip('a', 'y-ovoz', 'ovoz', 0, 2000)] }],
    ['the voice is silent', { kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 2000, { balandlik: 0 })] }],
    ['the voice track is closed', { yolaklar: yopiq('y-ovoz'), kliplar: [musiqa, klip('a', 'y-ovoz', 'ovoz', 0, 2000)] }],
    ['the only speech is on an effects track', { kliplar: [musiqa, klip('a', 'y-sfx', 'ovoz', 0, 2000)] }],
  ])('finds no speech when %s', (_, qism) => {
    expect(computeDuckingIntervals(doc(qism), ovozlar(), url)).toEqual([]);
    expect(getDuckingSourceUrls(doc(qism), ovozlar(), url)).toEqual([]);
  });

  it('asks for each voice file once, and only for files that have a URL', () => {
    const loyiha = doc({
      kliplar: [
        musiqa,
        klip('a', 'y-ovoz', 'ovoz', 0, 2000),
        klip('b', 'y-ovoz', 'ovoz', 5000, 2000),
        klip('c', 'y-ovoz', 'ovoz', 9000, 2000),
      ],
    });
    const resolve = ovozlar({ b: ovoz('/p/a.mp3'), c: null });
    expect(getDuckingSourceUrls(loyiha, resolve, url)).toEqual(['asset:/p/a.mp3']);
    expect(getDuckingSourceUrls(loyiha, resolve, urlsiz)).toEqual([]);
  });
});
