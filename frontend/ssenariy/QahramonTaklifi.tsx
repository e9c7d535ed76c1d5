// The offer to add the character reference blocks that the prompt file's scenes name but it does not
// hold (a file written before the cast was set, or whose blocks were removed). Accepting rewrites
// `promptlar.txt` over the old one, which the back end keeps as `promptlar.bak.txt`.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import { errorText, invokePapkaHolati, invokePromptlarYoz, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import { allTemplates, channelsDocument, charactersDocument, fallbackTemplateId, findTemplate, templatesDocument, type RecurringCharacter, type VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { addCharacterBlocks, type AddedCharacterBlocks, type ProjectDoc } from '../project';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';
import { readScriptWork, type ScriptWork } from './ish';
import { scenePrompts } from './sahnaPromptlari';

export interface SheetContext {
  ish: ScriptWork;
  shablon: VideoTemplate;
  personajlar: readonly RecurringCharacter[];
  nisbat: ProjectDoc['nisbat'];
}

/** The prompt file with the missing character blocks added, or null when none is missing. */
export function missingCharacterBlocks(promptlar: string | null, ctx: SheetContext): AddedCharacterBlocks | null {
  if (promptlar === null || promptlar.trim() === '') return null;
  const sheets = scenePrompts(ctx.ish, ctx.shablon, ctx.nisbat, ctx.ish.sozlama.til, ctx.personajlar).qahramonlar;
  const r = addCharacterBlocks(promptlar, sheets);
  return r.qoshildi.length > 0 ? r : null;
}

/**
 * The script work, its template and the user's characters; null while unread or without a work. The
 * channel, template and character lists are followed: a character made in another page is offered.
 */
function useSheetContext(papka: string, loyiha: Pick<ProjectDoc, 'kanalId' | 'nisbat'>): SheetContext | null {
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const personajlar = useFollowedDocument(charactersDocument);
  const [ish, setIsh] = useState<{ papka: string; ish: ScriptWork | null } | null>(null);
  useEffect(() => {
    let tirik = true;
    void invokeSsenariyOqi(papka)
      .catch(() => null)
      .then((stored) => tirik && setIsh({ papka, ish: readScriptWork(stored).ish }));
    return () => {
      tirik = false;
    };
    // Read again when the project's channel or shape changes, as the offer's other inputs do.
  }, [papka, loyiha.kanalId, loyiha.nisbat]);
  return useMemo(() => {
    if (ish?.papka !== papka || ish.ish === null || ![kanallar, shablonlar, personajlar].every(settled)) return null;
    const kanal = entriesOf(kanallar).find((k) => k.id === loyiha.kanalId) ?? null;
    const shablon = findTemplate(ish.ish.sozlama.shablon || kanal?.shablon || fallbackTemplateId, allTemplates(entriesOf(shablonlar)));
    return shablon === null ? null : { ish: ish.ish, shablon, personajlar: entriesOf(personajlar), nisbat: loyiha.nisbat };
  }, [ish, papka, loyiha.kanalId, loyiha.nisbat, kanallar, shablonlar, personajlar]);
}

export interface CharacterReferenceOfferProps {
  papka: string;
  loyiha: Pick<ProjectDoc, 'kanalId' | 'nisbat'>;
  /** The prompt file as the caller last read it; without it the offer reads the folder itself. */
  promptlar?: string | null;
  /** Called once the file was rewritten, so the caller reads the folder again. */
  yozildi?: () => void;
}

export function CharacterReferenceOffer({ papka, loyiha, promptlar, yozildi }: CharacterReferenceOfferProps): ReactElement | null {
  const ctx = useSheetContext(papka, loyiha);
  const tirik = useTirik();
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const [oqilgan, setOqilgan] = useState<string | null>(null);
  const oqi = () => void invokePapkaHolati(papka).then((h) => tirik.current && setOqilgan(h.promptlar), () => {});
  useEffect(() => {
    if (promptlar === undefined) oqi();
  }, [papka, promptlar === undefined]);
  const fayl = promptlar === undefined ? oqilgan : promptlar;
  const taklif = ctx === null ? null : missingCharacterBlocks(fayl, ctx);
  if (ctx === null || (taklif === null && xato === null)) return null;

  // The file may have changed since it was shown: the blocks are added to it as it is now.
  const qosh = async () => {
    setBand(true);
    setXato(null);
    try {
      const hozir = missingCharacterBlocks((await invokePapkaHolati(papka)).promptlar, ctx);
      if (hozir !== null) await invokePromptlarYoz(papka, hozir.matn, true);
      if (!tirik.current) return;
      if (promptlar === undefined) oqi();
      yozildi?.();
    } catch (x) {
      if (tirik.current) setXato(errorText(x));
    } finally {
      if (tirik.current) setBand(false);
    }
  };

  return (
    <div className="xabar ogoh qahramon-taklif" data-qahramon-taklif="">
      {taklif !== null && (
        <>
          <p>{uiText('re.qahramon.matn', { nomlar: taklif.qoshildi.join(', ') })}</p>
          <button type="button" className="tugma" data-qahramon-qosh="" disabled={band} onClick={() => void qosh()}>
            {uiText('re.qahramon.tugma')}
          </button>
        </>
      )}
      {xato !== null && <p className="xabar xato">{xato}</p>}
    </div>
  );
}
