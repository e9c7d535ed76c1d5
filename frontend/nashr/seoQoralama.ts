// The SEO texts typed and not written when the publishing window's page went. The host keeps
// `seo/seo.json` without a version, so the next page writes the draft only when the stored document is
// still the one it was based on (or already the draft's), else the line tells it was not kept.
import { invokeSeoOqi, invokeSeoYoz } from '../kopruk/buyruqlar/ssenariy';
import { sameContent } from '../project/tenglik';
import { archiveKeeper } from '../render/eksport/arxiv';
import { contentBase, draftDocumentName, DraftRefused, putDraft, type LaidDraftKind } from '../ui/qoralama';
import { parseSeoDoc, seoDoc, type SeoDoc } from './seoHujjat';

/** A draft's content: the document as `seo.json` holds it and the text of `seo.txt` made from it. */
interface SeoDraft {
  json: ReturnType<typeof seoDoc>;
  txt: string;
}

/** Puts the screen's unwritten texts: `base` is the document last read or written, `doc` the one on the screen. */
export function putSeoDraft(papka: string, base: SeoDoc, doc: SeoDoc, txt: string): void {
  const mine: SeoDraft = { json: seoDoc(doc), txt };
  putDraft({ tur: 'seo', args: { papka }, nom: draftDocumentName(papka, 'seo/seo.json'), asos: contentBase, base: { json: seoDoc(base), txt }, mine });
}

/** Whether a draft based on `base` may be written over the stored text (null: no file). */
export function seoDraftFits(stored: string | null, base: unknown, mine: unknown): boolean {
  const r = parseSeoDoc(stored);
  if (r.holat === 'yangiroq') return false;
  const now = seoDoc(r.hujjat);
  const asRead = (d: SeoDraft) => seoDoc(parseSeoDoc(JSON.stringify(d.json)).hujjat);
  return sameContent(now, asRead(base as SeoDraft)) || sameContent(now, asRead(mine as SeoDraft));
}

export const seoDraftKind: LaidDraftKind = {
  lay: async ({ papka }, base, mine) => {
    if (!seoDraftFits(await invokeSeoOqi(papka!, 'seo.json'), base, mine)) throw new DraftRefused();
    const d = mine as SeoDraft;
    await invokeSeoYoz(papka!, 'seo.json', JSON.stringify(d.json, null, 2));
    await invokeSeoYoz(papka!, 'seo.txt', d.txt);
    archiveKeeper().scheduleArchiveUpdate(papka!, false);
  },
};
