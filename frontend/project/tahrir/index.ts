// Every timeline edit: pure functions that return a new document, or the same one when nothing changes.
export {
  clipFitsTrack,
  getMainVideoTrack,
  hasSourceTime,
  isMagnetTrack,
  isTrackLocked,
  nearest,
  shortestClip,
} from './asos';
export * from './kliplar';
export * from './kesish';
export * from './magnit';
export * from './otish';
export * from './qoshish';
export * from './ovoz';
export * from './uslublar';
export * from './yolaklar';
export * from './korinish';
export * from './aqlliKamera';
