// The assistant window beside the outside generation site: the project's scene prompts, in batches for
// the site's agent or one at a time with the Downloads folder watched every 2 s, and every downloaded
// or dropped picture or clip filed into its scene.
import type { ReactElement } from 'react';
import { useAssistant } from './useYordamchi';
import { AssistantTop, BatchGroups, OneByOneStep, QueueRows } from './YordamchiKorinishlari';

export function Yordamchi({ papka }: { papka: string }): ReactElement {
  const a = useAssistant(papka);
  return (
    <main className="fy" data-ilova="lumivar" data-yordamchi="">
      <AssistantTop a={a} />
      <OneByOneStep a={a} />
      <BatchGroups a={a} />
      <QueueRows a={a} />
    </main>
  );
}
