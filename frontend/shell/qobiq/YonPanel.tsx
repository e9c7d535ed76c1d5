// The side panel: fold button, brand, the section navigation grouped by interface mode, the usage
// card, the admin contact button and the update notice. On medium windows it is an icon rail and on phones a
// drawer (the stylesheet's).
import { ChevronDown, Download, Menu } from 'lucide-react';
import type { ReactElement } from 'react';
import { UsageMeter } from '../../ai/SarfKartasi';
import { ContinueProjectButton } from '../../loyihaOchish/ContinueProjectButton';
import { brandConfig } from '../brend';
import { uiText } from '../../matnlar';
import { AdminContactButton } from './AdminTugmasi';
import type { UiMode } from './afzalliklar';
import { buildNavGroups, sectionIcons, sectionTextKey, type NavGroup, type SectionId } from './bolimlar';
import { brandMark } from './brendBelgisi';
import type { OpenProject } from './yangiLoyiha';

export interface SidePanelProps {
  joriy: SectionId;
  /** The interface mode; null while it is not known yet, when the navigation is not drawn. */
  rejim: UiMode | null;
  navOpen: boolean;
  yashirin: boolean;
  advancedOpen: boolean;
  yangiVersiya: string | null;
  /** The project the projects view has open, if any. */
  ochiq: OpenProject | null;
  navAlmashtir: () => void;
  kengaytirilganAlmashtir: () => void;
  bolimgaOt: (id: SectionId) => void;
}

export function SidePanel(props: SidePanelProps): ReactElement {
  const { joriy, navOpen, yangiVersiya, bolimgaOt } = props;
  const menyu = uiText('nav.menyu');
  return (
    <aside className={navOpen ? 'yon ochiq' : 'yon'} hidden={props.yashirin}>
      <button
        type="button"
        className="ik-tugma yon-yigish"
        aria-label={menyu}
        title={menyu}
        aria-expanded={navOpen}
        data-yon-yigish=""
        onClick={props.navAlmashtir}
      >
        <Menu aria-hidden="true" />
      </button>
      <BrandBlock />
      {props.rejim === null ? (
        <nav aria-busy="true" />
      ) : (
        <nav>
          {props.ochiq !== null && joriy !== 'loyihalar' && (
            <ContinueProjectButton key={props.ochiq.papka} papka={props.ochiq.papka} loyiha={props.ochiq.loyiha} och={() => bolimgaOt('loyihalar')} />
          )}
          {buildNavGroups(props.rejim).map((guruh, i) => (
            <NavGroupView
              key={guruh.sarlavha ?? i}
              guruh={guruh}
              joriy={joriy}
              advancedOpen={props.advancedOpen}
              kengaytirilganAlmashtir={props.kengaytirilganAlmashtir}
              bolimgaOt={bolimgaOt}
            />
          ))}
          <UsageMeter yangila={joriy === 'sozlamalar'} />
          <AdminContactButton />
        </nav>
      )}
      {yangiVersiya !== null && (
        <button type="button" className="lt-eslatma yangi-versiya" data-yangi-versiya="" onClick={() => bolimgaOt('sozlamalar')}>
          <Download aria-hidden="true" />
          {uiText('yangilanish.bor', { versiya: yangiVersiya })}
        </button>
      )}
    </aside>
  );
}

function BrandBlock(): ReactElement {
  return (
    <div className="brend-blok">
      {brandMark ? (
        <img className={`brend-belgi ${brandMark.tur}`} src={brandMark.url} alt="" />
      ) : (
        <div className="brend-belgi">{brandConfig.nom.charAt(0)}</div>
      )}
      <div className="brend-matn">
        <div className="brend-nomi">{brandConfig.nom}</div>
      </div>
    </div>
  );
}

interface NavGroupViewProps {
  guruh: NavGroup;
  joriy: SectionId;
  advancedOpen: boolean;
  kengaytirilganAlmashtir: () => void;
  bolimgaOt: (id: SectionId) => void;
}

function NavGroupView({ guruh, joriy, advancedOpen, kengaytirilganAlmashtir, bolimgaOt }: NavGroupViewProps): ReactElement {
  const ichida = guruh.bolimlar.includes(joriy);
  // A foldable group cannot be folded over the current section.
  const ochiq = !guruh.yigiq || advancedOpen || ichida;
  return (
    <div className="nav-guruh">
      {guruh.sarlavha !== null &&
        (guruh.yigiq ? (
          <button
            type="button"
            className={ochiq ? 'nav nav-yigiq ochiq' : 'nav nav-yigiq'}
            aria-expanded={ochiq}
            data-nav-kengaytirilgan=""
            disabled={ichida}
            onClick={kengaytirilganAlmashtir}
          >
            <ChevronDown aria-hidden="true" />
            <span className="nav-yorliq">{uiText(guruh.sarlavha)}</span>
          </button>
        ) : (
          <div className="nav-sarlavha">{uiText(guruh.sarlavha)}</div>
        ))}
      {ochiq &&
        guruh.bolimlar.map((id) => {
          const Ikonka = sectionIcons[id];
          const matn = uiText(sectionTextKey(id));
          const faol = id === joriy;
          return (
            <button
              key={id}
              type="button"
              className={faol ? 'nav faol' : 'nav'}
              aria-current={faol ? 'page' : undefined}
              title={matn}
              data-nav={id}
              onClick={() => bolimgaOt(id)}
            >
              <Ikonka aria-hidden="true" />
              <span className="nav-yorliq">{matn}</span>
            </button>
          );
        })}
    </div>
  );
}
