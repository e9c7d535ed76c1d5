// Files dragged onto the web view. The host reports four phases with physical-pixel positions
// (event "oyna:tashlash"); the page sees three, in CSS pixels.

export interface DropEvent {
  tur: 'ustida' | 'tashlandi' | 'chiqdi';
  x: number;
  y: number;
  yollar: string[];
}

/** The payload of the host's event "oyna:tashlash". */
export interface HostDropPhase {
  tur: 'kirdi' | 'ustida' | 'tashlandi' | 'chiqdi';
  x: number;
  y: number;
  yollar: string[];
}

/** Maps one phase reported by the host; null for a payload that is not a phase. */
export function dropEventFromHost(yuk: unknown, pikselNisbati: number): DropEvent | null {
  if (typeof yuk !== 'object' || yuk === null) return null;
  const bosqich = yuk as Partial<HostDropPhase>;
  if (bosqich.tur === 'chiqdi') return { tur: 'chiqdi', x: 0, y: 0, yollar: [] };
  const x = Number(bosqich.x) / pikselNisbati;
  const y = Number(bosqich.y) / pikselNisbati;
  switch (bosqich.tur) {
    case 'tashlandi':
      return { tur: 'tashlandi', x, y, yollar: Array.isArray(bosqich.yollar) ? bosqich.yollar.filter((yol) => typeof yol === 'string') : [] };
    case 'kirdi':
    case 'ustida':
      // The paths that come with the enter phase are not passed on.
      return { tur: 'ustida', x, y, yollar: [] };
    default:
      return null;
  }
}
