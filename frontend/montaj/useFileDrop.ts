// Files dropped onto the window: ZIP files are unpacked into the project folder and reported, the
// sounds they held join the other dropped files, which are granted access, measured and added to
// the media list; files of no known kind are reported by name. Subtitle files are left to the
// subtitle import.
import { useEffect, useRef } from 'react';
import { addMediaFiles, getMediaKind } from '../project/manbalar';
import { getBaseName } from '../project/nomlar';
import type { ProjectDoc } from '../project/turlar';
import { errorText } from '../kopruk/buyruqlar/asos';
import { invokeZipOch } from '../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { onFilesDropped } from '../kopruk/kopruk';
import { uiText } from '../matnlar';
import { measureMedia } from '../ui/olchash';
import type { Edit } from './useEditorState';

export function useFileDrop(
  papka: string,
  tahrir: (f: Edit) => void,
  xabar: (matn: string) => void,
  yoqiq: boolean,
  joriy: ProjectDoc,
  srt?: (yol: string) => void,
): void {
  const ref = useRef({ tahrir, xabar, joriy, srt });
  ref.current = { tahrir, xabar, joriy, srt };
  useEffect(() => {
    if (!yoqiq) return;
    let ochir: (() => void) | null = null;
    let tirik = true;
    void onFilesDropped((yollar) => void qabul(yollar)).then((f) => {
      if (tirik) ochir = f;
      else f();
    });
    const qabul = async (yollar: string[]) => {
      const { tahrir, xabar } = ref.current;
      const qatorlar: string[] = [];
      const fayllar: string[] = [];
      try {
        for (const yol of yollar) {
          if (/\.srt$/i.test(yol)) {
            ref.current.srt?.(yol);
            continue;
          }
          if (/\.zip$/i.test(yol)) {
            const z = await invokeZipOch(yol, papka);
            qatorlar.push(uiText('media.zip', { rasm: z.rasm, video: z.video, ovoz: z.ovoz.length, otkazildi: z.otkazildi }));
            fayllar.push(...z.ovoz);
          } else fayllar.push(yol);
        }
        if (fayllar.length > 0) {
          await invokeMediaRuxsat(fayllar);
          const olchangan = await Promise.all(fayllar.map(async (yol) => ({ yol, uzunlik: await measureMedia(yol, getMediaKind(yol)) })));
          const { rad } = addMediaFiles(ref.current.joriy, olchangan);
          tahrir((l) => addMediaFiles(l, olchangan).loyiha);
          if (rad.length > 0) qatorlar.push(uiText('media.rad', { nomlar: rad.map(getBaseName).join(', ') }));
        }
      } catch (x) {
        qatorlar.push(errorText(x));
      }
      if (qatorlar.length > 0) xabar(qatorlar.join(' '));
    };
    return () => {
      tirik = false;
      ochir?.();
    };
  }, [papka, yoqiq]);
}
