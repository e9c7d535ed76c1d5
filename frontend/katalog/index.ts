// Built-in catalogues: narration languages, viewer cultures, voice presets and sound effects.
export * from './tillar';
export * from './quizIboralar';
export * from './madaniyat';
export * from './ovozUslublari';
export * from './sfx';
export * from './ovozlar';
export * from './tilAniqlash';
