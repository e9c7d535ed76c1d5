// The frames of the sections other than the home page: each shows its heading and its explanation,
// the library sections their screens; the settings section shows the two interface-preference cards, the
// API keys, inside a window of the program the AI settings and the graphics card, and last the About card.
import type { ReactElement, ReactNode } from 'react';
import { AiSettingsSection } from '../../ai/AiSozlamalari';
import { ApiKeysCard, useKeyPresence } from '../../ai/KalitlarKartasi';
import { GpuSettingSection } from '../../ai/VideoKarta';
import { isDesktopShell } from '../../kopruk/buyruqlar';
import { TopicsScreen, type TopicPick } from '../../mavzular/TopicsScreen';
import { VoicesPage } from '../../ovoz/OvozlarSahifasi';
import { AboutPanel } from '../haqida/DasturHaqida';
import { ChannelsScreen } from '../../kutubxona-ekran/KanallarEkrani';
import { CharactersScreen } from '../../kutubxona-ekran/QahramonlarEkrani';
import { TemplatesScreen } from '../../kutubxona-ekran/ShablonlarEkrani';
import { StylesScreen } from '../../kutubxona-ekran/UslublarEkrani';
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

export function TopicsFrame({ loyihaYarat }: { loyihaYarat: (t: TopicPick) => void }): ReactElement {
  return (
    <SectionFrame bolim="mavzular" sarlavha="mavzu.sarlavha" izoh="mavzu.sahifaIzoh">
      <TopicsScreen loyihaYarat={loyihaYarat} />
    </SectionFrame>
  );
}

export function CharactersFrame(): ReactElement {
  return <CharactersScreen />;
}

export function VoicesFrame({ bolimgaOt }: { bolimgaOt: (id: SectionId) => void }): ReactElement {
  return (
    <SectionFrame bolim="ovozlar" sarlavha="nav.ovozlar" izoh="ov.izoh">
      <VoicesPage bolimgaOt={bolimgaOt} />
    </SectionFrame>
  );
}

export function ChannelsFrame(): ReactElement {
  return <ChannelsScreen />;
}

export function TemplatesFrame({ loyihaYarat }: { loyihaYarat: (shablonId: string) => void }): ReactElement {
  return <TemplatesScreen loyihaYarat={loyihaYarat} />;
}

export function StylesFrame(): ReactElement {
  return <StylesScreen />;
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
