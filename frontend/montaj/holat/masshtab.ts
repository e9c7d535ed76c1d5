// The timeline zoom in pixels per second, its steps, its logarithmic slider and "fit".
export const minZoom = 0.25;
export const maxZoom = 300;
export const startZoom = 24;

export function clampZoom(z: number): number {
  if (!Number.isFinite(z)) return startZoom;
  return Math.min(maxZoom, Math.max(minZoom, z));
}

export const zoomIn = (z: number): number => clampZoom(z * 1.25);
export const zoomOut = (z: number): number => clampZoom(z * 0.8);
/** Ctrl + wheel: up (negative delta) zooms in by 1.2. */
export const wheelZoom = (z: number, deltaY: number): number => clampZoom(deltaY < 0 ? z * 1.2 : z / 1.2);

export const sliderMin = Math.log(minZoom);
export const sliderMax = Math.log(maxZoom);
export const sliderStep = 0.01;
export const zoomToSlider = (z: number): number => Math.log(clampZoom(z));
export const sliderToZoom = (v: number): number => clampZoom(Math.exp(v));

/** The zoom at which the whole project fits the timeline (800 px before it is measured). */
export function fitZoom(taymlaynEni: number | null, loyihaMs: number): number {
  const eni = taymlaynEni ?? 800;
  return clampZoom((eni - 200) / Math.max(1, loyihaMs / 1000));
}

/** Keeps the time under the pointer in place when the zoom changes: the new scroll offset. */
export function scrollForZoom(scroll: number, nuqtaX: number, eski: number, yangi: number): number {
  const vaqt = (scroll + nuqtaX) / eski;
  return Math.max(0, vaqt * yangi - nuqtaX);
}
