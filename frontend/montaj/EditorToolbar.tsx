// The editor's top toolbar: leave, the project's name and save status, undo and redo, split,
// snapping, the magnetic main track, a new text, the keyboard help, the assistant window, the in-app
// image queue, language copies, publishing, the narrator window, the one-step assembly and the export.
import { AppWindow, ArrowLeft, Blocks, Check, CircleAlert, Download, ImagePlus, Keyboard, Languages, LoaderCircle, Magnet, Megaphone, Mic, Redo2, Scissors, Sparkles, Type, Undo2, Zap } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import type { SaveStatus } from './holat/saqlash';

export interface EditorToolbarProps {
  nom: string;
  holat: SaveStatus;
  chiqish: () => void;
  qaytarBor: boolean;
  takrorlaBor: boolean;
  qaytar: () => void;
  takrorla: () => void;
  bolish: () => void;
  yopishish: boolean;
  yopishishAlmashtir: () => void;
  magnit: boolean;
  magnitAlmashtir: () => void;
  yozuvQosh: () => void;
  yordam: () => void;
  eksport: (() => void) | null;
  /** Opens the publishing window (titles, description, tags, thumbnails). */
  nashr?: (() => void) | null;
  /** Opens the language-copy window. */
  tillar?: (() => void) | null;
  /** Opens the in-app image queue. */
  rasmNavbat?: (() => void) | null;
  /** Opens the assistant window beside the outside generation site. */
  yordamchi?: (() => void) | null;
  /** Opens the narrator window. */
  diktor?: (() => void) | null;
  /** Opens the one-step assembly window. */
  yigish?: (() => void) | null;
  /** Opens the smart-montage window. */
  aqlli?: (() => void) | null;
}

const saveText: Record<SaveStatus, string> = { tayyor: 'montaj.saqlangan', kutilmoqda: 'montaj.saqlanmoqda', xato: 'montaj.saqlanmadi' };

export function EditorToolbar(p: EditorToolbarProps): ReactElement {
  const Holat = p.holat === 'tayyor' ? Check : p.holat === 'xato' ? CircleAlert : LoaderCircle;
  return (
    <div className="m-asboblar">
      <div className="m-chap">
        <button type="button" className="tugma" data-chiqish="" onClick={p.chiqish}>
          <ArrowLeft size={16} /> {uiText('montaj.chiqish')}
        </button>
        <span className="m-nom" title={p.nom}>
          {p.nom}
        </span>
        <span className={`m-saqlash ${p.holat}`} data-saqlash={p.holat} role="status">
          <Holat /> {uiText(saveText[p.holat])}
        </span>
        <span className="m-ajratgich" />
        <div className="m-guruh">
          <button type="button" className="ik-tugma" title={uiText('montaj.orqaga')} aria-label={uiText('montaj.orqaga')} disabled={!p.qaytarBor} onClick={p.qaytar} data-qaytar="">
            <Undo2 />
          </button>
          <button type="button" className="ik-tugma" title={uiText('montaj.oldinga')} aria-label={uiText('montaj.oldinga')} disabled={!p.takrorlaBor} onClick={p.takrorla} data-takrorla="">
            <Redo2 />
          </button>
          <button type="button" className="ik-tugma" title={`${uiText('montaj.bolish')} (${uiText('tugma.bolish')})`} aria-label={uiText('montaj.bolish')} onClick={p.bolish}>
            <Scissors />
          </button>
          <button
            type="button"
            className={p.yopishish ? 'ik-tugma faol' : 'ik-tugma'}
            title={uiText('montaj.yopishishIzoh')}
            aria-label={uiText('montaj.yopishish')}
            aria-pressed={p.yopishish}
            onClick={p.yopishishAlmashtir}
          >
            <Zap />
          </button>
          <button
            type="button"
            className={p.magnit ? 'ik-tugma faol' : 'ik-tugma'}
            title={uiText('montaj.magnitIzoh')}
            aria-label={uiText('montaj.magnit')}
            aria-pressed={p.magnit}
            onClick={p.magnitAlmashtir}
          >
            <Magnet />
          </button>
          <button type="button" className="ik-tugma" title={uiText('montaj.yozuvQoshIzoh')} aria-label={uiText('montaj.yozuvQosh')} onClick={p.yozuvQosh}>
            <Type />
          </button>
        </div>
      </div>
      <div className="m-ong">
        <button type="button" className="ik-tugma" title={`${uiText('montaj.tugmalar')} (?)`} aria-label={uiText('montaj.tugmalar')} onClick={p.yordam}>
          <Keyboard />
        </button>
        {p.yordamchi && (
          <button type="button" className="tugma" title={uiText('fy.tugmaIzoh')} data-yordamchi-och="" onClick={p.yordamchi}>
            <AppWindow size={16} /> {uiText('fy.tugma')}
          </button>
        )}
        {p.rasmNavbat && (
          <button type="button" className="tugma" title={uiText('rasmNavbat.sarlavha')} data-rasm-navbat-och="" onClick={p.rasmNavbat}>
            <ImagePlus size={16} /> {uiText('rasmNavbat.tugma')}
          </button>
        )}
        {p.tillar && (
          <button type="button" className="tugma" title={uiText('nx.tugmaIzoh')} data-tillar-och="" onClick={p.tillar}>
            <Languages size={16} /> {uiText('nx.tugma')}
          </button>
        )}
        {p.nashr && (
          <button type="button" className="tugma" title={uiText('seo.tugmaIzoh')} data-nashr-och="" onClick={p.nashr}>
            <Megaphone size={16} /> {uiText('seo.tugma')}
          </button>
        )}
        {p.diktor && (
          <button type="button" className="tugma" data-diktor-och="" title={uiText('diktor.izoh')} onClick={p.diktor}>
            <Mic size={16} /> {uiText('diktor.tugma')}
          </button>
        )}
        {p.yigish && (
          <button type="button" className="tugma m-yigish" data-yigish-och="" title={uiText('yigish.tugmaIzoh')} aria-label={uiText('yigish.tugma')} onClick={p.yigish}>
            <Blocks size={16} /> <span className="yorliq">{uiText('yigish.tugma')}</span>
          </button>
        )}
        {p.aqlli && (
          <button type="button" className="tugma m-aqlli" data-aqlli-och="" title={uiText('aqlli.tugmaIzoh')} aria-label={uiText('aqlli.tugma')} onClick={p.aqlli}>
            <Sparkles size={16} /> <span className="yorliq">{uiText('aqlli.tugma')}</span>
          </button>
        )}
        {p.eksport && (
          <button type="button" className="tugma asosiy-tugma m-eksport" data-eksport-och="" onClick={p.eksport}>
            <Download size={16} /> {uiText('eksport.tugma')}
          </button>
        )}
      </div>
    </div>
  );
}
