// How long a subtitle line may grow, and the select that picks it.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

export const lineLengths = ['qisqa', 'orta', 'uzun'] as const;
export type LineLength = (typeof lineLengths)[number];

export function LineLengthSelect({ qiymat, ozgar }: { qiymat: LineLength; ozgar: (v: LineLength) => void }): ReactElement {
  return (
    <select value={qiymat} onChange={(e) => ozgar(e.target.value as LineLength)} data-subtitr-uzunlik="">
      {lineLengths.map((u) => (
        <option key={u} value={u}>
          {uiText(`subtitr.uzunlik.${u}`)}
        </option>
      ))}
    </select>
  );
}
