// The thumbnail document of the open project: read from `prevyu.json`, edited as a function of the
// document as it is when the edit lands (an AI answer or a picked file arrives after a wait), and
// written a moment after each change.
import { useEffect, useRef, useState } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { invokePrevyuOqi, invokePrevyuYoz } from '../kopruk/buyruqlar/ssenariy';
import { uiText } from '../matnlar';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';
import { useTirik } from '../ui/useTirik';
import { emptyThumbDoc, parseThumbDoc, thumbDocForSave, updateChosenVariant, type Format, type ThumbDoc, type ThumbVariant } from './muqova';
import { putThumbDraft } from './prevyuQoralama';
import { useDelayedSave } from './useKechikibSaqla';

export type ThumbDocState = 'yuklanmoqda' | 'tayyor' | 'buzuq' | 'yangiroq';

export interface ThumbDocHook {
  holat: ThumbDocState;
  doc: ThumbDoc;
  /** Applies a change to whatever the document is by then. */
  ozgar: (f: (d: ThumbDoc) => ThumbDoc) => void;
  /** Changes the chosen variant. */
  tahrir: (patch: Partial<ThumbVariant>) => void;
}

export function useThumbDoc(papka: string, format: Format, saqlashXato: (matn: string) => void): ThumbDocHook {
  const tirik = useTirik();
  const [holat, setHolat] = useState<ThumbDocState>('yuklanmoqda');
  const [doc, setDoc] = useState<ThumbDoc>(() => emptyThumbDoc(format));
  const [ozgargan, setOzgargan] = useState(false);
  // The document on the screen and the one last read or written, for a page that goes unwritten.
  const docRef = useRef(doc);
  const asosRef = useRef<ThumbDoc | null>(null);

  useEffect(() => {
    invokePrevyuOqi(papka, 'prevyu.json').then(
      (matn) => {
        if (!tirik.current) return;
        const r = parseThumbDoc(matn, format);
        docRef.current = r.hujjat;
        asosRef.current = r.hujjat;
        setDoc(r.hujjat);
        setHolat(r.holat === 'yoq' ? 'tayyor' : r.holat);
      },
      () => tirik.current && setHolat('buzuq'),
    );
  }, [papka]);

  const saqla = async (d: ThumbDoc): Promise<boolean> => {
    try {
      await invokePrevyuYoz(papka, 'prevyu.json', JSON.stringify(thumbDocForSave(d), null, 2));
      asosRef.current = d;
      return true;
    } catch (e) {
      if (tirik.current) saqlashXato(uiText('prevyu.saqlashXato', { xato: errorText(e) }));
      return false;
    }
  };
  const yoziladi = holat === 'tayyor' || holat === 'buzuq';
  useDelayedSave(doc, ozgargan && yoziladi, saqla);
  useCloseFlush(
    () => undefined,
    () => {
      const asos = asosRef.current;
      if (yoziladi && asos !== null && docRef.current !== asos) putThumbDraft(papka, format, asos, docRef.current);
    },
  );

  const ozgar = (f: (d: ThumbDoc) => ThumbDoc) => {
    docRef.current = f(docRef.current);
    setDoc(docRef.current);
    setOzgargan(true);
  };
  return { holat, doc, ozgar, tahrir: (patch) => ozgar((d) => updateChosenVariant(d, patch)) };
}
