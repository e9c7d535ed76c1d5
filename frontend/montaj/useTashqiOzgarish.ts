// A change written to the open project elsewhere while the editor shows it (a script run that ended
// after its screen closed) is laid onto the editor's project as one step: the editor shows it, and its
// next save keeps it instead of writing the older copy over it.
import { useEffect } from 'react';
import { onProjectWritten } from '../project/yozuv';
import type { Edit } from './useEditorState';

export function useChangesWrittenElsewhere(papka: string, tahrir: (f: Edit) => void): void {
  useEffect(() => onProjectWritten((w) => void (w.papka === papka && tahrir(w.ozgarish))), [papka, tahrir]);
}
