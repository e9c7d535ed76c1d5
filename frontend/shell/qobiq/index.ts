// What the other screens use from the app shell.
export { ModalDialog, type ModalDialogProps } from '../../ui/ModalDialog';
export { ModeSection, ThemeSection, themeIcons, type ModeSectionProps } from './KorinishKartalari';
export { FirstRunTour, tourIcons, tourPages } from './Tanishuv';
export { uiModes, type UiMode } from './afzalliklar';
export { sectionIds, sectionIcons, type SectionId } from './bolimlar';
export { brandMark, type BrandMark } from './brendBelgisi';
export { useRegisterProjectFlush, type OpenProject, type ProjectFlush } from './yangiLoyiha';
export type { PendingTopic, ProjectsViewProps } from './loyihalarKorinishi';
export { HomeTopBar, type HomeTopBarProps } from './bosh/HomeTopBar';
export { HomeHero, type FrameRatio, type HomeHeroProps, type PushedTopic } from './bosh/HomeHero';
export { HeroInput, type HeroInputProps } from './bosh/HeroInput';
export { ProcessSteps, processStepList } from './bosh/ProcessSteps';
