// The project model: the document `loyiha.json`, its names, its edits, its media and the
// per-user recent-projects list and video archive. Pure functions over plain data.
export * from './turlar';
export * from './hujjat';
export * from './kadr';
export * from './qiymat';
export * from './replyJson';
export * from './nomlar';
export * from './uslub';
export * from './tahrir';
export * from './manbalar';
export * from './songgilar';
export * from './paket';
export * from './skriptMatni';
export * from './arxiv';
export * from './arxiv-navbat';
export * from './promptNavbati';
export * from './yol';
