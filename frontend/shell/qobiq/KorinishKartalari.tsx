// The two settings cards of the interface preferences: the colour theme and the interface mode.
import { Monitor, Moon, Sun, type LucideIcon } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { readTheme, switchTheme, themeModes, type Theme } from '../mavzu';
import { uiModes, type UiMode } from './afzalliklar';
import { ChoiceButton } from './TanlovTugmasi';

export const themeIcons: Record<Theme, LucideIcon> = {
  qorongi: Moon,
  yorug: Sun,
  tizim: Monitor,
};

export function ThemeSection(): ReactElement {
  const [tanlangan, setTanlangan] = useState<Theme>(readTheme);
  const sarlavha = uiText('sozlamalar.korinish');
  return (
    <section className="karta">
      <h2>{sarlavha}</h2>
      <p className="izoh">{uiText('sozlamalar.korinishIzoh')}</p>
      <div className="segment" role="radiogroup" aria-label={sarlavha} data-mavzu-tanlov="">
        {themeModes.map((mavzu) => {
          const Ikonka = themeIcons[mavzu];
          return (
            <ChoiceButton
              key={mavzu}
              tanlangan={mavzu === tanlangan}
              data-mavzu={mavzu}
              onClick={() => {
                switchTheme(mavzu);
                setTanlangan(mavzu);
              }}
            >
              <Ikonka aria-hidden="true" />
              {uiText(`mavzu.${mavzu}`)}
            </ChoiceButton>
          );
        })}
      </div>
    </section>
  );
}

export interface ModeSectionProps {
  rejim: UiMode;
  ozgar: (rejim: UiMode) => void;
  tanishuvOch: () => void;
}

export function ModeSection({ rejim, ozgar, tanishuvOch }: ModeSectionProps): ReactElement {
  const sarlavha = uiText('rejim.sarlavha');
  return (
    <section className="karta">
      <h2>{sarlavha}</h2>
      <p className="izoh">{uiText(`rejim.izoh.${rejim}`)}</p>
      <div className="segment" role="radiogroup" aria-label={sarlavha} data-rejim-tanlov="">
        {uiModes.map((r) => (
          <ChoiceButton key={r} tanlangan={r === rejim} data-rejim={r} onClick={() => ozgar(r)}>
            {uiText(`rejim.${r}`)}
          </ChoiceButton>
        ))}
      </div>
      <div className="amallar">
        <button type="button" className="tugma" data-tanishuv-och="" onClick={tanishuvOch}>
          {uiText('rejim.tanishuv')}
        </button>
      </div>
    </section>
  );
}
