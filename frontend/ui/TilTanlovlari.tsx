// Languages as the UI names them: a select's options, one per language code, and a single name.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

/** A narration language's name in the UI's language (`til.<code>`). */
export function languageName(kod: string): string {
  return uiText(`til.${kod}`);
}

export function LanguageOptions({ kodlar }: { kodlar: readonly string[] }): ReactElement {
  return (
    <>
      {kodlar.map((k) => (
        <option key={k} value={k}>
          {languageName(k)}
        </option>
      ))}
    </>
  );
}
