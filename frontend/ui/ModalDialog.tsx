// The page's one modal window, shared by every screen. It renders in place and binds no keys;
// an owner that wants it above everything renders it into the document body itself.
import { X } from 'lucide-react';
import { useRef, type MouseEvent, type ReactElement, type ReactNode } from 'react';
import { uiText } from '../matnlar';
import { useStickyActionsClearance } from './useStickyActionsClearance';

export interface ModalDialogProps {
  /** The title: the level-2 heading and the dialog's accessible label. */
  sarlavha: string;
  /** The window's own width and layout class. */
  klass?: string;
  /** Without it the dialog has no close button. */
  yop?: () => void;
  /** A click on the backdrop closes the dialog. */
  fonBos?: boolean;
  /** Disables the close button while work runs that must not be left. */
  yopiq?: boolean;
  children?: ReactNode;
}

export function ModalDialog({ sarlavha, klass, yop, fonBos = false, yopiq = false, children }: ModalDialogProps): ReactElement {
  const fonda = (hodisa: MouseEvent<HTMLDivElement>) => {
    if (fonBos && yop && hodisa.target === hodisa.currentTarget) yop();
  };
  const yopishMatni = uiText('diktor.yopish');
  const tana = useRef<HTMLDivElement>(null);
  useStickyActionsClearance(tana);
  return (
    <div className="m-yordam-fon" onClick={fonda}>
      <div className={klass ? `m-yordam oyna ${klass}` : 'm-yordam oyna'} role="dialog" aria-modal="true" aria-label={sarlavha}>
        <div className="oyna-bosh">
          <h2>{sarlavha}</h2>
          {yop && (
            <button type="button" className="ik-tugma" aria-label={yopishMatni} title={yopishMatni} data-oyna-yop="" disabled={yopiq} onClick={yop}>
              <X aria-hidden="true" />
            </button>
          )}
        </div>
        <div className="oyna-tana" ref={tana}>
          {children}
        </div>
      </div>
    </div>
  );
}

/** The window while its documents load: the loading note or the load error, and a close button. */
export function LoadingDialog(p: { sarlavha: string; klass: string; belgi: string; xato: string | null; yop: () => void }): ReactElement {
  return (
    <ModalDialog sarlavha={p.sarlavha} klass={p.klass} yop={p.yop}>
      <div className="ustun" {...{ [`data-${p.belgi}`]: '' }}>
        {p.xato === null ? <p className="izoh">{uiText('aqlli.yuklanmoqda')}</p> : <p className="xato" role="alert">{p.xato}</p>}
      </div>
      <div className="ek-amallar">
        <button type="button" className="tugma" onClick={p.yop}>
          {uiText('montaj.yopish')}
        </button>
      </div>
    </ModalDialog>
  );
}
