// The settings page's API-key card and the key presence it shares with the AI-settings card.
import { useCallback, useEffect, useState, type ReactElement } from 'react';
import { invokeKalitHolati, isDesktopShell, type KeyPresence } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';
import { KeyForm, MultiKeyForm } from './KalitShakllari';

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

/** Which services have a stored key, asked when shown and again on `qaytaOqi`; outside a window none has. */
/** The stored keys, read when the screen opens; `tayyor` once the read answered (a failed read leaves none). */
export function useKeyPresence(): { kalitlar: KeyPresence; tayyor: boolean; qaytaOqi: () => void } {
  const [kalitlar, setKalitlar] = useState<KeyPresence>(noKeys);
  const [tayyor, setTayyor] = useState(false);
  const tirik = useTirik();
  const qaytaOqi = useCallback(() => {
    invokeKalitHolati().then(
      (javob) => {
        if (!tirik.current) return;
        setKalitlar(javob);
        setTayyor(true);
      },
      () => {
        if (tirik.current) setTayyor(true);
      },
    );
  }, [tirik]);
  useEffect(qaytaOqi, [qaytaOqi]);
  return { kalitlar, tayyor, qaytaOqi };
}

export interface ApiKeysCardProps {
  kalitlar: KeyPresence;
  ozgardi: () => void;
}

export function ApiKeysCard({ kalitlar, ozgardi }: ApiKeysCardProps): ReactElement {
  return (
    <section className="karta" data-api-kalitlar="">
      <h2>{uiText('sozlamalar.kalitlar')}</h2>
      <p className="izoh">{uiText('sozlamalar.kalitlarIzoh')}</p>
      {!isDesktopShell() && (
        <p className="xabar ogoh" data-faqat-dastur="">
          {uiText('sozlamalar.faqatDastur')}
        </p>
      )}
      <MultiKeyForm ozgardi={ozgardi} />
      <KeyForm xizmat="elevenlabs" bor={kalitlar.elevenlabs} ozgardi={ozgardi} />
      <KeyForm xizmat="chatgpt" bor={kalitlar.chatgpt} ozgardi={ozgardi} />
      <KeyForm xizmat="claude" bor={kalitlar.claude} ozgardi={ozgardi} />
      <KeyForm xizmat="boshqa" bor={kalitlar.boshqa} ozgardi={ozgardi} />
    </section>
  );
}
