// Motion preset previews, presets laid in turn over every picture, and the frame filter that the
// project's drawing style recommends.
import type { MotionEvaluator } from '../../render/katalog';
import { isTrackLocked } from '../../project/tahrir/asos';
import type { MotionPreset, ProjectDoc } from '../../project/turlar';
import { setMotionPreset } from './kadrTahrir';

/** One preview cycle of a motion card, ms. */
export const motionPreviewCycleMs = 2600;

/** Samples per cycle: enough for the camera shake's fastest wave (about 13 Hz) to stay visible. */
const previewSamples = 104;

/**
 * The CSS keyframes of a card's preview: the picture moved by the preset over one cycle, as if the
 * clip lasted one cycle. Translations are shares of the picture's own box, like the frame fractions
 * of the compositor. An unknown preset gives no keyframes.
 */
export function motionPreviewFrames(hisob: MotionEvaluator, preset: MotionPreset): Keyframe[] {
  const kadrlar: Keyframe[] = [];
  for (let i = 0; i <= previewSamples; i++) {
    const p = i / previewSamples;
    const d = hisob(preset, p, motionPreviewCycleMs);
    if (!d) return [];
    const x = (d.joyX * 100).toFixed(3);
    const y = (d.joyY * 100).toFixed(3);
    kadrlar.push({ offset: p, transform: `translate(${x}%, ${y}%) rotate(${d.burilish.toFixed(3)}deg) scale(${d.olcham.toFixed(4)})` });
  }
  return kadrlar;
}

/**
 * The presets laid in turn over every unlocked picture and video clip, in timeline order (start,
 * then track order); an empty list changes nothing.
 */
export function applyMotionsInTurn(loyiha: ProjectDoc, presetlar: readonly MotionPreset[]): ProjectDoc {
  if (presetlar.length === 0) return loyiha;
  const yolakTartibi = new Map(loyiha.yolaklar.map((y, i) => [y.id, i]));
  const rasmlar = loyiha.kliplar
    .filter((k) => (k.turi === 'rasm' || k.turi === 'video') && !isTrackLocked(loyiha, k.yolakId))
    .sort((a, b) => a.boshlanish - b.boshlanish || (yolakTartibi.get(a.yolakId) ?? 0) - (yolakTartibi.get(b.yolakId) ?? 0));
  let natija = loyiha;
  rasmlar.forEach((k, i) => {
    natija = setMotionPreset(natija, k.id, presetlar[i % presetlar.length]);
  });
  return natija;
}

/** Takes the preset off every unlocked picture and video clip. */
export function removeMotions(loyiha: ProjectDoc): ProjectDoc {
  let natija = loyiha;
  for (const k of loyiha.kliplar) {
    if ((k.turi === 'rasm' || k.turi === 'video') && !isTrackLocked(loyiha, k.yolakId)) natija = setMotionPreset(natija, k.id, null);
  }
  return natija;
}

/**
 * The frame filter the project's drawing style recommends, when some unlocked picture or video
 * clip lacks it; else null.
 */
export function missingStyleFilter(loyiha: ProjectDoc): string | null {
  const filtr = loyiha.uslub?.kadrFiltr ?? null;
  if (!filtr) return null;
  const yetishmaydi = loyiha.kliplar.some((k) => (k.turi === 'rasm' || k.turi === 'video') && k.sozlama.filtr !== filtr && !isTrackLocked(loyiha, k.yolakId));
  return yetishmaydi ? filtr : null;
}
