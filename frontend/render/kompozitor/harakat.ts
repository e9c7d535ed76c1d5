// Motion presets over time, and the keyframed placement of a clip that they are laid over.
import type { ElementKatalogi, HarakatDelta } from '../elementTurlari';
import { evalKeyframesAt } from '../../project/kadr';
import type { ClipTransform, MotionPreset, RenderLayer } from '../reja/turlar';
import { clamp, easeOutCubic, smoothstep } from './asos';

export { evalKeyframesAt };

export const motionEasings = ['tekis', 'yumshoq', 'sekinlashib'] as const;

/** "yumshoq": smoothstep; "sekinlashib": ease-out cubic; anything else linear. */
export function applyEasing(egri: string | undefined, p: number): number {
  if (egri === 'yumshoq') return smoothstep(p);
  if (egri === 'sekinlashib') return easeOutCubic(p);
  return p;
}

export type MotionEvaluator = (preset: MotionPreset, ulush: number, davomiylik?: number) => HarakatDelta | null;

/** Gentle motions are eased by the preset's `yumshoq`; accent motions keep their own rhythm. */
export function makeMotionEvaluator(katalog: Pick<ElementKatalogi, 'harakat'>): MotionEvaluator {
  return (preset, ulush, davomiylik = 4000) => {
    const harakat = katalog.harakat.get(preset.id);
    if (!harakat) return null;
    const p = (harakat.toifa ?? 'sokin') === 'sokin' ? applyEasing(preset.yumshoq, ulush) : ulush;
    return harakat.hisob(p, preset.kuch, davomiylik);
  };
}

/** Progress through the clip at timeline time t, 0..1 (0 for a clip without length). */
export function clipProgress(klip: Pick<RenderLayer, 'boshlanish' | 'davomiylik'>, t: number): number {
  return klip.davomiylik > 0 ? clamp((t - klip.boshlanish) / klip.davomiylik) : 0;
}

/** The keyframed transform at t with the clip's motion laid over it. */
export function evalClipTransformAt(
  klip: Pick<RenderLayer, 'boshlanish' | 'davomiylik' | 'kadr' | 'nuqtalar' | 'harakat'>,
  t: number,
  hisob: MotionEvaluator,
): ClipTransform {
  const kadr = evalKeyframesAt(klip.nuqtalar, t - klip.boshlanish, klip.kadr);
  if (!klip.harakat) return kadr;
  const delta = hisob(klip.harakat, clipProgress(klip, t), klip.davomiylik);
  if (!delta) return kadr;
  return {
    joyX: kadr.joyX + delta.joyX,
    joyY: kadr.joyY + delta.joyY,
    olcham: kadr.olcham * delta.olcham,
    burilish: kadr.burilish + delta.burilish,
  };
}
