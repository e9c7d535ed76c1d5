// A shared document as a view shows it: read when the view opens, then every write of it, from this
// page or another one, while the view is open. One watch per view, stopped when it closes.
import { useEffect, useState } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { watchDocument, type DocumentAccess } from '../kopruk/hujjatlar';

export type FollowedDocument<T> =
  | { holat: 'oqilmoqda' }
  | { holat: 'oqildi'; qiymat: T }
  /** The first read failed: the reader's sentence. */
  | { holat: 'xato'; xato: string };

/** The document of `kirish` as stored now. A view follows one document for its whole life. */
export function useFollowedDocument<T>(kirish: DocumentAccess<T>): FollowedDocument<T> {
  const [holat, setHolat] = useState<FollowedDocument<T>>({ holat: 'oqilmoqda' });
  useEffect(() => {
    let live = true;
    const watch = watchDocument(
      kirish,
      (qiymat) => live && setHolat({ holat: 'oqildi', qiymat }),
      null,
      (xato) => live && setHolat({ holat: 'xato', xato: errorText(xato) }),
    );
    return () => {
      live = false;
      watch.stop();
    };
  }, [kirish.kalit]);
  return holat;
}

const noEntries: never[] = [];

/** The entries of a followed list document: none while unread, unreadable or a newer program's. */
export const entriesOf = <T,>(d: FollowedDocument<{ list: T[] }>): T[] => (d.holat === 'oqildi' ? d.qiymat.list : noEntries);

/** The entries of a list document as stored now. */
export function useFollowedList<T>(kirish: DocumentAccess<{ list: T[] }>): T[] {
  return entriesOf(useFollowedDocument(kirish));
}

/** Whether the document's first read is over, read or not. */
export const settled = (d: FollowedDocument<unknown>): boolean => d.holat !== 'oqilmoqda';
