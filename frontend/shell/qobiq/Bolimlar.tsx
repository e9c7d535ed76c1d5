// The frames of the sections other than the home page: each shows its heading, its explanation and,
// for the lists, the empty state; the settings section shows the two interface-preference cards, the
// API keys, inside a window of the program the AI settings and the graphics card, and last the About card.
import type { ReactElement, ReactNode } from 'react';
import { AiSettingsSection } from '../../ai/AiSozlamalari';
import { ApiKeysCard, useKeyPresence } from '../../ai/KalitlarKartasi';
import { GpuSettingSection } from '../../ai/VideoKarta';
import { isDesktopShell } from '../../kopruk/buyruqlar';
import { TopicsScreen } from '../../mavzular/TopicsScreen';
import { AboutPanel } from '../haqida/DasturHaqida';
import { uiText } from '../../matnlar';
import type { UiMode } from './afzalliklar';
import type { SectionId } from './bolimlar';
import { ModeSection, ThemeSection } from './KorinishKartalari';

interface FrameProps {
  bolim: SectionId;
  sarlavha: string;
  izoh?: string;
  children?: ReactNode;
}

function SectionFrame({ bolim, sarlavha, izoh, children }: FrameProps): ReactElement {
  return (
    <div data-bolim={bolim}>
      <div className="sarlavha">
        <div>
          <h1>{uiText(sarlavha)}</h1>
          {izoh !== undefined && <p className="izoh">{uiText(izoh)}</p>}
        </div>
      </div>
      {children}
    </div>
  );
}

function EmptyState({ sarlavha, matn }: { sarlavha?: string; matn: string }): ReactElement {
  return (
    <div className="bosh-holat">
      {sarlavha !== undefined && <h2>{uiText(sarlavha)}</h2>}
      <p>{uiText(matn)}</p>
    </div>
  );
}

export function TopicsFrame(): ReactElement {
  return (
    <SectionFrame bolim="mavzular" sarlavha="mavzu.sarlavha" izoh="mavzu.sahifaIzoh">
      <TopicsScreen />
    </SectionFrame>
  );
}

export function CharactersFrame(): ReactElement {
  return <SectionFrame bolim="qahramonlar" sarlavha="personaj.sarlavha" izoh="personaj.izoh" />;
}

export function VoicesFrame(): ReactElement {
  return <SectionFrame bolim="ovozlar" sarlavha="nav.ovozlar" izoh="ov.izoh" />;
}

export function ChannelsFrame(): ReactElement {
  return (
    <SectionFrame bolim="kanallar" sarlavha="kanallar.sarlavha">
      <EmptyState sarlavha="kanallar.bosh" matn="kanallar.boshIzoh" />
    </SectionFrame>
  );
}

/** A section of the user's own entries (templates, styles) under its "oz" heading, still empty. */
function OwnEntriesFrame({ bolim }: { bolim: 'shablonlar' | 'uslublar' }): ReactElement {
  return (
    <SectionFrame bolim={bolim} sarlavha={`${bolim}.sarlavha`}>
      <h2 className="bolim-sarlavha">{uiText(`${bolim}.oz`)}</h2>
      <EmptyState matn={`${bolim}.ozBosh`} />
    </SectionFrame>
  );
}

export function TemplatesFrame(): ReactElement {
  return <OwnEntriesFrame bolim="shablonlar" />;
}

export function StylesFrame(): ReactElement {
  return <OwnEntriesFrame bolim="uslublar" />;
}

export interface SettingsFrameProps {
  rejim: UiMode;
  rejimOzgar: (rejim: UiMode) => void;
  tanishuvOch: () => void;
}

export function SettingsFrame({ rejim, rejimOzgar, tanishuvOch }: SettingsFrameProps): ReactElement {
  const { kalitlar, qaytaOqi } = useKeyPresence();
  const oynada = isDesktopShell();
  return (
    <SectionFrame bolim="sozlamalar" sarlavha="sozlamalar.sarlavha">
      <ThemeSection />
      <ModeSection rejim={rejim} ozgar={rejimOzgar} tanishuvOch={tanishuvOch} />
      <ApiKeysCard kalitlar={kalitlar} ozgardi={qaytaOqi} />
      {oynada && <AiSettingsSection kalitlar={kalitlar} ozgardi={qaytaOqi} />}
      {oynada && <GpuSettingSection />}
      <AboutPanel />
    </SectionFrame>
  );
}
