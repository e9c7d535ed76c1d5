// A 2D context double for Node tests: it records every drawing call with the state it was made
// in, keeps save/restore of that state, and measures text at a fixed width per character.
import type { Kontekst } from '../asos';

export interface Chaqiruv {
  nom: string;
  args: unknown[];
  alfa: number;
  filter: string;
  font: string;
  fillStyle: unknown;
  strokeStyle: unknown;
  shadowColor: unknown;
  amal: string;
}

const holatMaydonlari = [
  'globalAlpha', 'filter', 'font', 'fillStyle', 'strokeStyle', 'lineWidth', 'globalCompositeOperation', 'textAlign',
  'textBaseline', 'direction', 'shadowColor', 'shadowBlur', 'shadowOffsetX', 'shadowOffsetY', 'imageSmoothingEnabled',
  'imageSmoothingQuality', 'lineCap', 'lineJoin',
] as const;

export interface YozuvchiKontekst {
  ctx: Kontekst;
  chaqiruvlar: Chaqiruv[];
  /** Only the calls with these names. */
  faqat(...nomlar: string[]): Chaqiruv[];
}

/** `belgiEni`: the measured width of one character, so a text of n characters measures n × it. */
export function yozuvchiKontekst(eni = 1920, boyi = 1080, belgiEni = 10): YozuvchiKontekst {
  const chaqiruvlar: Chaqiruv[] = [];
  const holat: Record<string, unknown> = {
    globalAlpha: 1, filter: 'none', font: '10px sans-serif', fillStyle: '#000000', strokeStyle: '#000000', lineWidth: 1,
    globalCompositeOperation: 'source-over', textAlign: 'start', textBaseline: 'alphabetic', direction: 'inherit',
    shadowColor: 'rgba(0, 0, 0, 0)', shadowBlur: 0, shadowOffsetX: 0, shadowOffsetY: 0, imageSmoothingEnabled: true,
    imageSmoothingQuality: 'low', lineCap: 'butt', lineJoin: 'miter',
  };
  const stek: Record<string, unknown>[] = [];
  const ozgacha: Record<string, (...args: unknown[]) => unknown> = {
    save: () => void stek.push({ ...holat }),
    restore: () => {
      const q = stek.pop();
      if (q) Object.assign(holat, q);
    },
    measureText: (matn: unknown) => ({ width: String(matn).length * belgiEni }),
    createLinearGradient: () => ({ addColorStop() {} }),
    createRadialGradient: () => ({ addColorStop() {} }),
    createPattern: () => ({}),
    getTransform: () => ({ a: 1, b: 0, c: 0, d: 1, e: 0, f: 0 }),
  };
  const canvas = { width: eni, height: boyi };
  const ctx = new Proxy({} as Record<string, unknown>, {
    get(_t, nom: string) {
      if (nom === 'canvas') return canvas;
      if ((holatMaydonlari as readonly string[]).includes(nom)) return holat[nom];
      return (...args: unknown[]) => {
        chaqiruvlar.push({
          nom, args, alfa: holat.globalAlpha as number, filter: holat.filter as string, font: holat.font as string,
          fillStyle: holat.fillStyle, strokeStyle: holat.strokeStyle, shadowColor: holat.shadowColor, amal: holat.globalCompositeOperation as string,
        });
        return ozgacha[nom]?.(...args);
      };
    },
    set(_t, nom: string, qiymat) {
      holat[nom] = qiymat;
      return true;
    },
  }) as unknown as Kontekst;
  return { ctx, chaqiruvlar, faqat: (...nomlar) => chaqiruvlar.filter((c) => nomlar.includes(c.nom)) };
}
