// The bottom bar of narrow windows: the four main sections and a button that opens the side panel.
import { Ellipsis } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { bottomBarSections, moreButtonId, sectionIcons, sectionTextKey, type SectionId } from './bolimlar';

export interface BottomBarProps {
  joriy: SectionId;
  navOpen: boolean;
  bolimgaOt: (id: SectionId) => void;
  navAlmashtir: () => void;
}

export function BottomBar({ joriy, navOpen, bolimgaOt, navAlmashtir }: BottomBarProps): ReactElement {
  const koproqFaol = navOpen || !bottomBarSections.includes(joriy);
  return (
    <nav className="pastki-menyu" aria-label={uiText('nav.pastki')} data-pastki-menyu="">
      {bottomBarSections.map((id) => {
        const Ikonka = sectionIcons[id];
        const joriyMi = id === joriy;
        return (
          <button
            key={id}
            type="button"
            className={joriyMi && !navOpen ? 'pm-tugma faol' : 'pm-tugma'}
            aria-current={joriyMi ? 'page' : undefined}
            data-pastki={id}
            onClick={() => bolimgaOt(id)}
          >
            <Ikonka aria-hidden="true" />
            <span>{uiText(sectionTextKey(id))}</span>
          </button>
        );
      })}
      <button
        type="button"
        className={koproqFaol ? 'pm-tugma faol' : 'pm-tugma'}
        aria-expanded={navOpen}
        data-pastki={moreButtonId}
        onClick={navAlmashtir}
      >
        <Ellipsis aria-hidden="true" />
        <span>{uiText('nav.koproq')}</span>
      </button>
    </nav>
  );
}
