// What a narration run tells the user once it ends without its files: the kept chunks, the error
// without its quota marker, and the offer of a whole re-reading with the backup service.
import { uiText } from '../matnlar';
import { serviceNames, type NarrationRunResult, type SpeechService } from './sintez';

/** The warning and the error of a run; both null for a finished one, and a cancel says nothing. */
export function narrationOutcomeLines(r: NarrationRunResult): { ogoh: string | null; xato: string | null } {
  switch (r.tur) {
    case 'tayyor':
      return { ogoh: null, xato: null };
    case 'toxtadi':
      return { ogoh: uiText('tts.toxtadi', { n: r.n, jami: r.jami }), xato: null };
    case 'oqilmadi':
      return { ogoh: null, xato: uiText('tts.oqilmadi', { raqamlar: r.raqamlar.join(', ') }) };
    case 'xato':
      return {
        ogoh: r.n > 0 && r.n < r.jami ? uiText('tts.qismanSaqlandi', { n: r.n, jami: r.jami }) : null,
        xato: r.xato === 'bekor' ? null : r.xato,
      };
  }
}

/** The offer after a spent quota of `xizmat`: its text and its button's label. */
export function fallbackOfferTexts(xizmat: SpeechService, taklif: NonNullable<NarrationRunResult['taklif']>, belgi: number): { matn: string; tugma: string } {
  return {
    matn: uiText('tts.zaxiraTaklif', { xizmat: serviceNames[xizmat], bor: taklif.bor, jami: taklif.jami, belgi, zaxira: serviceNames[taklif.xizmat] }),
    tugma: uiText('tts.zaxiraga', { xizmat: serviceNames[taklif.xizmat] }),
  };
}
