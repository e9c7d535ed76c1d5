// Quality warnings of a thumbnail variant at its output size.
import { findFont, scriptsMissingInFont, type YozuvTizimi } from '../render/shriftlar';
import type { Format, ThumbVariant } from './muqova';
import type { TextBox } from './muqovaChizish';
import { lookFont } from './muqovaChizish';

export interface ThumbWarning {
  kod: 'matnYoq' | 'kopSoz' | 'asosYoq' | 'kichik' | 'shortsPast' | 'shortsMarkaz' | 'harf';
  son?: number;
  kattalash?: number;
  harflar?: YozuvTizimi[];
}

/** The Shorts player's central band, as fractions of the height. */
export const shortsBand = { top: 0.1484375, bottom: 0.8515625 };
/** Where the Shorts player's title zone starts, as a fraction of the height. */
export const bottomZone = 0.75;

/**
 * `enlargement` is how much the base picture is scaled at the output size (null without a base);
 * `box` is the text block at the output size `H` high.
 */
export function thumbnailWarnings(v: ThumbVariant, enlargement: number | null, format: Format, box: TextBox | null, H: number): ThumbWarning[] {
  const out: ThumbWarning[] = [];
  const words = v.matn.split(/\s+/u).filter((w) => w !== '');
  if (words.length === 0) out.push({ kod: 'matnYoq' });
  else if (words.length > 4) out.push({ kod: 'kopSoz', son: words.length });
  if (v.asos === null) out.push({ kod: 'asosYoq' });
  else if (enlargement !== null && enlargement > 1.2) out.push({ kod: 'kichik', kattalash: Math.round(enlargement * 10) / 10 });
  if (format === '9:16' && box !== null && words.length > 0) {
    const top = box.y / H;
    const bottom = (box.y + box.h) / H;
    if (bottom > bottomZone) out.push({ kod: 'shortsPast' });
    else if (top < shortsBand.top || bottom > shortsBand.bottom) out.push({ kod: 'shortsMarkaz' });
  }
  const font = lookFont(v.shablon).font ?? findFont('oswald');
  const missing = font ? scriptsMissingInFont(v.kattaHarf ? v.matn.toLocaleUpperCase() : v.matn, font) : [];
  if (missing.length > 0) out.push({ kod: 'harf', harflar: missing });
  return out;
}
