// The editor's keyboard table bound to the window: ignored while a dialog is open, inside a text
// field only Escape acts (by leaving the field), Space on a focused button first takes the focus.
import { useEffect, useRef } from 'react';
import { copyClips, type ClipBoard } from '../project/tahrir/kliplar';
import { getProjectLength } from '../project/hujjat';
import type { ProjectDoc } from '../project/turlar';
import { addTextAtPlayhead, clipboardEnd, deleteSelection, pasteAt, splitAtPlayhead, toggleMagnet } from './holat/amallar';
import { frameStepMs, nextEdge, previousEdge, shuttleBack, shuttleForward, togglePlay } from './holat/ijro';
import { zoomIn, zoomOut } from './holat/masshtab';
import { isTextField, keyAction, type KeyAction } from './holat/tugmalar';
import type { Edit, Operation } from './useEditorState';
import type { Amal } from './holat/jurnal';
import { named, splitStep } from './holat/nomliAmallar';

export interface KeyTargets {
  joriy: ProjectDoc;
  tahrir: (f: Edit, nomi?: Amal) => void;
  amal: <R extends { loyiha: ProjectDoc }>(f: Operation<R>, nomi?: Amal) => R;
  qaytar: () => void;
  takrorla: () => void;
  tanlov: string[];
  setTanlov: (idlar: string[]) => void;
  otish: string | null;
  setOtish: (id: string | null) => void;
  /** The playhead now (it moves during playback). */
  pleyhedOl: () => number;
  setPleyhed: (ms: number) => void;
  setTezlik: (f: (eski: number) => number) => void;
  setZoom: (f: (eski: number) => number) => void;
  /** Fits the whole project into the timeline, from its start. */
  sigdir: () => void;
  setYopishish: (f: (eski: boolean) => boolean) => void;
  tolaEkran: boolean;
  setTolaEkran: (v: boolean) => void;
  yordam: boolean;
  setYordam: (v: boolean) => void;
  dialogOchiq: boolean;
  yangiYozuv: string;
  yozuvYolagi: string;
  yozuvShabloni: string;
  /** The editor only shows the project: the keys that change it (or copy from it) do nothing. */
  faqatKorish?: boolean;
}

/** The keys that change the project, or fill the clipboard for a change. */
export const editKeys: ReadonlySet<KeyAction> = new Set<KeyAction>(['bolish', 'yozuvQosh', 'ochir', 'yopibOchir', 'qaytar', 'takrorla', 'nusxa', 'kesibOl', 'qoy', 'ikkila', 'magnit']);

export function useEditorKeys(t: KeyTargets): void {
  const ref = useRef(t);
  ref.current = t;
  const bufer = useRef<ClipBoard | null>(null);

  useEffect(() => {
    const bos = (e: KeyboardEvent) => {
      const s = ref.current;
      const faol = document.activeElement;
      const amal = keyAction(e, { dialogOchiq: s.dialogOchiq || (s.yordam && e.key !== 'Escape' && e.key !== '?'), matnMaydonida: isTextField(faol) });
      if (amal === null) return;
      if (isTextField(faol)) {
        (faol as HTMLElement).blur();
        e.preventDefault();
        return;
      }
      if (amal === 'ijro' && faol instanceof HTMLElement && faol.tagName === 'BUTTON') faol.blur();
      e.preventDefault();
      if (s.faqatKorish && editKeys.has(amal)) return;
      run(amal, s, bufer);
    };
    window.addEventListener('keydown', bos);
    return () => window.removeEventListener('keydown', bos);
  }, []);
}

function run(amal: KeyAction, s: KeyTargets, bufer: { current: ClipBoard | null }): void {
  const l = s.joriy;
  const jami = getProjectLength(l);
  switch (amal) {
    case 'ijro':
      s.setTezlik(togglePlay);
      return;
    case 'orqagaYur':
      s.setTezlik(shuttleBack);
      return;
    case 'toxta':
      s.setTezlik(() => 0);
      return;
    case 'oldingaYur':
      s.setTezlik(shuttleForward);
      return;
    case 'kadrOrqaga':
      s.setPleyhed(s.pleyhedOl() - frameStepMs);
      return;
    case 'kadrOldinga':
      s.setPleyhed(s.pleyhedOl() + frameStepMs);
      return;
    case 'soniyaOrqaga':
      s.setPleyhed(s.pleyhedOl() - 1000);
      return;
    case 'soniyaOldinga':
      s.setPleyhed(s.pleyhedOl() + 1000);
      return;
    case 'oldingiChet':
      s.setPleyhed(previousEdge(l, s.pleyhedOl()));
      return;
    case 'keyingiChet':
      s.setPleyhed(nextEdge(l, s.pleyhedOl()));
      return;
    case 'boshiga':
      s.setPleyhed(0);
      return;
    case 'oxiriga':
      s.setPleyhed(jami);
      return;
    case 'bolish': {
      const ms = s.pleyhedOl();
      const keyin = splitAtPlayhead(l, s.tanlov, ms);
      s.tahrir((x) => splitAtPlayhead(x, s.tanlov, ms), splitStep(l, keyin, ms) ?? undefined);
      return;
    }
    case 'yozuvQosh': {
      const ms = s.pleyhedOl();
      const r = s.amal((x) => addTextAtPlayhead(x, s.yangiYozuv, ms, s.yozuvShabloni, s.yozuvYolagi));
      if (r.id !== null) s.setTanlov([r.id]);
      return;
    }
    case 'ochir':
    case 'yopibOchir':
      s.tahrir(
        (x) => deleteSelection(x, s.tanlov, s.otish, amal === 'yopibOchir'),
        s.tanlov.length > 0 ? { tur: 'ochir', idlar: s.tanlov, yopib: amal === 'yopibOchir' } : undefined,
      );
      if (s.tanlov.length === 0) s.setOtish(null);
      return;
    case 'qaytar':
      s.qaytar();
      return;
    case 'takrorla':
      s.takrorla();
      return;
    case 'nusxa':
      bufer.current = copyClips(l, s.tanlov) ?? bufer.current;
      return;
    case 'kesibOl': {
      const b = copyClips(l, s.tanlov);
      if (!b) return;
      bufer.current = b;
      s.tahrir((x) => deleteSelection(x, s.tanlov, null, false), { tur: 'ochir', idlar: s.tanlov, yopib: false });
      return;
    }
    case 'qoy':
    case 'ikkila': {
      const b = amal === 'ikkila' ? (copyClips(l, s.tanlov) ?? bufer.current) : bufer.current;
      if (!b) return;
      if (amal === 'ikkila') bufer.current = b;
      const ms = amal === 'ikkila' ? clipboardEnd(b) : s.pleyhedOl();
      // A duplicate of the selection is of those clips wherever they are when it is replayed.
      const nomi = amal === 'ikkila' && s.tanlov.length > 0 ? named('ikkila', [...s.tanlov]) : named('qoy', b, ms);
      const r = s.amal((x) => pasteAt(x, b, ms), nomi);
      if (r.idlar.length > 0) s.setTanlov(r.idlar);
      return;
    }
    case 'hammasi':
      s.setTanlov(l.kliplar.map((k) => k.id));
      return;
    case 'kattalash':
      s.setZoom(zoomIn);
      return;
    case 'kichrayt':
      s.setZoom(zoomOut);
      return;
    case 'sigdir':
      s.sigdir();
      return;
    case 'butunEkran':
      s.setTolaEkran(!s.tolaEkran);
      return;
    case 'yopishish':
      s.setYopishish((v) => !v);
      return;
    case 'magnit':
      s.tahrir(toggleMagnet, named('magnit', !l.magnit));
      return;
    case 'yordam':
      s.setYordam(!s.yordam);
      return;
    case 'esc':
      if (s.tolaEkran) s.setTolaEkran(false);
      else if (s.yordam) s.setYordam(false);
      else {
        s.setTanlov([]);
        s.setOtish(null);
      }
      return;
  }
}
