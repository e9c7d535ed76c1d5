// The thumbnail document changed and not written when the publishing window's page went. The host
// keeps `prevyu/prevyu.json` without a version, so the next page writes the draft only when the stored
// document is still the one it was based on (or already the draft's), else the line tells it was not kept.
import { invokePrevyuOqi, invokePrevyuYoz } from '../kopruk/buyruqlar/ssenariy';
import { sameContent } from '../project/tenglik';
import { contentBase, draftDocumentName, DraftRefused, putDraft, type LaidDraftKind } from '../ui/qoralama';
import { parseThumbDoc, thumbDocForSave, type Format, type ThumbDoc } from './muqova';

const formats: readonly Format[] = ['16:9', '9:16'];

/** Puts the screen's unwritten document: `base` is the document last read or written, `doc` the one on the screen. */
export function putThumbDraft(papka: string, format: Format, base: ThumbDoc, doc: ThumbDoc): void {
  putDraft({ tur: 'prevyu', args: { papka, format }, nom: draftDocumentName(papka, 'prevyu/prevyu.json'), asos: contentBase, base: thumbDocForSave(base), mine: thumbDocForSave(doc) });
}

/** Whether a draft based on `base` may be written over the stored text (null: no file). */
export function thumbDraftFits(stored: string | null, format: Format, base: unknown, mine: unknown): boolean {
  const r = parseThumbDoc(stored, format);
  if (r.holat === 'yangiroq') return false;
  const asRead = (d: unknown) => parseThumbDoc(JSON.stringify(d), format).hujjat;
  return sameContent(r.hujjat, asRead(base)) || sameContent(r.hujjat, asRead(mine));
}

export const thumbDraftKind: LaidDraftKind = {
  lay: async ({ papka, format }, base, mine) => {
    const f = formats.find((x) => x === format);
    if (papka === undefined || f === undefined) throw new DraftRefused();
    if (!thumbDraftFits(await invokePrevyuOqi(papka, 'prevyu.json'), f, base, mine)) throw new DraftRefused();
    await invokePrevyuYoz(papka, 'prevyu.json', JSON.stringify(thumbDocForSave(parseThumbDoc(JSON.stringify(mine), f).hujjat), null, 2));
  },
};
