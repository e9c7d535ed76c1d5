// The five-page first-run tour. It always opens on the first page; every way of closing it goes
// through `yop`, the last page's button through `boshla`.
import { Boxes, Clapperboard, Film, ImageDown, Sparkles, type LucideIcon } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { ModalDialog } from '../../ui/ModalDialog';
import { useEscapeKey } from '../../ui/useEscapeKey';

export const tourPages = ['salom', 'usta', 'xarita', 'rasmlar', 'montaj'] as const;

export type TourPage = (typeof tourPages)[number];

export const tourIcons: Record<TourPage, LucideIcon> = {
  salom: Clapperboard,
  usta: Sparkles,
  xarita: Boxes,
  rasmlar: ImageDown,
  montaj: Film,
};

export interface FirstRunTourProps {
  yop: () => void;
  boshla: () => void;
}

export function FirstRunTour({ yop, boshla }: FirstRunTourProps): ReactElement {
  const [raqam, setRaqam] = useState(0);
  useEscapeKey(yop);

  const sahifa = tourPages[raqam];
  const Ikonka = tourIcons[sahifa];
  const oxirgi = raqam === tourPages.length - 1;
  return (
    <ModalDialog sarlavha={uiText('tn.sarlavha')} klass="tn-oyna" yop={yop}>
      <div className="tn" data-tanishuv={sahifa}>
        <div className="tn-ikonka">
          <Ikonka aria-hidden="true" />
        </div>
        <h3>{uiText(`tn.${sahifa}.nom`)}</h3>
        <p>{uiText(`tn.${sahifa}.matn`)}</p>
        <div className="tn-nuqtalar" role="img" aria-label={uiText('tn.qadam', { n: raqam + 1, jami: tourPages.length })}>
          {tourPages.map((id, i) => (
            <span key={id} className={i === raqam ? 'faol' : undefined} />
          ))}
        </div>
      </div>
      <div className="ek-amallar">
        {!oxirgi && (
          <button type="button" className="tugma tn-otkaz" data-tn-otkaz="" onClick={yop}>
            {uiText('tn.otkaz')}
          </button>
        )}
        {raqam > 0 && (
          <button type="button" className="tugma" data-tn-orqaga="" onClick={() => setRaqam(raqam - 1)}>
            {uiText('tn.orqaga')}
          </button>
        )}
        {oxirgi ? (
          <button type="button" className="tugma asosiy-tugma" data-tn-boshla="" onClick={boshla}>
            {uiText('tn.boshla')}
          </button>
        ) : (
          <button type="button" className="tugma asosiy-tugma" data-tn-keyingi="" onClick={() => setRaqam(raqam + 1)}>
            {uiText('tn.keyingi')}
          </button>
        )}
      </div>
    </ModalDialog>
  );
}
