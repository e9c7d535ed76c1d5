// Reading the news document: its video entry and its social links. Nothing in it is trusted;
// every field is checked, cut to its limit or dropped.
import { isSafeLinkUrl, isSecureOrLocalUrl, sameOriginMediaUrl } from './manzillar';
import { cutChars, isRecord } from '../../project/qiymat';

/** The video entry as the home page shows it. Exactly one of `youtube` and `video` is set. */
export interface NewsItem {
  id: string;
  tur: 'yangilik' | 'qollanma';
  sarlavha: string;
  /** The video service's id of the video. */
  youtube: string | null;
  /** A video file on the feed's origin; null when `youtube` is set. */
  video: string | null;
  /** The cover of the video file, on the feed's origin; null when `youtube` is set. */
  rasm: string | null;
  /** "m:ss", "mm:ss" or "h:mm:ss", or empty. */
  davomiylik: string;
}

export const socialLinkKeys = ['youtube', 'instagram', 'telegram', 'admin'] as const;
export type SocialLinkKey = (typeof socialLinkKeys)[number];
export type SocialLinks = Partial<Record<SocialLinkKey, string>>;

const videoExtensions = ['.mp4', '.webm'];
const pictureExtensions = ['.jpg', '.jpeg', '.png', '.webp'];
const youtubeId = /^[A-Za-z0-9_-]{11}$/;
const duration = /^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$/;

/** A text field trimmed and cut to `uzunlik` UTF-16 units; anything else reads as empty. */
function cutText(qiymat: unknown, uzunlik: number): string {
  return typeof qiymat === 'string' ? cutChars(qiymat.trim(), uzunlik) : '';
}

function parseSource(manba: string): URL | null {
  try {
    const manzil = new URL(manba);
    return isSecureOrLocalUrl(manzil) ? manzil : null;
  } catch {
    return null;
  }
}

/** The document's video entry, or null when it has none that the page can show. */
export function parseNewsVideo(hujjat: unknown, manba: string): NewsItem | null {
  const asos = parseSource(manba);
  if (!asos || !isRecord(hujjat) || !isRecord(hujjat.video)) return null;
  const yozuv = hujjat.video;
  const youtube = typeof yozuv.youtube === 'string' && youtubeId.test(yozuv.youtube) ? yozuv.youtube : null;
  const video = youtube === null ? sameOriginMediaUrl(yozuv.video, asos, videoExtensions) : null;
  const sarlavha = cutText(yozuv.sarlavha, 120);
  if ((youtube === null && video === null) || sarlavha === '') return null;
  const vaqt = cutText(yozuv.davomiylik, 8);
  return {
    id: cutText(yozuv.id, 80) || youtube || video || '',
    tur: yozuv.tur === 'yangilik' ? 'yangilik' : 'qollanma',
    sarlavha,
    youtube,
    video,
    rasm: youtube === null ? sameOriginMediaUrl(yozuv.rasm, asos, pictureExtensions) : null,
    davomiylik: duration.test(vaqt) ? vaqt : '',
  };
}

/** The usable links of `havolalar`, trimmed, checked in the order of `socialLinkKeys`. */
export function parseSocialLinks(hujjat: unknown): SocialLinks {
  const havolalar: SocialLinks = {};
  if (!isRecord(hujjat) || !isRecord(hujjat.havolalar)) return havolalar;
  for (const kalit of socialLinkKeys) {
    const qiymat = hujjat.havolalar[kalit];
    if (typeof qiymat !== 'string') continue;
    const havola = qiymat.trim();
    if (isSafeLinkUrl(havola)) havolalar[kalit] = havola;
  }
  return havolalar;
}
