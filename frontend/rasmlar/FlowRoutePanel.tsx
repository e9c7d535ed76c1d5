// The outside-site picture route: where the extension finds the project's prompt file, the project
// folder to copy, and the assistant window that files each download into its scene.
import { Copy } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { errorText, invokeNusxaYoz, invokeYordamchiOch } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

export interface FlowRoutePanelProps {
  papka: string;
  loyihaNomi: string;
  xato: (matn: string) => void;
}

export function FlowRoutePanel({ papka, loyihaNomi, xato }: FlowRoutePanelProps): ReactElement {
  const tirik = useTirik();
  const [nusxalandi, setNusxalandi] = useState(false);
  const copy = () =>
    void invokeNusxaYoz(papka).then(
      () => {
        setNusxalandi(true);
        setTimeout(() => tirik.current && setNusxalandi(false), 1500);
      },
      () => {},
    );
  return (
    <div className="flow-yol" data-flow-yol="">
      <p>{uiText('av.r.flowYoriq', { nom: loyihaNomi })}</p>
      <div className="usullar-qator">
        <code data-avto-papka="">{papka}</code>
        <button type="button" className="tugma" onClick={copy}>
          <Copy size={14} aria-hidden="true" />
          {uiText(nusxalandi ? 'av.r.nusxalandi' : 'av.r.nusxala')}
        </button>
        <button type="button" className="tugma" data-yordamchi-och="" onClick={() => void invokeYordamchiOch(papka).catch((e: unknown) => xato(errorText(e)))}>
          {uiText('re.flow.och')}
        </button>
      </div>
      <p className="izoh">{uiText('av.r.kuzatiladi')}</p>
    </div>
  );
}
