// The script pipeline: the work document, its sections and local checks, the stage prompts, the
// reply readers and the engine that runs the stages.
export * from './ish';
export * from './bolimlar';
export * from './tekshiruv';
export * from './promptlar';
export * from './javoblar';
export * from './quvur';
export * from './takror';
export * from './fayllar';
export * from './tizim';
export * from './saqlash';
export * from './holat';
export * from './sahnaPromptlari';
