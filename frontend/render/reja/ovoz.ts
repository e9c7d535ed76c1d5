// The sound plan: every audible clip with its resolved URL, volume, fades and, on music tracks,
// the ducking envelope.
import { getBaseName } from '../../project/nomlar';
import type { ProjectDoc } from '../../project/turlar';
import { duckingEnvelope } from './egri';
import { computeDuckingIntervals } from './pasayish';
import type { AudioLayer, MediaResolver, SpeechLookup, UrlMaker } from './turlar';

export function buildAudioPlan(
  loyiha: ProjectDoc,
  resolve: MediaResolver,
  toUrl: UrlMaker,
  nutq?: SpeechLookup,
): AudioLayer[] {
  const ochiq = new Set(loyiha.yolaklar.filter((y) => y.ochiq).map((y) => y.id));
  const musiqa = new Set(loyiha.yolaklar.filter((y) => y.tur === 'musiqa').map((y) => y.id));
  const egri = duckingEnvelope(computeDuckingIntervals(loyiha, resolve, toUrl, nutq), loyiha.pasayish.kuch);

  const reja: AudioLayer[] = [];
  for (const klip of loyiha.kliplar) {
    if (!ochiq.has(klip.yolakId) || !(klip.balandlik > 0)) continue;
    if (klip.turi !== 'ovoz' && !(klip.turi === 'video' && !klip.jim)) continue;
    const media = resolve(klip);
    if (!media || media.turi === 'rasm') continue;
    const url = toUrl(media.yol);
    if (!url) continue;
    const layer: AudioLayer = {
      id: klip.id,
      url,
      boshlanish: klip.boshlanish,
      davomiylik: klip.davomiylik,
      kesim: klip.kesim,
      tezlik: klip.tezlik,
      balandlik: klip.balandlik,
      fadeKirish: klip.fadeKirish,
      fadeChiqish: klip.fadeChiqish,
    };
    if (egri.length > 0 && musiqa.has(klip.yolakId)) layer.egri = egri.map((n) => ({ ...n }));
    reja.push(layer);
  }
  return reja.sort((a, b) => a.boshlanish - b.boshlanish);
}

/** The file name of a sound layer's clip, for messages; the clip id when it has no file. */
export function soundFileName(loyiha: ProjectDoc, resolve: MediaResolver, klipId: string): string {
  const klip = loyiha.kliplar.find((k) => k.id === klipId);
  const media = klip ? resolve(klip) : null;
  return media ? getBaseName(media.yol) : klipId;
}
