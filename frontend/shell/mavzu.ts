// The colour theme: stored with the shared choices and carried by the root element's `data-mavzu`.
// "tizim" stays as written; the stylesheet follows the system's light or dark preference for it.
import { readStored } from '../ui/xotira';
import { sharedChoiceKeys, storeSharedChoice } from './umumiyTanlovlar';

export const themeKey = sharedChoiceKeys.mavzu;

/** The themes in display order. */
export const themeModes = ['qorongi', 'yorug', 'tizim'] as const;

export type Theme = (typeof themeModes)[number];

export const defaultTheme: Theme = 'qorongi';

function isTheme(qiymat: unknown): qiymat is Theme {
  return themeModes.includes(qiymat as Theme);
}

/** The stored theme; anything else, or storage that cannot be read, gives the dark theme. */
export function readTheme(): Theme {
  const saqlangan = readStored(themeKey);
  return isTheme(saqlangan) ? saqlangan : defaultTheme;
}

export function applyTheme(mavzu: Theme = readTheme()): void {
  document.documentElement.dataset.mavzu = mavzu;
}

let switching = 0;

/**
 * Shows the theme at once. The root carries "mavzu-almashmoqda" for two animation frames, during
 * which the stylesheet turns every transition off, so no colour fades on its own.
 */
export function showTheme(mavzu: Theme): void {
  const ildiz = document.documentElement;
  if (ildiz.dataset.mavzu === mavzu) return;
  switching += 1;
  ildiz.classList.add('mavzu-almashmoqda');
  applyTheme(mavzu);
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      switching -= 1;
      if (switching === 0) ildiz.classList.remove('mavzu-almashmoqda');
    }),
  );
}

/** Changes the theme at once and stores it. */
export function switchTheme(mavzu: Theme): void {
  showTheme(mavzu);
  storeSharedChoice('mavzu', mavzu);
}
