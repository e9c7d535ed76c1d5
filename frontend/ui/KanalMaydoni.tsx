// The channel field of the project forms: "no channel" first, then the channels by their names.
import type { ReactElement, ReactNode } from 'react';
import { uiText } from '../matnlar';

export interface ChannelFieldProps {
  kanallar: readonly { id: string; nom: string }[];
  /** The chosen channel's id; "" is no channel. */
  qiymat: string;
  tanla: (kanalId: string) => void;
  disabled?: boolean;
  /** The select's own attributes (form name, test marks). */
  attrs?: Record<string, string>;
  /** Options shown after "no channel", before the channels. */
  children?: ReactNode;
}

export function ChannelField(p: ChannelFieldProps): ReactElement {
  return (
    <label className="maydon">
      <span>{uiText('loyiha.kanal')}</span>
      <select value={p.qiymat} disabled={p.disabled} {...p.attrs} onChange={(e) => p.tanla(e.target.value)}>
        <option value="">{uiText('loyiha.kanalYoq')}</option>
        {p.children}
        {p.kanallar.map((k) => (
          <option key={k.id} value={k.id}>
            {k.nom}
          </option>
        ))}
      </select>
    </label>
  );
}
