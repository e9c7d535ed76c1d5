// The keyboard help dialog: the editor's keys and what they do.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { ModalDialog } from '../ui/ModalDialog';
import { helpRows } from './holat/tugmalar';

export function KeyboardHelp({ yop }: { yop: () => void }): ReactElement {
  return (
    <ModalDialog sarlavha={uiText('montaj.tugmalar')} klass="yordam-oyna" yop={yop} fonBos>
      <dl data-tugmalar="">
        {helpRows.map(([tugma, amal]) => (
          <div key={tugma}>
            <dt>
              <kbd>{uiText(tugma)}</kbd>
            </dt>
            <dd>{uiText(amal)}</dd>
          </div>
        ))}
      </dl>
    </ModalDialog>
  );
}
