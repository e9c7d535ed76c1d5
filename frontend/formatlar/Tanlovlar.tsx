// Labelled selects shared by the format screens.
import type { ReactElement } from 'react';
import { narrationLanguages } from '../katalog';
import { uiText } from '../matnlar';
import { LanguageOptions } from '../ui/TilTanlovlari';

export interface TextSelectProps<T extends string> {
  label: string;
  value: T;
  choices: readonly T[];
  /** The shown name of a choice. */
  nom: (choice: T) => string;
  disabled?: boolean;
  onChange: (value: T) => void;
  /** Name of the select's empty data attribute (`data-${data}`). */
  data: string;
}

/** A labelled field of fixed choices in the design system's field style. */
export function TextSelect<T extends string>(p: TextSelectProps<T>): ReactElement {
  const dataAttr = { [`data-${p.data}`]: '' };
  return (
    <label className="maydon">
      <span>{p.label}</span>
      <select value={p.value} disabled={p.disabled} onChange={(e) => p.onChange(e.target.value as T)} {...dataAttr}>
        {p.choices.map((c) => (
          <option key={c} value={c}>{p.nom(c)}</option>
        ))}
      </select>
    </label>
  );
}

/** The narration language, each named in its own words. */
export function NarrationLanguageSelect(p: { value: string; onChange: (til: string) => void; invalid?: boolean }): ReactElement {
  return (
    <label className="maydon">
      <span>{uiText('qz.u.til')}</span>
      <select value={p.value} onChange={(e) => p.onChange(e.target.value)} aria-invalid={p.invalid} data-til="">
        <LanguageOptions kodlar={narrationLanguages} />
      </select>
    </label>
  );
}
