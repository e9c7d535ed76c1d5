// Colour filters of still pictures, applied once per picture instead of on every frame: a canvas
// filter on a drawn picture costs as much as the drawing itself where the canvas has no graphics
// card behind it. The filters are colour operations, so filtering before scaling looks the same.
import { scratchCanvas } from './asos';
import { CopyCache } from './keshlar';

// Only the few pictures of the current frames need their copies; the budget keeps it that way.
const budget = 96 * 1024 * 1024;
const nusxalar = new CopyCache<OffscreenCanvas>(budget);

/** The picture with the filter applied, or null where it cannot be made (it is then drawn with the filter). */
export function filteredStill(rasm: CanvasImageSource, eni: number, boyi: number, filtr: string): OffscreenCanvas | null {
  const bor = nusxalar.ol(rasm as object, filtr);
  if (bor) return bor;
  const w = Math.round(eni);
  const h = Math.round(boyi);
  const bayt = w * h * 4;
  if (bayt > budget / 2) return null;
  const nusxa = scratchCanvas(w, h);
  const k = nusxa?.getContext('2d');
  if (!nusxa || !k) return null;
  k.filter = filtr;
  k.drawImage(rasm, 0, 0, w, h);
  nusxalar.qoy(rasm as object, filtr, nusxa, bayt);
  return nusxa;
}

/** Drops every copy (the pictures they were made from are gone). */
export function clearFilteredStills(): void {
  nusxalar.tozala();
}
