// Channel profiles (`kanallar.json`): the normaliser, list rules and the channel's watermark overlay.
import { isNarrationLanguage, normalizeCulture, validVoiceStyle } from '../katalog';
import { readStored, writeStored } from '../ui/xotira';
import { clampRound, cutText, isRecord, newChannelId, oneOf, readListDoc, sameName, upsertById } from './qiymat';
import { isUserStyleId, styleBaseIds } from './uslub';

export const channelsVersion = 4;
export const defaultTemplateId = 'psixologiya';

export const voiceSources = ['fayl', 'gemini', 'elevenlabs'] as const;
export const subtitleKinds = ['oddiy', 'karaoke', 'katta', 'ramkali'] as const;
export const cameraStrengths = ['sokin', 'ortacha', 'kuchli'] as const;
export const videoFormats = ['16:9', '9:16'] as const;
export const watermarkKinds = ['yoq', 'matn', 'logo'] as const;
export const watermarkCorners = ['chap-yuqori', 'ong-yuqori', 'chap-past', 'ong-past'] as const;

export type WatermarkCorner = (typeof watermarkCorners)[number];
export type VideoFormat = (typeof videoFormats)[number];

export interface ChannelProfile {
  id: string;
  nom: string;
  shablon: string;
  til: string;
  madaniyat: string;
  ovozManba: (typeof voiceSources)[number];
  ovozNomi: string;
  /** null: the template's default preset; empty: no preset. */
  ovozUslubi: string | null;
  zaxiraOvoz: string;
  zaxiraAvto: boolean;
  subtitr: (typeof subtitleKinds)[number];
  /** Empty (none), a built-in style id or a user style id. */
  montaj: string;
  kamera: (typeof cameraStrengths)[number];
  format: VideoFormat;
  musiqaBalandlik: number;
  suvTur: (typeof watermarkKinds)[number];
  suvMatn: string;
  suvJoy: WatermarkCorner;
  suvOlcham: number;
  suvShaffoflik: number;
  suvLogo: string;
}

export interface ChannelsDoc {
  versiya: number;
  kanallar: ChannelProfile[];
}

function montageStyle(value: unknown): string {
  if (value === undefined || typeof value !== 'string') return 'marker';
  if (value === 'qora-kino') return 'qorakino';
  if (value === '' || (styleBaseIds as readonly string[]).includes(value) || isUserStyleId(value)) return value;
  return 'marker';
}

export function normalizeChannel(value: unknown): ChannelProfile {
  const v = isRecord(value) ? value : {};
  const id = typeof v.id === 'string' && v.id.trim() !== '' ? v.id : newChannelId();
  return {
    id,
    nom: cutText(v.nom, 60),
    shablon: cutText(v.shablon, 60) || defaultTemplateId,
    til: isNarrationLanguage(v.til) ? v.til : 'en',
    madaniyat: normalizeCulture(v.madaniyat),
    ovozManba: oneOf(v.ovozManba, voiceSources, 'fayl'),
    ovozNomi: cutText(v.ovozNomi, 100),
    ovozUslubi: v.ovozUslubi === null || v.ovozUslubi === undefined ? null : validVoiceStyle(v.ovozUslubi),
    zaxiraOvoz: cutText(v.zaxiraOvoz, 100),
    zaxiraAvto: v.zaxiraAvto === true,
    subtitr: oneOf(v.subtitr, subtitleKinds, 'oddiy'),
    montaj: montageStyle(v.montaj),
    kamera: oneOf(v.kamera, cameraStrengths, 'ortacha'),
    format: oneOf(v.format, videoFormats, '16:9'),
    musiqaBalandlik: clampRound(v.musiqaBalandlik, 0, 100, 15),
    suvTur: oneOf(v.suvTur, watermarkKinds, 'yoq'),
    suvMatn: cutText(v.suvMatn, 60),
    suvJoy: oneOf(v.suvJoy, watermarkCorners, 'ong-past'),
    suvOlcham: clampRound(v.suvOlcham, 2, 50, 12),
    suvShaffoflik: clampRound(v.suvShaffoflik, 0, 100, 70),
    suvLogo: cutText(v.suvLogo, 2000),
  };
}

export function newChannel(): ChannelProfile {
  return normalizeChannel({});
}

/** The stored document's channels; a document of a newer program reads as none, with `yangiroq`. */
export function normalizeChannelsDoc(stored: unknown): { kanallar: ChannelProfile[]; yangiroq: boolean } {
  const { list, newer } = readListDoc(stored, 'kanallar', channelsVersion);
  return { kanallar: list.filter(isRecord).map(normalizeChannel), yangiroq: newer };
}

export function channelsDoc(kanallar: readonly ChannelProfile[]): ChannelsDoc {
  return { versiya: channelsVersion, kanallar: [...kanallar] };
}

export function upsertChannel(list: readonly ChannelProfile[], value: unknown): ChannelProfile[] {
  return upsertById(list, normalizeChannel(value));
}

const rememberedChannelKey = 'zentovira:usta-kanal';

/** The id of the channel the last new project was made for, or null. */
export function rememberedChannelId(): string | null {
  return readStored(rememberedChannelKey);
}

/** Remembers the channel a new project is made for; an empty id keeps the one remembered. */
export function rememberChannel(id: string): void {
  if (id !== '') writeStored(rememberedChannelKey, id);
}

/** The dictionary key of the name's problem, or null. */
export function checkChannelName(channel: ChannelProfile, list: readonly ChannelProfile[]): string | null {
  if (channel.nom.trim() === '') return 'kanal.nomKerak';
  if (list.some((c) => c.id !== channel.id && sameName(c.nom, channel.nom))) return 'kanal.nomBand';
  return null;
}

/** Channels that used a deleted template get the replacement; also the names of those channels. */
export function reassignTemplate(
  channels: readonly ChannelProfile[],
  deletedId: string,
  replacement = defaultTemplateId,
): { kanallar: ChannelProfile[]; ozgargan: string[] } {
  const ozgargan: string[] = [];
  const kanallar = channels.map((c) => {
    if (c.shablon !== deletedId) return c;
    ozgargan.push(c.nom);
    return { ...c, shablon: replacement };
  });
  return { kanallar, ozgargan };
}

export type WatermarkOverlay =
  | { tur: 'matn'; matn: string | null; joy: WatermarkCorner; olcham: number; korinish: number }
  | { tur: 'logo'; logoUrl: string | null; joy: WatermarkCorner; olcham: number; korinish: number };

/**
 * The channel's watermark for an export or preview: null without a channel, when not enabled or with
 * no watermark kind. `fileAddress` turns the logo path into an address the page can load.
 */
export function watermarkFromChannel(
  channel: ChannelProfile | null | undefined,
  enabled: boolean,
  fileAddress: (path: string) => string | null,
): WatermarkOverlay | null {
  if (!channel || !enabled || channel.suvTur === 'yoq') return null;
  const place = { joy: channel.suvJoy, olcham: channel.suvOlcham, korinish: channel.suvShaffoflik };
  if (channel.suvTur === 'matn') return { tur: 'matn', matn: channel.suvMatn.trim() || null, ...place };
  return { tur: 'logo', logoUrl: channel.suvLogo ? fileAddress(channel.suvLogo) : null, ...place };
}

/** A bottom corner of a vertical video sits under the Shorts buttons and caption. */
export function isBottomCornerInVertical(corner: WatermarkCorner, format: VideoFormat): boolean {
  return format === '9:16' && (corner === 'ong-past' || corner === 'chap-past');
}
