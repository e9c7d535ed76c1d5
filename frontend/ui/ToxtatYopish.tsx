// A working dialog's first action: its stop while the work runs, its close otherwise.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

/** `belgi`: the data attribute that marks the stop button. */
export function StopOrClose({ ishlayapti, toxtat, yop, belgi }: { ishlayapti: boolean; toxtat: () => void; yop: () => void; belgi: `data-${string}` }): ReactElement {
  return ishlayapti ? (
    <button type="button" className="tugma" {...{ [belgi]: '' }} onClick={toxtat}>
      {uiText('aqlli.toxtat')}
    </button>
  ) : (
    <button type="button" className="tugma" onClick={yop}>
      {uiText('montaj.yopish')}
    </button>
  );
}
