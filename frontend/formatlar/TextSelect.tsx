// A labelled select of fixed choices, each shown by its UI text `${matn}.${choice}`.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

export interface TextSelectProps<T extends string> {
  label: string;
  value: T;
  choices: readonly T[];
  /** UI text key prefix of the choices. */
  matn: string;
  disabled?: boolean;
  onChange: (value: T) => void;
  /** Name of the select's empty data attribute (`data-${data}`). */
  data: string;
}

export function TextSelect<T extends string>(p: TextSelectProps<T>): ReactElement {
  const dataAttr = { [`data-${p.data}`]: '' };
  return (
    <label>
      {p.label}
      <select value={p.value} disabled={p.disabled} onChange={(e) => p.onChange(e.target.value as T)} {...dataAttr}>
        {p.choices.map((c) => (
          <option key={c} value={c}>{uiText(`${p.matn}.${c}`)}</option>
        ))}
      </select>
    </label>
  );
}
