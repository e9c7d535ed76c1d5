// The options of a narration-language select, by the languages' Uzbek names.
import type { ReactElement } from 'react';
import { languageInfo, narrationLanguages } from '../katalog';

export function LanguageOptions(): ReactElement {
  return (
    <>
      {narrationLanguages.map((t) => (
        <option key={t} value={t}>
          {languageInfo(t).nom}
        </option>
      ))}
    </>
  );
}
