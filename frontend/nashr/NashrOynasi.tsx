// The publishing window of an open project: the SEO texts and the thumbnail editor in tabs, sharing
// the AI service choice and the chosen title.
import { useEffect, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import type { FolderListing, ProjectDoc } from '../project';
import type { ClipFile } from './asosRasm';
import type { WorkService } from '../ssenariy';
import { ModalDialog } from '../ui/ModalDialog';
import { defaultService, usePublishContext } from './kontekst';
import { chosenTitleText, type SeoDoc } from './seoHujjat';
import { SeoScreen } from './SeoScreen';
import { ThumbEditor } from './ThumbEditor';

type Tab = 'matnlar' | 'prevyu' | 'youtube';
const tabs: Tab[] = ['matnlar', 'prevyu', 'youtube'];

export interface PublishWindowProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The editor's playhead now (ms) and the file each clip shows, for a base picture taken from it. */
  pleyhedOl: () => number;
  klipFayli: ClipFile;
  /** The source package's folder listing, when the project came from one. */
  paket: FolderListing | null;
  yop: () => void;
}

export function PublishWindow({ papka, loyiha, pleyhedOl, klipFayli, paket, yop }: PublishWindowProps): ReactElement {
  const ctx = usePublishContext(papka, loyiha);
  const [tab, setTab] = useState<Tab>('matnlar');
  const [xizmat, setXizmat] = useState<WorkService | null>(null);
  const [seo, setSeo] = useState<SeoDoc | null>(null);
  useEffect(() => {
    if (ctx !== null && xizmat === null) setXizmat(defaultService(ctx));
  }, [ctx]);
  const til = seo?.til ?? ctx?.ish?.sozlama.til ?? ctx?.kanal?.til ?? 'en';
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
      {ctx === null || xizmat === null ? (
        <p className="izoh">{uiText('seo.yuklanmoqda')}</p>
      ) : (
        <>
          <div hidden={tab !== 'matnlar'}>
            <SeoScreen papka={papka} loyiha={loyiha} ctx={ctx} xizmat={xizmat} setXizmat={setXizmat} ozgardi={setSeo} />
          </div>
          {tab !== 'matnlar' && (
            <ThumbEditor
              papka={papka}
              loyiha={loyiha}
              ctx={ctx}
              xizmat={xizmat}
              sarlavha={seo ? chosenTitleText(seo) : ''}
              sarlavhalar={seo ? seo.sarlavhalar.map((t) => t.matn) : []}
              til={til}
              bolim={tab}
              pleyhedOl={pleyhedOl}
              klipFayli={klipFayli}
              paket={paket}
            />
          )}
        </>
      )}
    </ModalDialog>
  );
}
