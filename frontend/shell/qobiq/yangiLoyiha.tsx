// The gate through which every new project started from outside the projects view passes (topics,
// templates, the tour). A busy open project refuses the start with a short notice. An idle one is
// discarded only after its view has saved what it holds: the view registers a `flush` with the
// shell, and a save that fails refuses the start the same way and keeps the project open.
import { createContext, useCallback, useContext, useEffect, useRef, useState } from 'react';
import { errorText } from '../../kopruk/buyruqlar';
import type { ProjectDoc } from '../../project';
import { uiText } from '../../matnlar';
import { useTirik } from '../../ui/useTirik';

/** The project that the projects view has open, as the view reports it. */
export interface OpenProject {
  papka: string;
  loyiha: ProjectDoc;
  /** The project's automatic-mode or script screen runs a job. */
  band: boolean;
}

/**
 * Saves whatever the open project view still holds (a pending or failed autosave). Resolves true
 * when everything is on disk; rejects with the save's error, or resolves false, when it is not.
 */
export type ProjectFlush = () => Promise<boolean>;

type RegisterFlush = (flush: ProjectFlush) => () => void;

const noRegistry: RegisterFlush = () => () => {};

export const ProjectFlushContext = createContext<RegisterFlush>(noRegistry);

/** Registers the open project view's flush with the shell for as long as the view is mounted. */
export function useRegisterProjectFlush(flush: ProjectFlush): void {
  const royxat = useContext(ProjectFlushContext);
  const songgi = useRef(flush);
  songgi.current = flush;
  useEffect(() => royxat(() => songgi.current()), [royxat]);
}

/** How long a refusal stays on screen. */
export const refusalNoticeMs = 6000;

export interface NewProjectGuard {
  openProject: OpenProject | null;
  /** The setter the projects view reports its open project through. */
  ochiqOzgar: (loyiha: OpenProject | null) => void;
  /** Identity of the projects view; it changes when the view is discarded with its project. */
  projectsViewKey: number;
  /** The refusal notice's text while it is shown. */
  refusal: string | null;
  guardNewProject: (start: () => void) => void;
  registerFlush: RegisterFlush;
}

export function useNewProjectGuard(): NewProjectGuard {
  const [openProject, setOpenProject] = useState<OpenProject | null>(null);
  const [projectsViewKey, setProjectsViewKey] = useState(0);
  const [refusal, setRefusal] = useState<string | null>(null);
  const ochiqRef = useRef<OpenProject | null>(null);
  const flushRef = useRef<ProjectFlush | null>(null);
  const saqlanmoqda = useRef(false);
  const tirik = useTirik();

  const korsatildi = refusal !== null;
  // Further refusals while the notice shows neither restart nor extend it.
  useEffect(() => {
    if (!korsatildi) return;
    const taymer = setTimeout(() => setRefusal(null), refusalNoticeMs);
    return () => clearTimeout(taymer);
  }, [korsatildi]);

  const ochiqOzgar = useCallback((loyiha: OpenProject | null) => {
    ochiqRef.current = loyiha;
    setOpenProject(loyiha);
  }, []);

  const registerFlush = useCallback<RegisterFlush>((flush) => {
    flushRef.current = flush;
    return () => {
      if (flushRef.current === flush) flushRef.current = null;
    };
  }, []);

  const guardNewProject = useCallback((start: () => void) => {
    if (saqlanmoqda.current) return;
    const ochiq = ochiqRef.current;
    if (ochiq === null) {
      start();
      return;
    }
    if (ochiq.band) {
      setRefusal(uiText('usta.bandOgoh'));
      return;
    }
    const tashla = () => {
      ochiqRef.current = null;
      setOpenProject(null);
      setProjectsViewKey((k) => k + 1);
      start();
    };
    const flush = flushRef.current;
    if (flush === null) {
      tashla();
      return;
    }
    saqlanmoqda.current = true;
    void savedOrReason(flush).then((sabab) => {
      saqlanmoqda.current = false;
      if (!tirik.current) return;
      if (sabab !== null) setRefusal(sabab);
      else if (ochiqRef.current?.band) setRefusal(uiText('usta.bandOgoh'));
      else tashla();
    });
  }, []);

  return { openProject, ochiqOzgar, projectsViewKey, refusal, guardNewProject, registerFlush };
}

/** Null once the view has saved; else the text that explains why the project stays open. */
async function savedOrReason(flush: ProjectFlush): Promise<string | null> {
  try {
    return (await flush()) ? null : uiText('montaj.saqlanmadi');
  } catch (xato) {
    return uiText('montaj.saqlashXato', { xato: errorText(xato) });
  }
}
