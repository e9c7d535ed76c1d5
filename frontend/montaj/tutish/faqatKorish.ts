// The gate of a read-only editor: every entry that changes the project refuses while the editor does
// not hold it, and the views read the same answer to show their controls disabled.
import { createContext, useContext, useMemo } from 'react';
import { uiText } from '../../matnlar';
import type { ProjectDoc } from '../../project/turlar';
import type { EditorState, Operation } from '../useEditorState';
import type { Amal } from '../holat/jurnal';

/** True inside an editor that only shows its project. */
export const ReadOnlyView = createContext(false);

export function useReadOnlyView(): boolean {
  return useContext(ReadOnlyView);
}

/** An operation asked for while the editor only shows the project. */
export class ReadOnlyRefusal extends Error {
  constructor() {
    super(uiText('montaj.tutishOyna'));
  }
}

/**
 * The editor's state whose edit entries ask `mumkin` first: an edit, an undo or redo, a pass over the
 * history and a gesture's temporary project do nothing while it answers false, and an edit answers
 * false then; an operation that reports throws, so that a job ending after the hold moved says so
 * instead of reporting a change.
 */
export function useGatedEditorState(s: EditorState, mumkin: () => boolean): EditorState {
  const { amal, qaytar, takrorla, hammasiga, vaqtincha } = s;
  const gated = useMemo(() => {
    const gAmal = <R extends { loyiha: ProjectDoc }>(f: Operation<R>, nomi?: Amal): R => {
      if (!mumkin()) throw new ReadOnlyRefusal();
      return amal(f, nomi);
    };
    return {
      amal: gAmal,
      tahrir: (f: (l: ProjectDoc) => ProjectDoc, nomi?: Amal) => {
        if (!mumkin()) return false;
        amal((l) => ({ loyiha: f(l) }), nomi);
        return true;
      },
      qaytar: () => {
        if (mumkin()) qaytar();
      },
      takrorla: () => {
        if (mumkin()) takrorla();
      },
      hammasiga: (f: (l: ProjectDoc) => ProjectDoc) => {
        if (mumkin()) hammasiga(f);
      },
      vaqtincha: (l: ProjectDoc | null) => vaqtincha(l === null || mumkin() ? l : null),
    };
  }, [amal, qaytar, takrorla, hammasiga, vaqtincha]);
  return { ...s, ...gated };
}
