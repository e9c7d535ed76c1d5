// A working dialog's first action: its stop while the work runs, its close otherwise.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { TurnButton } from './TurnButton';

/** `belgi`: the data attribute that marks the stop button. */
export function StopOrClose({ ishlayapti, toxtat, yop, belgi }: { ishlayapti: boolean; toxtat: () => void; yop: () => void; belgi: `data-${string}` }): ReactElement {
  return ishlayapti ? (
    <TurnButton className="tugma" {...{ [belgi]: '' }} onClick={toxtat}>
      {uiText('aqlli.toxtat')}
    </TurnButton>
  ) : (
    <TurnButton className="tugma" onClick={yop}>
      {uiText('montaj.yopish')}
    </TurnButton>
  );
}
