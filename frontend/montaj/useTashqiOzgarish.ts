// The editor's hold on `loyiha.json`: from the moment it opens it hears every write of the project
// made by another view of this page (a script run that ended after its screen closed) or by another
// page of the program, and lays that change through its whole history as no undo step, worked out item
// by item between the document it last saw stored and the new one.
import { useEffect, useMemo, useRef } from 'react';
import { isStaleBase, watchDocument, type DocumentWatch } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import { draftDocumentName, putDraft } from '../ui/qoralama';
import { sameContent } from '../project/tenglik';
import { projectDocument } from '../project/yozuv';
import type { ProjectDoc } from '../project/turlar';

export interface ProjectHold {
  /** Writes the editor's present project based on the stored one it last saw; answers what was written. */
  save: () => Promise<ProjectDoc>;
  /** Whether `loyiha` holds what is stored as far as the editor knows (then it needs no save). */
  isStored: (loyiha: ProjectDoc) => boolean;
  /**
   * The page is going: sends the write of the present project unless it is stored, waiting for
   * nothing; with `qoy` the write lets go of that editing hold. True when a write was sent.
   */
  leave: (qoy?: string) => boolean;
  /** Keeps the present project as the page's draft until it is stored. */
  keep: () => void;
  /** Reads the stored project and lays it into the editor as a change from elsewhere. */
  yenila: () => Promise<void>;
}

export function useChangesWrittenElsewhere(
  papka: string,
  boshlangich: ProjectDoc,
  hozir: () => ProjectDoc,
  tashqi: (base: ProjectDoc, next: ProjectDoc) => { ziddiyat: string[] },
  saqlandi: (loyiha: ProjectDoc) => void,
  yuborildi: (loyiha: ProjectDoc) => void,
  ogohlantir: (matn: string) => void,
  yoqiq: boolean,
): ProjectHold | null {
  // The stored project as the editor last saw it: the base of every change from elsewhere.
  const korilgan = useRef(boshlangich);
  const watch = useRef<DocumentWatch<ProjectDoc> | null>(null);
  const ochiq = useRef(false);
  // The project of a write sent and not answered yet: a page that goes within its round trip leaves
  // it in the draft, so the draft's later edit is laid over it once it has landed.
  const yuborilmoqda = useRef<ProjectDoc | null>(null);
  // What is not stored yet stays in the page's storage as a draft (none once stored): a large project's
  // draft written only as a tab closes may not reach the storage before its process ends.
  const keepDraft = (loyiha: ProjectDoc) => {
    // Before its first read the editor holds no stored version to name: its change waits for the save.
    const asos = watch.current?.known() ?? null;
    if (asos === null) return;
    putDraft({
      tur: 'loyiha',
      args: { papka },
      nom: draftDocumentName(papka, 'loyiha.json'),
      asos,
      base: korilgan.current,
      mine: loyiha,
      ...(yuborilmoqda.current === null ? {} : { yuborilgan: yuborilmoqda.current }),
    });
  };
  const boshla = (): DocumentWatch<ProjectDoc> =>
    (watch.current = watchDocument(projectDocument(papka), (next) => {
      const { ziddiyat } = tashqi(korilgan.current, next);
      korilgan.current = next;
      if (ziddiyat.length > 0) ogohlantir(uiText('montaj.tashqiZiddiyat', { maydonlar: ziddiyat.join(', ') }));
    }));

  useEffect(() => {
    if (!yoqiq) return;
    ochiq.current = true;
    const w = watch.current ?? boshla();
    return () => {
      ochiq.current = false;
      w.stop();
      if (watch.current === w) watch.current = null;
    };
  }, [papka, yoqiq]);

  return useMemo(
    () =>
      yoqiq
        ? {
            save: async () => {
              const w = watch.current ?? boshla();
              let yozildi = hozir();
              let yuborilgan = false;
              try {
                await w.save(() => {
                  yuborilgan = true;
                  yozildi = hozir();
                  yuborilmoqda.current = yozildi;
                  return yozildi;
                });
              } catch (xato) {
                if (!yuborilgan || isStaleBase(xato)) yuborilmoqda.current = null;
                // A write refused as outdated stored nothing; any other failure after sending may have.
                if (yuborilgan && !isStaleBase(xato)) yuborildi(yozildi);
                throw xato;
              } finally {
                // A save asked for after the editor closed holds the document only for itself.
                if (!ochiq.current) {
                  w.stop();
                  if (watch.current === w) watch.current = null;
                }
              }
              yuborilmoqda.current = null;
              korilgan.current = yozildi;
              keepDraft(hozir());
              saqlandi(yozildi);
              return yozildi;
            },
            isStored: (loyiha) => sameContent(loyiha, korilgan.current),
            keep: () => keepDraft(hozir()),
            leave: (qoy) => {
              const loyiha = hozir();
              // A write in flight is no reason for none: the project may have gone back since it was sent.
              if (sameContent(loyiha, korilgan.current) && (yuborilmoqda.current === null || sameContent(loyiha, yuborilmoqda.current))) return false;
              // Kept in the page's storage for the next page, whatever its size; sent too where it fits.
              keepDraft(loyiha);
              return watch.current?.saveNow(loyiha, qoy) ?? false;
            },
            yenila: () => (watch.current ?? boshla()).refresh(),
          }
        : null,
    [yoqiq],
  );
}
