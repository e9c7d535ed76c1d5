// The autosave of the open project, with the save status shown in the toolbar.
import { useEffect, useRef, useState } from 'react';
import type { ProjectDoc } from '../project/turlar';
import { invokeLoyihaSaqla } from '../kopruk/buyruqlar/loyiha';
import { errorText } from '../kopruk/buyruqlar/asos';
import { AutoSave, type SaveReport } from './holat/saqlash';

export function useAutosave(papka: string, joriy: ProjectDoc, yoqiq: boolean): { holat: SaveReport; hozir: () => Promise<boolean> } {
  const [holat, setHolat] = useState<SaveReport>({ holat: 'tayyor', xato: null });
  const saqlovchi = useRef<AutoSave | null>(null);
  if (saqlovchi.current === null) {
    saqlovchi.current = new AutoSave(
      joriy,
      async (l) => {
        try {
          await invokeLoyihaSaqla(papka, l);
        } catch (xato) {
          throw new Error(errorText(xato));
        }
      },
      setHolat,
    );
  }
  useEffect(() => {
    if (yoqiq) saqlovchi.current!.ozgardi(joriy);
  }, [joriy, yoqiq]);
  useEffect(() => () => saqlovchi.current?.yop(), []);
  return { holat, hozir: () => (yoqiq ? saqlovchi.current!.hozir() : Promise.resolve(true)) };
}
