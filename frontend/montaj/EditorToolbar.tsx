// The editor's top toolbar: leave, the project's name and save status, undo and redo, split,
// snapping, the magnetic main track, a new text, the keyboard help, the assistant window, the in-app
// image queue, language copies, publishing, the narrator window, Shorts, the one-step assembly, the
// smart montage and the export.
import { AppWindow, ArrowLeft, Blocks, Check, CircleAlert, Download, ImagePlus, Keyboard, Languages, LoaderCircle, Magnet, Megaphone, Mic, Redo2, Scissors, Smartphone, Sparkles, Type, Undo2, Zap } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import type { ReactElement, ReactNode } from 'react';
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
  /** Opens the Shorts dialog; off (with the reason) for a project that is already vertical. */
  shorts?: (() => void) | null;
  vertikal?: boolean;
}

const saveText: Record<SaveStatus, string> = { tayyor: 'montaj.saqlangan', kutilmoqda: 'montaj.saqlanmoqda', xato: 'montaj.saqlanmadi' };

// A two-state icon button (snapping, the magnetic main track).
function Almashtirgich(p: { yoniq: boolean; izoh: string; nom: string; onClick: () => void; children: ReactNode }): ReactElement {
  return (
    <button type="button" className={p.yoniq ? 'ik-tugma faol' : 'ik-tugma'} title={uiText(p.izoh)} aria-label={uiText(p.nom)} aria-pressed={p.yoniq} onClick={p.onClick}>
      {p.children}
    </button>
  );
}

// A button that opens one of the editor's windows; `data` names its `data-*` hook. A narrow toolbar
// hides the label (the name stays as the accessible name).
function OynaTugmasi(p: { belgi: LucideIcon; nom: string; izoh: string; data: string; sinf?: string; disabled?: boolean; onClick: () => void }): ReactElement {
  const Belgi = p.belgi;
  return (
    <button type="button" className={p.sinf ? `tugma ${p.sinf}` : 'tugma'} title={uiText(p.izoh)} aria-label={uiText(p.nom)} disabled={p.disabled} {...{ [`data-${p.data}`]: '' }} onClick={p.onClick}>
      <Belgi size={16} /> <span className="yorliq">{uiText(p.nom)}</span>
    </button>
  );
}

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
          <Almashtirgich yoniq={p.yopishish} izoh="montaj.yopishishIzoh" nom="montaj.yopishish" onClick={p.yopishishAlmashtir}>
            <Zap />
          </Almashtirgich>
          <Almashtirgich yoniq={p.magnit} izoh="montaj.magnitIzoh" nom="montaj.magnit" onClick={p.magnitAlmashtir}>
            <Magnet />
          </Almashtirgich>
          <button type="button" className="ik-tugma" title={uiText('montaj.yozuvQoshIzoh')} aria-label={uiText('montaj.yozuvQosh')} onClick={p.yozuvQosh}>
            <Type />
          </button>
        </div>
      </div>
      <div className="m-ong">
        <button type="button" className="ik-tugma" title={`${uiText('montaj.tugmalar')} (?)`} aria-label={uiText('montaj.tugmalar')} onClick={p.yordam}>
          <Keyboard />
        </button>
        {p.yordamchi && <OynaTugmasi belgi={AppWindow} nom="fy.tugma" izoh="fy.tugmaIzoh" data="yordamchi-och" onClick={p.yordamchi} />}
        {p.rasmNavbat && <OynaTugmasi belgi={ImagePlus} nom="rasmNavbat.tugma" izoh="rasmNavbat.sarlavha" data="rasm-navbat-och" onClick={p.rasmNavbat} />}
        {p.tillar && <OynaTugmasi belgi={Languages} nom="nx.tugma" izoh="nx.tugmaIzoh" data="tillar-och" onClick={p.tillar} />}
        {p.nashr && <OynaTugmasi belgi={Megaphone} nom="seo.tugma" izoh="seo.tugmaIzoh" data="nashr-och" onClick={p.nashr} />}
        {p.diktor && <OynaTugmasi belgi={Mic} nom="diktor.tugma" izoh="diktor.izoh" data="diktor-och" onClick={p.diktor} />}
        {p.shorts && <OynaTugmasi belgi={Smartphone} nom="shorts.tugma" izoh={p.vertikal ? 'shorts.tugmaTor' : 'shorts.tugmaIzoh'} data="shorts-och" disabled={p.vertikal} onClick={p.shorts} />}
        {p.yigish && <OynaTugmasi belgi={Blocks} nom="yigish.tugma" izoh="yigish.tugmaIzoh" data="yigish-och" sinf="m-yigish" onClick={p.yigish} />}
        {p.aqlli && <OynaTugmasi belgi={Sparkles} nom="aqlli.tugma" izoh="aqlli.tugmaIzoh" data="aqlli-och" sinf="m-aqlli" onClick={p.aqlli} />}
        {p.eksport && (
          <button type="button" className="tugma asosiy-tugma m-eksport" data-eksport-och="" onClick={p.eksport}>
            <Download size={16} /> {uiText('eksport.tugma')}
          </button>
        )}
      </div>
    </div>
  );
}
