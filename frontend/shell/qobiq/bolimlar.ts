// The main window's eight sections, their icons and how the side panel and the bottom bar group them.
import {
  Clapperboard,
  LayoutTemplate,
  Lightbulb,
  Mic,
  Palette,
  PersonStanding,
  Settings,
  Tv,
  type LucideIcon,
} from 'lucide-react';
import type { TextKey } from '../../matnlar';
import type { UiMode } from './afzalliklar';

export const sectionIds = [
  'loyihalar',
  'mavzular',
  'qahramonlar',
  'ovozlar',
  'kanallar',
  'shablonlar',
  'uslublar',
  'sozlamalar',
] as const;

export type SectionId = (typeof sectionIds)[number];

export const sectionIcons: Record<SectionId, LucideIcon> = {
  loyihalar: Clapperboard,
  mavzular: Lightbulb,
  qahramonlar: PersonStanding,
  ovozlar: Mic,
  kanallar: Tv,
  shablonlar: LayoutTemplate,
  uslublar: Palette,
  sozlamalar: Settings,
};

/** The navigation text of a section. */
export function sectionTextKey(id: SectionId): TextKey {
  return `nav.${id}`;
}

export interface NavGroup {
  /** A text key, or null for the untitled first group. */
  sarlavha: string | null;
  bolimlar: SectionId[];
  /** The user may fold it. */
  yigiq: boolean;
}

const ijod: SectionId[] = ['loyihalar', 'mavzular', 'qahramonlar', 'ovozlar'];

export function buildNavGroups(rejim: UiMode): NavGroup[] {
  const boshqaruv: NavGroup = { sarlavha: 'nav.guruhBoshqaruv', bolimlar: ['sozlamalar'], yigiq: false };
  if (rejim === 'toliq') {
    return [
      { sarlavha: null, bolimlar: ijod, yigiq: false },
      { sarlavha: 'nav.guruhMontaj', bolimlar: ['kanallar', 'shablonlar', 'uslublar'], yigiq: false },
      boshqaruv,
    ];
  }
  return [
    { sarlavha: null, bolimlar: ijod, yigiq: false },
    { sarlavha: 'nav.guruhMontaj', bolimlar: ['kanallar'], yigiq: false },
    { sarlavha: 'nav.kengaytirilgan', bolimlar: ['shablonlar', 'uslublar'], yigiq: true },
    boshqaruv,
  ];
}

/** The bottom bar's four sections; a fifth button, "koproq", opens the side panel for the rest. */
export const bottomBarSections: readonly SectionId[] = ijod;

export const moreButtonId = 'koproq';
