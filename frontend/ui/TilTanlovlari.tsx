// The options of a language select: one per language code, named in the UI's language.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

export function LanguageOptions({ kodlar }: { kodlar: readonly string[] }): ReactElement {
  return (
    <>
      {kodlar.map((k) => (
        <option key={k} value={k}>
          {uiText(`til.${k}`)}
        </option>
      ))}
    </>
  );
}
