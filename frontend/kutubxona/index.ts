// The library: the user's channels, templates, drawing styles and recurring characters, the built-in
// genre templates, styles and characters, and the prompt library.
export * from './kanal';
export * from './shablon';
export * from './uslub';
export * from './personaj';
export * from './hujjatlar';
export { newChannelId, newTemplateId, newStyleId, newCharacterId } from './qiymat';
export * from './janrTurlari';
export * from './variantlar';
export * from './janrlar';
export * from './tayyorUslublar';
export * from './tayyorPersonajlar';
export * from './shablonKorinishi';
export * from './qahramonlar';
export * from './promptlar';
export * from './diktor';
