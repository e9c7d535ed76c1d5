// The options of a topic-category select: "all" (the empty value) and the twelve categories.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { topicCategories } from './katalog';

export function CategoryOptions({ hammasi }: { hammasi: string }): ReactElement {
  return (
    <>
      <option value="">{hammasi}</option>
      {topicCategories.map((c) => (
        <option key={c} value={c}>
          {uiText(`mavzu.toifa.${c}`)}
        </option>
      ))}
    </>
  );
}
