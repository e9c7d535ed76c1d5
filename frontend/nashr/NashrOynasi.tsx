// The publishing window of an open project: the SEO texts and the thumbnail editor in tabs.
import { useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { ModalDialog } from '../ui/ModalDialog';
import { usePublishContext } from './kontekst';
import { SeoScreen } from './SeoScreen';

type Tab = 'matnlar';

export interface PublishWindowProps {
  papka: string;
  loyiha: ProjectDoc;
  yop: () => void;
}

export function PublishWindow({ papka, loyiha, yop }: PublishWindowProps): ReactElement {
  const ctx = usePublishContext(papka, loyiha);
  const [tab, setTab] = useState<Tab>('matnlar');
  const tabs: Tab[] = ['matnlar'];
  return (
    <ModalDialog sarlavha={uiText('seo.sarlavha')} klass="seo-oyna keng" yop={yop}>
      <p className="izoh">{uiText('seo.izoh')}</p>
      <div className="nashr-tablar" role="tablist">
        {tabs.map((t) => (
          <button key={t} type="button" role="tab" className="nashr-tab" aria-selected={tab === t} data-nashr-tab={t} onClick={() => setTab(t)}>
            {uiText(`seo.bolim.${t}`)}
          </button>
        ))}
      </div>
      {ctx === null ? (
        <p className="izoh">{uiText('seo.yuklanmoqda')}</p>
      ) : (
        tab === 'matnlar' && <SeoScreen papka={papka} loyiha={loyiha} ctx={ctx} />
      )}
    </ModalDialog>
  );
}
