// The editor's top toolbar: leave, the project's name and save status; the editing tools (undo and
// redo, split, snapping, the magnetic main track, a new text, a new shape); the keyboard help, the
// narrator window and the AI tools (one-step assembly, smart montage); the "more" menu with the
// assistant window, the in-app image queue, language copies, publishing, Shorts and the AI chat;
// and the export. On phones the menu also holds the buttons the toolbar has no room for.
import { AppWindow, ArrowLeft, Blocks, Bot, Check, CircleAlert, Download, Ellipsis, ImagePlus, Keyboard, Languages, LoaderCircle, Magnet, Megaphone, Mic, Redo2, Scissors, Shapes, Smartphone, Sparkles, Type, Undo2, Zap } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import { useState, type ReactElement, type ReactNode } from 'react';
import { uiText } from '../matnlar';
import { elementCatalogue, listShapes } from '../render/katalog';
import type { SaveStatus } from './holat/saqlash';
import { useReadOnlyView } from './tutish/faqatKorish';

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
  /** Adds the shape (a catalogue id) at the playhead. */
  shaklQosh: (element: string) => void;
  yordam: () => void;
  /** Shows the AI chat in the right panel. */
  aiYordamchi: () => void;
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
function Almashtirgich(p: { yoniq: boolean; disabled?: boolean; izoh: string; nom: string; onClick: () => void; children: ReactNode }): ReactElement {
  return (
    <button type="button" className={p.yoniq ? 'ik-tugma faol' : 'ik-tugma'} title={uiText(p.izoh)} aria-label={uiText(p.nom)} aria-pressed={p.yoniq} disabled={p.disabled} onClick={p.onClick}>
      {p.children}
    </button>
  );
}

// A button that opens one of the editor's windows; `data` names its `data-*` hook. A narrow toolbar
// hides the label (the name stays as the accessible name); the "more" menu always shows it.
function OynaTugmasi(p: { belgi: LucideIcon; nom: string; izoh: string; data: string; sinf?: string; disabled?: boolean; onClick: () => void }): ReactElement {
  const Belgi = p.belgi;
  return (
    <button type="button" className={p.sinf ? `tugma ${p.sinf}` : 'tugma'} title={uiText(p.izoh)} aria-label={uiText(p.nom)} disabled={p.disabled} {...{ [`data-${p.data}`]: '' }} onClick={p.onClick}>
      <Belgi size={16} /> <span className="yorliq">{uiText(p.nom)}</span>
    </button>
  );
}

/** A toolbar button that opens a small menu over the editor; a click outside or Escape closes it. */
function Ochiladigan(p: { sinf: string; tugma: (o: { ochiq: boolean; almashtir: () => void }) => ReactNode; children: (yop: () => void) => ReactNode }): ReactElement {
  const [ochiq, setOchiq] = useState(false);
  const yop = () => setOchiq(false);
  return (
    <div
      className={p.sinf ? `m-kop ${p.sinf}` : 'm-kop'}
      onKeyDown={(e) => {
        if (e.key !== 'Escape' || !ochiq) return;
        e.stopPropagation();
        yop();
      }}
    >
      {p.tugma({ ochiq, almashtir: () => setOchiq((v) => !v) })}
      {ochiq && (
        <>
          <div className="m-kop-fon" onClick={yop} />
          <div className="m-kop-menyu" role="menu">
            {p.children(yop)}
          </div>
        </>
      )}
    </div>
  );
}

/** One headed section of the "more" menu; each action closes the menu. */
function MenuSection(p: { sarlavha: string; children: ReactNode }): ReactElement {
  return (
    <section className="m-kop-amallar" aria-label={uiText(p.sarlavha)}>
      <h3>{uiText(p.sarlavha)}</h3>
      {p.children}
    </section>
  );
}

export function EditorToolbar(p: EditorToolbarProps): ReactElement {
  // A read-only editor keeps its windows that change nothing in the project (export, publishing, copies).
  const faqatKorish = useReadOnlyView();
  const Holat = p.holat === 'tayyor' ? Check : p.holat === 'xato' ? CircleAlert : LoaderCircle;
  const shakllar = listShapes(elementCatalogue).filter((s) => s.guruh === undefined);
  // The window buttons, each closing the menu it sits in; the menu's copies of the toolbar's own
  // buttons (shown on phones only) get hooks of their own.
  const oynalar = (yop: () => void, nusxa = '') => {
    const va = (f: () => void) => () => {
      yop();
      f();
    };
    return {
      yordamchi: p.yordamchi && <OynaTugmasi belgi={AppWindow} nom="fy.tugma" izoh="fy.tugmaIzoh" data="yordamchi-och" onClick={va(p.yordamchi)} />,
      rasmNavbat: p.rasmNavbat && <OynaTugmasi belgi={ImagePlus} nom="rasmNavbat.tugma" izoh="rasmNavbat.sarlavha" data="rasm-navbat-och" disabled={faqatKorish} onClick={va(p.rasmNavbat)} />,
      tillar: p.tillar && <OynaTugmasi belgi={Languages} nom="nx.tugma" izoh="nx.tugmaIzoh" data="tillar-och" onClick={va(p.tillar)} />,
      nashr: p.nashr && <OynaTugmasi belgi={Megaphone} nom="seo.tugma" izoh="seo.tugmaIzoh" data="nashr-och" onClick={va(p.nashr)} />,
      shorts: p.shorts && <OynaTugmasi belgi={Smartphone} nom="shorts.tugma" izoh={p.vertikal ? 'shorts.tugmaTor' : 'shorts.tugmaIzoh'} data="shorts-och" disabled={p.vertikal} onClick={va(p.shorts)} />,
      diktor: p.diktor && <OynaTugmasi belgi={Mic} nom="diktor.tugma" izoh="diktor.izoh" data={`${nusxa}diktor-och`} disabled={faqatKorish} onClick={va(p.diktor)} />,
      yigish: p.yigish && <OynaTugmasi belgi={Blocks} nom="yigish.tugma" izoh="yigish.tugmaIzoh" data={`${nusxa}yigish-och`} disabled={faqatKorish} onClick={va(p.yigish)} />,
      aqlli: p.aqlli && <OynaTugmasi belgi={Sparkles} nom="aqlli.tugma" izoh="aqlli.tugmaIzoh" data={`${nusxa}aqlli-och`} disabled={faqatKorish} onClick={va(p.aqlli)} />,
    };
  };
  const toolbar = oynalar(() => undefined);
  return (
    <div className="m-asboblar">
      <div className="m-chap">
        <button type="button" className="tugma m-orqaga" data-chiqish="" aria-label={uiText('montaj.chiqish')} onClick={p.chiqish}>
          <ArrowLeft size={16} /> <span className="yorliq">{uiText('montaj.chiqish')}</span>
        </button>
        <span className="m-nom" title={p.nom}>
          {p.nom}
        </span>
        <span className={`m-saqlash ${p.holat}`} data-saqlash={p.holat} role="status">
          <Holat /> {uiText(saveText[p.holat])}
        </span>
        <span className="m-ajratgich" />
        <div className="m-guruh" role="group" aria-label={uiText('montaj.asboblar')}>
          <button type="button" className="ik-tugma" title={uiText('montaj.orqaga')} aria-label={uiText('montaj.orqaga')} disabled={faqatKorish || !p.qaytarBor} onClick={p.qaytar} data-qaytar="">
            <Undo2 />
          </button>
          <button type="button" className="ik-tugma" title={uiText('montaj.oldinga')} aria-label={uiText('montaj.oldinga')} disabled={faqatKorish || !p.takrorlaBor} onClick={p.takrorla} data-takrorla="">
            <Redo2 />
          </button>
          <button type="button" className="ik-tugma" title={`${uiText('montaj.bolish')} (${uiText('tugma.bolish')})`} aria-label={uiText('montaj.bolish')} disabled={faqatKorish} onClick={p.bolish}>
            <Scissors />
          </button>
          <Almashtirgich yoniq={p.yopishish} izoh="montaj.yopishishIzoh" nom="montaj.yopishish" onClick={p.yopishishAlmashtir}>
            <Zap />
          </Almashtirgich>
          <Almashtirgich yoniq={p.magnit} disabled={faqatKorish} izoh="montaj.magnitIzoh" nom="montaj.magnit" onClick={p.magnitAlmashtir}>
            <Magnet />
          </Almashtirgich>
          <button type="button" className="ik-tugma" title={uiText('montaj.yozuvQoshIzoh')} aria-label={uiText('montaj.yozuvQosh')} disabled={faqatKorish} onClick={p.yozuvQosh}>
            <Type />
          </button>
          <Ochiladigan
            sinf="m-shakl-qosh"
            tugma={(o) => (
              <button type="button" className={o.ochiq ? 'ik-tugma faol' : 'ik-tugma'} title={uiText('montaj.shaklQoshIzoh')} aria-label={uiText('montaj.shaklQosh')} aria-haspopup="menu" aria-expanded={o.ochiq} data-shakl-qosh="" disabled={faqatKorish} onClick={o.almashtir}>
                <Shapes />
              </button>
            )}
          >
            {(yop) => (
              <section className="m-kop-amallar" aria-label={uiText('montaj.shaklQosh')}>
                <h3>{uiText('montaj.shaklQosh')}</h3>
                <p className="izoh">{uiText('montaj.shaklQoshIzoh')}</p>
                {shakllar.map((s) => (
                  <button
                    key={s.id}
                    type="button"
                    className="tugma"
                    role="menuitem"
                    data-shakl={s.id}
                    onClick={() => {
                      yop();
                      p.shaklQosh(s.id);
                    }}
                  >
                    <span className="mp-shakl-rang" style={{ background: s.rang }} /> {s.nom}
                  </button>
                ))}
              </section>
            )}
          </Ochiladigan>
        </div>
      </div>
      <div className="m-ong">
        <button type="button" className="ik-tugma m-klaviatura" title={`${uiText('montaj.tugmalar')} (?)`} aria-label={uiText('montaj.tugmalar')} onClick={p.yordam}>
          <Keyboard />
        </button>
        {toolbar.diktor}
        {(toolbar.yigish || toolbar.aqlli) && (
          <div className="m-guruh m-ai" role="group" aria-label={uiText('montaj.aiAsboblar')}>
            {toolbar.yigish}
            {toolbar.aqlli}
          </div>
        )}
        <Ochiladigan
          sinf=""
          tugma={(o) => (
            <button type="button" className={o.ochiq ? 'tugma yoqilgan' : 'tugma'} title={uiText('montaj.koproq')} aria-label={uiText('montaj.koproq')} aria-haspopup="menu" aria-expanded={o.ochiq} data-koproq="" onClick={o.almashtir}>
              <Ellipsis size={16} /> <span className="yorliq">{uiText('montaj.koproq')}</span>
            </button>
          )}
        >
          {(yop) => {
            const menyu = oynalar(yop, 'kop-');
            return (
              <>
                <MenuSection sarlavha="montaj.asboblar">
                  {menyu.yordamchi}
                  {menyu.rasmNavbat}
                  {menyu.tillar}
                  {menyu.nashr}
                  {menyu.shorts}
                  {menyu.diktor && <div className="m-faqat-tor">{menyu.diktor}</div>}
                </MenuSection>
                <MenuSection sarlavha="montaj.aiAsboblar">
                  <button
                    type="button"
                    className="tugma"
                    role="menuitem"
                    data-ai-yordamchi=""
                    onClick={() => {
                      yop();
                      p.aiYordamchi();
                    }}
                  >
                    <Bot size={16} /> <span className="yorliq">{uiText('montaj.aiYordamchi')}</span>
                  </button>
                  {menyu.yigish && <div className="m-faqat-tor">{menyu.yigish}</div>}
                  {menyu.aqlli && <div className="m-faqat-tor">{menyu.aqlli}</div>}
                </MenuSection>
              </>
            );
          }}
        </Ochiladigan>
        {p.eksport && (
          <button type="button" className="tugma asosiy-tugma m-eksport" data-eksport-och="" onClick={p.eksport}>
            <Download size={16} /> {uiText('eksport.tugma')}
          </button>
        )}
      </div>
    </div>
  );
}
