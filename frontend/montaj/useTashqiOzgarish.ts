// The editor's hold on `loyiha.json`: from the moment it opens it hears every write of the project
// made by another view of this page (a script run that ended after its screen closed) or by another
// page of the program, and lays that change through its whole history as no undo step. The change
// is the operations the writes carried, else it is worked out item by item between the document it
// last saw stored and the new one. Its own writes carry its operations.
import { useEffect, useMemo, useRef } from 'react';
import { invokeLoyihaAmallari } from '../kopruk/buyruqlar/loyiha';
import { isStaleBase, watchDocument, type DocumentWatch } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import { sameContent } from '../project/tenglik';
import { projectDocument } from '../project/yozuv';
import type { ProjectDoc } from '../project/turlar';
import { parseLoad, type JurnalYuki } from './holat/jurnal';

/** The largest account of operations a write carries; a larger change goes without it. */
const carriedLimit = 4_000_000;

/** The program's accounts of the latest writes, read as a stored project and the loads that follow it; null when it has none. */
async function earlierWrites(papka: string): Promise<{ asos: ProjectDoc; yuklar: JurnalYuki[] } | null> {
  try {
    const javob = (await invokeLoyihaAmallari(papka)) as { qiymat?: { asos?: unknown; yuklar?: unknown } } | null;
    const { asos, yuklar } = javob?.qiymat ?? {};
    if (typeof asos !== 'string' || !Array.isArray(yuklar) || yuklar.length === 0) return null;
    const loads = yuklar.map((y) => parseLoad(carriedText(y)));
    if (loads.some((y) => y === null)) return null;
    return { asos: projectDocument(papka).parse(JSON.parse(asos)), yuklar: loads as JurnalYuki[] };
  } catch {
    // Without them the editor starts its log at the project it opened, as before.
    return null;
  }
}

/** The writer's text inside an account as the write carried it ({asos, matn}). */
function carriedText(y: unknown): string | undefined {
  if (typeof y !== 'string') return undefined;
  try {
    const c = JSON.parse(y) as { matn?: unknown } | null;
    return typeof c?.matn === 'string' ? c.matn : undefined;
  } catch {
    return undefined;
  }
}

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
  /** Reads the stored project and lays it into the editor as a change from elsewhere. */
  yenila: () => Promise<void>;
}

export function useChangesWrittenElsewhere(
  papka: string,
  boshlangich: ProjectDoc,
  hozir: () => { loyiha: ProjectDoc; yuk: JurnalYuki | null },
  tashqi: (base: ProjectDoc, next: ProjectDoc, yuklar: JurnalYuki[]) => { ziddiyat: string[]; qoyilmadi: boolean },
  saqlandi: (loyiha: ProjectDoc, yuk: JurnalYuki | null) => void,
  yuborildi: (loyiha: ProjectDoc) => void,
  ogohlantir: (matn: string) => void,
  yoqiq: boolean,
  oldingilar: (asos: ProjectDoc, yuklar: JurnalYuki[]) => void = () => {},
): ProjectHold | null {
  // The stored project as the editor last saw it: the base of every change from elsewhere.
  const korilgan = useRef(boshlangich);
  const watch = useRef<DocumentWatch<ProjectDoc> | null>(null);
  const ochiq = useRef(false);
  const carriedText = (yuk: JurnalYuki | null): string | undefined => {
    const matn = yuk === null ? undefined : JSON.stringify(yuk);
    return matn !== undefined && matn.length <= carriedLimit ? matn : undefined;
  };
  const boshla = (): DocumentWatch<ProjectDoc> =>
    (watch.current = watchDocument(projectDocument(papka), (next, _versiya, amallar) => {
      const yuklar = amallar.map(parseLoad);
      const { ziddiyat, qoyilmadi } = tashqi(korilgan.current, next, yuklar.every((y) => y !== null) ? (yuklar as JurnalYuki[]) : []);
      korilgan.current = next;
      if (qoyilmadi) ogohlantir(uiText('montaj.tashqiQoyilmadi'));
      else if (ziddiyat.length > 0) ogohlantir(uiText('montaj.tashqiZiddiyat', { maydonlar: ziddiyat.join(', ') }));
    }));

  // The steps written before the editor opened, so that their writers' undo reaches it as operations.
  useEffect(() => {
    if (!yoqiq) return;
    let tirik = true;
    void earlierWrites(papka).then((r) => {
      if (tirik && r && sameContent(korilgan.current, boshlangich)) oldingilar(r.asos, r.yuklar);
    });
    return () => {
      tirik = false;
    };
  }, [papka, yoqiq]);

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
              let { loyiha: yozildi, yuk } = hozir();
              let yuborilgan = false;
              try {
                await w.save(
                  () => {
                    yuborilgan = true;
                    ({ loyiha: yozildi, yuk } = hozir());
                    return yozildi;
                  },
                  () => {
                    const matn = carriedText(yuk);
                    if (matn === undefined) yuk = null;
                    return matn;
                  },
                );
              } catch (xato) {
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
              korilgan.current = yozildi;
              saqlandi(yozildi, yuk);
              return yozildi;
            },
            isStored: (loyiha) => sameContent(loyiha, korilgan.current),
            leave: (qoy) => {
              const { loyiha, yuk } = hozir();
              if (sameContent(loyiha, korilgan.current)) return false;
              return watch.current?.saveNow(loyiha, carriedText(yuk), qoy) ?? false;
            },
            yenila: () => (watch.current ?? boshla()).refresh(),
          }
        : null,
    [yoqiq],
  );
}
