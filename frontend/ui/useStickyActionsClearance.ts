// A dialog body whose last child is its row of actions keeps that row in sight while it scrolls. A
// line scrolled into view must stop above the row, whose height depends on how its buttons wrap, so
// the body's scroll padding follows the row's measured height.
import { useEffect, type RefObject } from 'react';

/** The custom property, in px, that the dialog stylesheet turns into the body's bottom scroll padding. */
export const actionsHeightProperty = '--amallar-boyi';

export function useStickyActionsClearance(tana: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const el = tana.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    let qator: Element | null = null;
    const olch = () => {
      if (qator === null) el.style.removeProperty(actionsHeightProperty);
      else el.style.setProperty(actionsHeightProperty, `${Math.ceil(qator.getBoundingClientRect().height)}px`);
    };
    const kuzat = new ResizeObserver(olch);
    const topish = () => {
      const oxirgi = el.lastElementChild;
      const yangi = oxirgi?.classList.contains('ek-amallar') ? oxirgi : null;
      if (yangi === qator) return;
      if (qator !== null) kuzat.unobserve(qator);
      qator = yangi;
      if (qator !== null) kuzat.observe(qator);
      olch();
    };
    topish();
    const bolalar = new MutationObserver(topish);
    bolalar.observe(el, { childList: true });
    return () => {
      kuzat.disconnect();
      bolalar.disconnect();
    };
  }, [tana]);
}
