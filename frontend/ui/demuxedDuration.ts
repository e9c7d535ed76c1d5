// The length of a media file as the page's own demuxer reads it: the same packets that the preview
// and the export decode. WebKitGTK gives no length (0) for an MP3 without a Xing/Info header, which
// is how streaming speech services send MP3, and may give a wrong estimate; the demuxer counts frames.
import type { Source } from 'mediabunny';

/**
 * The end of the file's sound track in seconds (`faqatOvoz`), or of its longest track; null when the
 * file cannot be read or holds no such track. The demuxer loads only when first asked.
 */
export async function demuxedDuration(manba: Source | string, faqatOvoz: boolean): Promise<number | null> {
  const { ALL_FORMATS, Input, UrlSource } = await import('mediabunny');
  const input = new Input({ formats: ALL_FORMATS, source: typeof manba === 'string' ? new UrlSource(manba) : manba });
  try {
    const izlar = faqatOvoz ? [await input.getPrimaryAudioTrack()].filter((t) => t !== null) : await input.getTracks();
    if (izlar.length === 0) return null;
    const soniya = await input.computeDuration(izlar);
    return Number.isFinite(soniya) && soniya > 0 ? soniya : null;
  } catch {
    return null;
  } finally {
    input.dispose();
  }
}
