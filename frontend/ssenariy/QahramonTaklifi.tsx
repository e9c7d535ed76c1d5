// The offer to add the character reference blocks that the prompt file's scenes name but it does not
// hold (a file written before the cast was set, or whose blocks were removed). Accepting rewrites
// `promptlar.txt` over the old one, which the back end keeps as `promptlar.bak.txt`.
import { useEffect, useState, type ReactElement } from 'react';
import { errorText, invokePapkaHolati, invokePromptlarYoz, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import { allTemplates, fallbackTemplateId, findTemplate, readChannels, readCharacters, readTemplates, type RecurringCharacter, type VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { addCharacterBlocks, type AddedCharacterBlocks, type ProjectDoc } from '../project';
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

/** The script work, its template and the user's characters; null while unread or without a work. */
function useSheetContext(papka: string, loyiha: Pick<ProjectDoc, 'kanalId' | 'nisbat'>): SheetContext | null {
  const [ctx, setCtx] = useState<SheetContext | null>(null);
  useEffect(() => {
    let tirik = true;
    void (async () => {
      const [stored, kanallar, shablonlar, personajlar] = await Promise.all([
        invokeSsenariyOqi(papka).catch(() => null),
        readChannels().catch(() => null),
        readTemplates().catch(() => null),
        readCharacters().catch(() => null),
      ]);
      const ish = readScriptWork(stored).ish;
      if (ish === null) return;
      const kanal = kanallar?.kanallar.find((k) => k.id === loyiha.kanalId) ?? null;
      const shablon = findTemplate(ish.sozlama.shablon || kanal?.shablon || fallbackTemplateId, allTemplates(shablonlar?.shablonlar ?? []));
      if (tirik && shablon !== null) setCtx({ ish, shablon, personajlar: personajlar?.personajlar ?? [], nisbat: loyiha.nisbat });
    })();
    return () => {
      tirik = false;
    };
  }, [papka, loyiha.kanalId, loyiha.nisbat]);
  return ctx;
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
