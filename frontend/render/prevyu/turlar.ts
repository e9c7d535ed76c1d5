// Messages between the player panel and its preview worker.
import type { WatermarkSettings } from '../kompozitor';
import type { RenderLayer } from '../reja/turlar';
import { readStored, writeStored } from '../../ui/xotira';

export type PlayerWorkerMessage =
  | { tur: 'boshla'; canvas: OffscreenCanvas }
  | { tur: 'olcham'; eni: number; boyi: number }
  | { tur: 'reja'; reja: RenderLayer[] }
  | { tur: 'suv'; suv: WatermarkSettings | null }
  | { tur: 'vaqt'; ms: number; ijro: boolean };

/** A layer's box in frame fractions. */
export interface FrameBox {
  x: number;
  y: number;
  eni: number;
  boyi: number;
}

export type PlayerWorkerEvent =
  | {
      tur: 'kadr';
      ms: number;
      aniq: boolean;
      media: [string, number, number][];
      qutilar: [string, FrameBox | null][];
    }
  | { tur: 'fps'; fps: number }
  | { tur: 'xato'; matn: string };

export type PreviewQuality = 'yuqori' | 'orta' | 'past';

export const qualityShortSide: Record<PreviewQuality, number> = { yuqori: 1080, orta: 720, past: 480 };
export const qualityKey = 'pleyer:sifat';

export function readQuality(): PreviewQuality {
  const v = readStored(qualityKey);
  return v === 'yuqori' || v === 'orta' || v === 'past' ? v : 'orta';
}

export function storeQuality(q: PreviewQuality): void {
  writeStored(qualityKey, q);
}

/** All of the last three rates below 15 frames per second. */
export function isPlaybackStalling(oxirgilar: readonly number[]): boolean {
  return oxirgilar.length >= 3 && oxirgilar.slice(-3).every((f) => f < 15);
}
