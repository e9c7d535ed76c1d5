// The autosave of the open project, with the save status shown in the toolbar. It writes through the
// editor's hold on the document, so a save never lays the editor's copy over a newer stored project.
import { useEffect, useRef, useState } from 'react';
import type { ProjectDoc } from '../project/turlar';
import { errorText } from '../kopruk/buyruqlar/asos';
import { AutoSave, type SaveReport } from './holat/saqlash';
import type { ProjectHold } from './useTashqiOzgarish';

export function useAutosave(
  joriy: ProjectDoc,
  hold: ProjectHold | null,
): { holat: SaveReport; hozir: () => Promise<boolean>; ket: (qoy?: string) => boolean } {
  const [holat, setHolat] = useState<SaveReport>({ holat: 'tayyor', xato: null });
  const saqlovchi = useRef<AutoSave | null>(null);
  if (saqlovchi.current === null && hold !== null) {
    saqlovchi.current = new AutoSave(
      joriy,
      async () => {
        try {
          return await hold.save();
        } catch (xato) {
          throw new Error(errorText(xato));
        }
      },
      setHolat,
      undefined,
      (l) => hold.isStored(l),
    );
  }
  useEffect(() => {
    saqlovchi.current?.ozgardi(joriy);
    if (hold === null) return;
    // The draft follows the project a moment after each change, so that it is stored before a tab closes.
    const t = setTimeout(hold.keep, 0);
    return () => clearTimeout(t);
  }, [joriy]);
  useEffect(() => () => saqlovchi.current?.yop(), []);
  return {
    holat,
    hozir: () => saqlovchi.current?.hozir() ?? Promise.resolve(true),
    // The page is going: what has not landed leaves at once, whatever the autosave is waiting for.
    ket: (qoy) => hold?.leave(qoy) ?? false,
  };
}
