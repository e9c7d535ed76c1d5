// The image models and sizes the AI settings offer, and the price of one picture.

export const imageModels = ['gemini-nano-banana-2.1', 'gemini-3-pro-image'] as const;

export const imageSizes = ['1K', '2K', '4K'] as const;

const prices: Readonly<Record<string, Readonly<Record<string, number>>>> = {
  'gemini-nano-banana-2.1': { '1K': 0.0336, '2K': 0.0504, '4K': 0.113 },
  'gemini-3-pro-image': { '1K': 0.134, '2K': 0.134, '4K': 0.24 },
};

/** Dollars for one picture, or null for a model or size without a known price. */
export function imagePrice(model: string, olcham: string): number | null {
  if (!Object.hasOwn(prices, model) || !Object.hasOwn(prices[model], olcham)) return null;
  return prices[model][olcham];
}

/** `count` pictures in dollars rounded to cents, or null without a price. */
export function estimateCost(soni: number, narx: number | null): number | null {
  return narx === null ? null : Math.round(soni * narx * 100) / 100;
}

/** "?" without a price; below $0.1 three decimals less one trailing zero, else two. */
export function formatUsd(narx: number | null): string {
  if (narx === null) return '?';
  if (narx < 0.1) {
    const uch = narx.toFixed(3);
    return `$${uch.endsWith('0') ? uch.slice(0, -1) : uch}`;
  }
  return `$${narx.toFixed(2)}`;
}
