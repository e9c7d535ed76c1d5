import type { ElementParametri } from '../elementTurlari';

/** The setting when it is a number within the parameter's range, else its default. */
export function readElementParam(parametr: ElementParametri, sozlama: Record<string, string | number> | undefined): number {
  const q = sozlama?.[parametr.kalit];
  return typeof q === 'number' && Number.isFinite(q) && q >= parametr.min && q <= parametr.max ? q : parametr.standart;
}
