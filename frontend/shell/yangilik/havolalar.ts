// The news document's social links for a component.
import { useEffect, useState } from 'react';
import { parseSocialLinks, type SocialLinks } from './hujjat';
import { fetchNewsOnce } from './olish';

/** The social links of the news document; empty until it has arrived. Asks once per mount. */
export function useSocialLinks(): SocialLinks {
  const [havolalar, setHavolalar] = useState<SocialLinks>({});
  useEffect(() => {
    let tirik = true;
    void fetchNewsOnce().then((hujjat) => {
      if (tirik) setHavolalar(parseSocialLinks(hujjat));
    });
    return () => {
      tirik = false;
    };
  }, []);
  return havolalar;
}
