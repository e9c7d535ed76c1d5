// The project document `loyiha.json` and its records, as the page holds them after reading. Times
// and lengths are milliseconds.
import type { Ms } from './birlik';

/** The version this program writes; a higher stored one was written by a newer program. */
export const projectVersion = 13;

export type TrackKind = 'video' | 'matn' | 'ovoz' | 'sfx' | 'musiqa';
export type ClipKind = 'rasm' | 'video' | 'ovoz' | 'matn' | 'shakl';
export type MediaKind = 'rasm' | 'video' | 'ovoz';

/** Values a clip's `sozlama` may hold; in an edit's argument null removes the key. */
export type SettingValue = string | number;
export type SettingsMap = Record<string, SettingValue>;
export type SettingsPatch = Record<string, SettingValue | null>;

export interface Chapter {
  boshlanish: Ms;
  nom: string;
}

export interface Scene {
  id: string;
  bob: string;
  tur: 'hero' | 'still';
  davomiylik: Ms;
  caption: string;
  harakat: string;
  sfx: string[];
  fayl: string;
  matn: string;
}

export interface Track {
  id: string;
  tur: TrackKind;
  nom: string;
  qulf: boolean;
  ochiq: boolean;
}

export type ClipSource =
  | { tur: 'sahna'; sahnaId: string; variant?: string }
  | { tur: 'fayl'; yol: string }
  | { tur: 'kutubxona'; id: string };

export interface ClipTransform {
  joyX: number;
  joyY: number;
  olcham: number;
  burilish: number;
}

export interface ClipCrop {
  chap: number;
  ong: number;
  tepa: number;
  past: number;
}

export interface Keyframe extends ClipTransform {
  ms: Ms;
}

export interface MotionPreset {
  id: string;
  kuch: number;
  yumshoq?: 'yumshoq' | 'sekinlashib';
}

export interface ClipTransition {
  id: string;
  davomiylik: Ms;
}

export interface Clip {
  id: string;
  yolakId: string;
  turi: ClipKind;
  boshlanish: Ms;
  davomiylik: Ms;
  kesim: Ms;
  tezlik: number;
  manbaUzunlik: Ms | null;
  manba: ClipSource | null;
  matn: string;
  guruh: string | null;
  balandlik: number;
  jim: boolean;
  fadeKirish: Ms;
  fadeChiqish: Ms;
  kadr: ClipTransform;
  kesish: ClipCrop;
  nuqtalar: Keyframe[];
  harakat: MotionPreset | null;
  element: string | null;
  sozlama: SettingsMap;
  otish: ClipTransition | null;
  bogliq: string | null;
  /** Word starts of a subtitle, relative to the clip start; only on text clips that have them. */
  sozVaqt?: Ms[];
}

export interface MediaItem {
  yol: string;
  turi: MediaKind;
  uzunlik: Ms | null;
}

/** A drawing style (a built-in one or the user's own), as the project keeps its copy. */
export interface VisualStyle {
  id: string;
  nom: string;
  asos: string;
  chiziq: string;
  rang: string;
  urgu: string;
  qalinlik: number;
  animatsiya: string;
  kadrFiltr: string | null;
  shrift: string | null;
}

export interface ProjectDoc {
  versiya: number;
  nom: string;
  kanalId: string | null;
  uslub: VisualStyle | null;
  suv: boolean;
  nisbat: '16:9' | '9:16';
  manba: { tur: 'stickman'; papka: string } | null;
  boblar: Chapter[];
  sahnalar: Scene[];
  yolaklar: Track[];
  kliplar: Clip[];
  keyingiId: number;
  magnit: boolean;
  media: MediaItem[];
  avtoSfx: { rejim: 'aqlli' | 'kamroq' | 'yoq'; balandlik: number };
  pasayish: { yoqiq: boolean; kuch: number };
  skript: string;
  yaratildi: string;
}

/** A folder listing from `papka_holati`: the folder and the names in its `rasm` and `video` subfolders. */
export interface FolderListing {
  papka: string;
  rasm: string[];
  video: string[];
}
