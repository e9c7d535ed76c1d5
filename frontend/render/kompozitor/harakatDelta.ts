import type { HarakatDelta } from '../elementTurlari';

/** A motion delta with the fields a motion leaves alone at their neutral values. */
export function delta(q: Partial<HarakatDelta>): HarakatDelta {
  return { joyX: q.joyX ?? 0, joyY: q.joyY ?? 0, olcham: q.olcham ?? 1, burilish: q.burilish ?? 0 };
}
