// The media refresh: access to the project folder, the source package and every media and clip
// file, and the folders' scene-file lists, read on open, on window focus and every 10 s. A list
// that changed links files named like scene files to their scenes in every state of the history.
import { useEffect, useMemo, useRef, useState } from 'react';
import { linkFilesToScenes } from '../project/manbalar';
import type { FolderListing, ProjectDoc } from '../project/turlar';
import { errorText } from '../kopruk/buyruqlar/asos';
import { invokePapkaHolati } from '../kopruk/buyruqlar/loyiha';
import { invokeKutubxonaPapka } from '../kopruk/buyruqlar/montaj';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import type { Edit } from './useEditorState';

export const folderRefreshMs = 10000;

/** Every path the web view must be allowed to read for this project. */
export function mediaPaths(papka: string, loyiha: ProjectDoc): string[] {
  const yollar = new Set<string>([papka]);
  if (loyiha.manba) yollar.add(loyiha.manba.papka);
  for (const m of loyiha.media) yollar.add(m.yol);
  for (const k of loyiha.kliplar) if (k.manba?.tur === 'fayl') yollar.add(k.manba.yol);
  return [...yollar].sort();
}

const sameListing = (a: FolderListing | null, b: FolderListing | null) => JSON.stringify(a) === JSON.stringify(b);

export function useMediaRefresh(
  papka: string,
  loyiha: ProjectDoc,
  hammasiga: (f: Edit) => void,
  xato: (matn: string) => void,
  yoqiq: boolean,
  /** Told after each read of the folders (a read-only editor reads its stored project then too). */
  oqildi?: () => void,
): { royxat: FolderListing | null; paketRoyxati: FolderListing | null; kutubxona: string | null; yangila: () => void } {
  const [royxat, setRoyxat] = useState<FolderListing | null>(null);
  const [kutubxona, setKutubxona] = useState<string | null>(null);
  const [paketRoyxati, setPaketRoyxati] = useState<FolderListing | null>(null);
  const joriy = useRef({ royxat, paketRoyxati });
  joriy.current = { royxat, paketRoyxati };
  const paketPapka = loyiha.manba?.papka ?? null;
  const yollar = mediaPaths(papka, loyiha);
  const kalit = yollar.join('\n');

  const oqildiRef = useRef(oqildi);
  oqildiRef.current = oqildi;
  const oqi = useMemo(
    () => async () => {
      oqildiRef.current?.();
      try {
        const olish = async (p: string): Promise<FolderListing> => {
          const h = await invokePapkaHolati(p);
          return { papka: p, rasm: h.rasm, video: h.video };
        };
        const yangi = await olish(papka);
        const paket = paketPapka ? await olish(paketPapka).catch(() => null) : null;
        const { royxat: eski, paketRoyxati: eskiPaket } = joriy.current;
        if (sameListing(eski, yangi) && sameListing(eskiPaket, paket)) return;
        setRoyxat(yangi);
        setPaketRoyxati(paket);
        hammasiga((l) => linkFilesToScenes(l, yangi, paket));
      } catch (x) {
        xato(errorText(x));
      }
    },
    [papka, paketPapka],
  );

  useEffect(() => {
    if (!yoqiq) return;
    let tirik = true;
    invokeMediaRuxsat(yollar)
      .catch((x: unknown) => xato(errorText(x)))
      .then(() => {
        if (tirik) void oqi();
      });
    return () => {
      tirik = false;
    };
  }, [kalit, yoqiq]);

  useEffect(() => {
    if (!yoqiq) return;
    const fokus = () => void oqi();
    window.addEventListener('focus', fokus);
    const taymer = setInterval(fokus, folderRefreshMs);
    return () => {
      window.removeEventListener('focus', fokus);
      clearInterval(taymer);
    };
  }, [oqi, yoqiq]);

  useEffect(() => {
    if (!yoqiq) return;
    invokeKutubxonaPapka()
      .then(async (p) => {
        await invokeMediaRuxsat([p]);
        setKutubxona(p);
      })
      // Without the folder the library lists nothing: the reason is said, not hidden.
      .catch((x: unknown) => xato(errorText(x)));
  }, [yoqiq]);

  return { royxat, paketRoyxati, kutubxona, yangila: () => void oqi() };
}
