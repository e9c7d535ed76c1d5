/// <reference types="vite/client" />
// The brand's picture for the side panel and the hero, embedded in the page as a data address.
// A rounded play triangle in the brand's violet with a small cyan spark; also the page's icon.
import logoSvg from '../belgi.svg?raw';

export interface BrandMark {
  url: string;
  /** `logo`: the mark on a transparent background; `ikonka`: the mark on its rounded tile. */
  tur: 'logo' | 'ikonka';
}

export const brandMark: BrandMark | null = {
  url: `data:image/svg+xml,${encodeURIComponent(logoSvg.trim())}`,
  tur: 'logo',
};
