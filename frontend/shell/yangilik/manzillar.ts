// Address checks of the news reader, and the video service's picture and player addresses. The
// two hosts are the ones the page's content-security policy admits for images and frames.

const thumbnailHost = 'https://i.ytimg.com';
const embedHost = 'https://www.youtube-nocookie.com';

/** https, or plain http to this machine's loopback names (any port). */
export function isSecureOrLocalUrl(manzil: URL): boolean {
  if (manzil.protocol === 'https:') return true;
  return manzil.protocol === 'http:' && (manzil.hostname === '127.0.0.1' || manzil.hostname === 'localhost');
}

function parseUrl(matn: string, asos?: string | URL): URL | null {
  try {
    return new URL(matn, asos);
  } catch {
    return null;
  }
}

/**
 * A media address named by the feed, resolved against the feed's own address: kept only on the
 * feed's origin, secure or loopback, with one of `kengaytmalar` (".mp4", ...) ending its path.
 */
export function sameOriginMediaUrl(qiymat: unknown, manba: string | URL, kengaytmalar: readonly string[]): string | null {
  if (typeof qiymat !== 'string' || qiymat.trim() === '') return null;
  const asos = typeof manba === 'string' ? parseUrl(manba) : manba;
  if (!asos) return null;
  const manzil = parseUrl(qiymat.trim(), asos);
  if (!manzil || manzil.origin !== asos.origin || !isSecureOrLocalUrl(manzil)) return null;
  const yol = manzil.pathname.toLowerCase();
  if (!kengaytmalar.some((k) => yol.endsWith(k.toLowerCase()))) return null;
  return manzil.href;
}

const linkCharacters = /^[A-Za-z0-9\-._~:/?#[\]@!$&()*+,;=%]*$/;
const linkScheme = 'https://';

/** A social link the page may offer: short, https, plain URI characters and a dotted host. */
export function isSafeLinkUrl(matn: string): boolean {
  if (matn.length > 300 || !matn.startsWith(linkScheme) || !linkCharacters.test(matn)) return false;
  const qolgan = matn.slice(linkScheme.length);
  const oxiri = qolgan.search(/[/?#]/);
  const xost = oxiri === -1 ? qolgan : qolgan.slice(0, oxiri);
  return xost !== '' && !xost.includes('@') && !xost.startsWith('.') && xost.includes('.');
}

/** The video's cover picture: the small one always exists, the large one only for HD uploads. */
export function youtubeThumbnailUrl(id: string, kichik: boolean): string {
  return `${thumbnailHost}/vi/${encodeURIComponent(id)}/${kichik ? 'hqdefault' : 'maxresdefault'}.jpg`;
}

/** The privacy-mode player of the video. */
export function youtubeEmbedUrl(id: string): string {
  return `${embedHost}/embed/${encodeURIComponent(id)}?autoplay=1&rel=0&modestbranding=1&playsinline=1`;
}
