// The user's library: channels, templates, drawing styles and recurring characters.
export * from './kanal';
export * from './shablon';
export * from './uslub';
export * from './personaj';
export * from './hujjatlar';
export { newChannelId, newTemplateId, newStyleId, newCharacterId } from './qiymat';
