// The pictures the thumbnail editor offers and draws: the project's and the package's scene
// pictures, the thumbnail prompts of the queue, and every variant's base picture, decoded once.
import { useEffect, useState } from 'react';
import { invokePapkaHolati } from '../kopruk/buyruqlar/loyiha';
import { parsePromptQueue, type FolderListing } from '../project';
import { useTirik } from '../ui/useTirik';
import { thumbPictures } from './asosRasm';
import type { ThumbDoc, ThumbVariant } from './muqova';
import type { Picture } from './muqovaChizish';
import { baseKey, loadBasePicture } from './rasmYuklash';

export function useThumbPictures(papka: string, paket: FolderListing | null, doc: ThumbDoc) {
  const tirik = useTirik();
  const [rasmlar, setRasmlar] = useState<string[]>([]);
  const [ozRasmlar, setOzRasmlar] = useState<string[]>([]);
  const [navbatPrevyu, setNavbatPrevyu] = useState<{ id: string; sorov: string }[]>([]);
  const [pics, setPics] = useState<Record<string, Picture | 'xato' | 'kutilmoqda'>>({});

  const listPictures = async () => {
    try {
      const h = await invokePapkaHolati(papka);
      if (!tirik.current) return;
      setOzRasmlar(h.rasm);
      setRasmlar(thumbPictures([{ papka, rasm: h.rasm }, ...(paket ? [paket] : [])]));
      setNavbatPrevyu(h.promptlar ? parsePromptQueue(h.promptlar).sorovlar.filter((e) => e.tur === 'prevyu').map((e) => ({ id: e.id, sorov: e.sorov })) : []);
    } catch {
      // no pictures to offer
    }
  };

  // Every variant's base is loaded: the feed preview and the grades draw them all.
  const bases = doc.variantlar.flatMap((x) => (x.asos ? [x.asos] : []));
  const basesKey = bases.map(baseKey).join('\n');
  useEffect(() => {
    for (const a of bases) {
      const key = baseKey(a);
      if (pics[key] !== undefined) continue;
      setPics((m) => ({ ...m, [key]: m[key] ?? 'kutilmoqda' }));
      loadBasePicture(a).then(
        (p) => tirik.current && setPics((m) => ({ ...m, [key]: p })),
        () => tirik.current && setPics((m) => ({ ...m, [key]: 'xato' })),
      );
    }
  }, [basesKey]);

  const picOf = (x: ThumbVariant): Picture | null => {
    const p = x.asos ? pics[baseKey(x.asos)] : undefined;
    return p === undefined || typeof p === 'string' ? null : p;
  };
  useEffect(() => {
    void listPictures();
  }, [papka]);

  return { rasmlar, ozRasmlar, navbatPrevyu, listPictures, pics, picOf };
}
