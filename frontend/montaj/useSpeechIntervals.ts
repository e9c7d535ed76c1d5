// Speech intervals of the files that duck the music, for the preview's sound plan and the export:
// each file is analysed once (the waveform worker caches it); the preview's plan is rebuilt when an
// analysis arrives, so music rises again in the narration's pauses.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import type { ProjectDoc } from '../project/turlar';
import { getDuckingSourceUrls } from '../render/reja/pasayish';
import type { MediaResolver, Oraliq, SpeechLookup } from '../render/reja/turlar';
import { getSpeechIntervals } from './tepalar/usePeaks';

export interface SpeechIntervals {
  /** What is known now: undefined while a file is being analysed (it then counts as speech throughout). */
  bor: SpeechLookup;
  /** A file's intervals once analysed; null when it has no readable sound. */
  ol: (url: string) => Promise<Oraliq[] | null>;
}

const analyse = (url: string) => getSpeechIntervals(url).catch(() => null);

export function useSpeechIntervals(loyiha: ProjectDoc, resolve: MediaResolver): SpeechIntervals {
  const [tahlil, setTahlil] = useState<ReadonlyMap<string, Oraliq[] | null>>(() => new Map());
  const urllar = getDuckingSourceUrls(loyiha, resolve, toMediaUrl);
  const kalit = urllar.join('\n');

  useEffect(() => {
    let tirik = true;
    for (const url of urllar) {
      if (tahlil.has(url)) continue;
      void analyse(url).then((oraliq) => {
        if (tirik) setTahlil((m) => (m.has(url) ? m : new Map(m).set(url, oraliq)));
      });
    }
    return () => {
      tirik = false;
    };
  }, [kalit]);

  const bor = useCallback<SpeechLookup>((url) => tahlil.get(url), [tahlil]);
  return useMemo(() => ({ bor, ol: analyse }), [bor]);
}
