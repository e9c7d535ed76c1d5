// The inspector: the panels of the `uskunalar` folder that apply to the focused clip, as tabs.
import { useEffect, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { registerPanels, type PanelProps } from './uskunaTurlari';
import { useReadOnlyView } from './tutish/faqatKorish';

const { panellar, xatolar } = registerPanels(import.meta.glob('./uskunalar/*.tsx', { eager: true }));
if (xatolar.length > 0) console.error('Uskuna xatolari:', xatolar);

export interface InspectorTabsProps extends Omit<PanelProps, 'klip'> {
  klip: PanelProps['klip'] | null;
  /** The clip's key, kept when its id is renamed: the panel, and what is typed in it, stays. */
  kalit: string;
  tanlanganSoni: number;
}

export function InspectorTabs(p: InspectorTabsProps): ReactElement {
  const [tab, setTab] = useState<string | null>(null);
  const faqatKorish = useReadOnlyView();
  const klip = p.klip;
  const korinadi = klip ? panellar.filter((u) => u.kerakmi(klip)) : [];
  const joriy = korinadi.find((u) => u.id === tab) ?? korinadi[0];
  useEffect(() => {
    if (tab !== null && !korinadi.some((u) => u.id === tab)) setTab(null);
  }, [klip?.turi]);
  if (!klip || !joriy) {
    return (
      <div className="m-xus-ichi">
        <p className="izoh">{p.tanlanganSoni > 1 ? uiText('montaj.tanlanganSon', { soni: p.tanlanganSoni }) : uiText('montaj.tanlanmagan')}</p>
      </div>
    );
  }
  const Panel = joriy.Panel;
  return (
    <>
      <div className="m-xus-tablar" role="tablist">
        {korinadi.map((u) => (
          <button key={u.id} type="button" role="tab" aria-selected={u === joriy} className={u === joriy ? 'faol' : ''} data-uskuna={u.id} onClick={() => setTab(u.id)}>
            {u.nom}
          </button>
        ))}
      </div>
      <div className="m-xus-ichi" key={`${p.kalit}:${joriy.id}`}>
        {/* A read-only editor shows the values; every field and button in the panel is disabled. */}
        <fieldset className="m-xus-qobiq" disabled={faqatKorish}>
          <Panel {...p} klip={klip} />
        </fieldset>
      </div>
    </>
  );
}
