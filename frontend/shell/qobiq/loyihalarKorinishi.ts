// What the shell hands to the view of the projects section (the home page and an open project).
import type { SectionId } from './bolimlar';
import type { OpenProject } from './yangiLoyiha';
import type { TopicPick } from '../../mavzular/TopicsScreen';

/** A topic chosen on the topics screen, with the template and channel to make its project for. */
export type { TopicPick as PendingTopic } from '../../mavzular/TopicsScreen';

export interface ProjectsViewProps {
  /** Set while a project view fills the window. */
  tolaEkran: (toliq: boolean) => void;
  /** Makes a section current (without closing anything). */
  bolimgaOt: (id: SectionId) => void;
  yangiVersiya: string | null;
  /** A template to open the new-project dialog with, as the view is built. */
  shablonBilan: string | null;
  /** A topic to make a project of, as the view is built. */
  mavzuBilan: TopicPick | null;
  shablonTozala: () => void;
  /** Open the first-project wizard; the view calls `ustaTozala` once it has. */
  ustaOch: boolean;
  ustaTozala: () => void;
  /** The simple interface mode. */
  oddiy: boolean;
  /** Reports the open project and its busy state, or null when none is open. */
  ochiqOzgar: (loyiha: OpenProject | null) => void;
}
