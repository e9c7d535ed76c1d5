// The command client: one wrapper per host command, grouped by the part of the program it serves.
export {
  asBytes,
  errorText,
  hasDesktopShell,
  isCancelled,
  isDesktopShell,
  onKeySwitched,
  onUsageChanged,
  toMediaUrl,
} from './asos';
export { invokeCommand, showFileInExplorer } from '../kopruk';
export * from './yadro';
export * from './loyiha';
export * from './eksport';
export * from './montaj';
export * from './ai';
export * from './katalog';
export * from './ssenariy';
export * from './ovoz';
export * from './rasmlar';
export * from './formatlar';
export * from './paket';
export * from './tutish';
export type * from './turlar';
