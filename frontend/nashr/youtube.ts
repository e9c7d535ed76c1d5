// The feed preview's views and its warnings: the duration badge over the text, the Shorts player's
// buttons and title band over the text, and titles too long for two lines.
import { formatDuration } from '../project';
import { feedViews16, feedViews916, type FeedView, type Format, type ThumbVariant } from './muqova';
import { layoutThumbText, type Measure, type TextBox } from './muqovaChizish';

export interface FeedViewSpec {
  /** Width of the thumbnail in px. */
  rasm: number;
  /** Width of the title box in px. */
  sarlavha: number;
  vazn: number;
  olcham: number;
  /** How many cards the view shows, and where the pairs stand among them (0-based). */
  joylar: number;
  juftJoyi: readonly number[];
}

export const feedFont = 'Arial, sans-serif';

export const feedViewSpecs: Record<FeedView, FeedViewSpec> = {
  bosh: { rasm: 320, sarlavha: 272, vazn: 600, olcham: 15, joylar: 8, juftJoyi: [1, 4, 6] },
  telefon: { rasm: 375, sarlavha: 303, vazn: 500, olcham: 15, joylar: 5, juftJoyi: [1, 3, 4] },
  yon: { rasm: 168, sarlavha: 200, vazn: 600, olcham: 13, joylar: 7, juftJoyi: [1, 3, 4] },
  qidiruv: { rasm: 360, sarlavha: 420, vazn: 400, olcham: 18, joylar: 5, juftJoyi: [1, 3, 4] },
  shortsQator: { rasm: 210, sarlavha: 210, vazn: 600, olcham: 16, joylar: 6, juftJoyi: [1, 3, 4] },
  shortsTelefon: { rasm: 180, sarlavha: 160, vazn: 500, olcham: 14, joylar: 6, juftJoyi: [1, 2, 5] },
  shortsPleyer: { rasm: 360, sarlavha: 280, vazn: 400, olcham: 14, joylar: 0, juftJoyi: [] },
};

export function feedViewsOf(format: Format): readonly FeedView[] {
  return format === '9:16' ? feedViews916 : feedViews16;
}

/** The stored view when it belongs to the format, else the format's first. */
export function feedViewFor(tur: FeedView, format: Format): FeedView {
  const views = feedViewsOf(format);
  return views.includes(tur) ? tur : views[0];
}

export function titleFont(spec: FeedViewSpec): string {
  return `${spec.vazn} ${spec.olcham}px ${feedFont}`;
}

export function thumbHeight(format: Format, width: number): number {
  return format === '9:16' ? (width * 16) / 9 : (width * 9) / 16;
}

/** What fills each card of a view: a pair's index or a neighbour's (cycling; null without neighbours). */
export type FeedSlot = { juft: number } | { qoshni: number | null };

export function feedSlots(view: FeedView, pairs: number, neighbours: number): FeedSlot[] {
  const spec = feedViewSpecs[view];
  if (spec.joylar === 0) return Array.from({ length: pairs }, (_, i) => ({ juft: i }));
  const count = Math.max(spec.joylar, pairs + 2);
  const out: FeedSlot[] = [];
  let n = 0;
  for (let i = 0; i < count; i++) {
    const juft = spec.juftJoyi.indexOf(i);
    if (juft >= 0 && juft < pairs) out.push({ juft });
    else out.push({ qoshni: neighbours > 0 ? n++ % neighbours : null });
  }
  return out;
}

/** The duration badge in the bottom-right corner of a thumbnail `w` by `h`. */
export function durationBadge(durationMs: number, w: number, h: number): TextBox & { matn: string } {
  const matn = formatDuration(durationMs);
  const bw = 7 * matn.length + 8;
  const bh = 18;
  const margin = Math.min(8, 0.03 * w);
  return { matn, x: w - margin - bw, y: h - margin - bh, w: bw, h: bh };
}

function overlap(a: TextBox, b: TextBox): number {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

/** Lines a title takes at a width when wrapped at spaces (a word wider than the box takes a line). */
export function titleLines(measure: (text: string) => number, title: string, width: number): number {
  const words = title.split(/\s+/u).filter((w) => w !== '');
  if (words.length === 0) return 0;
  let lines = 1;
  let line = '';
  for (const w of words) {
    const next = line === '' ? w : `${line} ${w}`;
    if (line !== '' && measure(next) > width) {
      lines++;
      line = w;
    } else line = next;
  }
  return lines;
}

export type FeedWarning = { kod: 'belgi'; joylar: FeedView[] } | { kod: 'pleyer' } | { kod: 'sarlavha'; joy: FeedView };

/** The Shorts player's right button column and bottom title band, as fractions of the frame. */
export const playerZones: readonly TextBox[] = [
  { x: 0.84, y: 0.42, w: 0.16, h: 0.52 },
  { x: 0, y: 0.8, w: 0.84, h: 0.2 },
];

/** The warnings of one pair: its variant, its title and the project's length. */
export function feedWarnings(measure: Measure, v: ThumbVariant, title: string, format: Format, durationMs: number): FeedWarning[] {
  const out: FeedWarning[] = [];
  if (format === '16:9') {
    const covered = (['bosh', 'telefon', 'yon'] as const).filter((view) => {
      const w = feedViewSpecs[view].rasm;
      const h = thumbHeight(format, w);
      const box = layoutThumbText(measure, w, h, v).box;
      if (box === null) return false;
      const badge = durationBadge(durationMs, w, h);
      return overlap(box, badge) > 0.05 * badge.w * badge.h;
    });
    if (covered.length > 0) out.push({ kod: 'belgi', joylar: covered });
  } else {
    const box = layoutThumbText(measure, 1080, 1920, v).box;
    if (box !== null && box.w * box.h > 0) {
      const inZones = playerZones.reduce((n, z) => n + overlap(box, { x: z.x * 1080, y: z.y * 1920, w: z.w * 1080, h: z.h * 1920 }), 0);
      if (inZones > 0.05 * box.w * box.h) out.push({ kod: 'pleyer' });
    }
  }
  const titleViews: FeedView[] = format === '9:16' ? ['shortsTelefon', 'shortsQator'] : ['telefon', 'bosh'];
  const long = titleViews.find((view) => {
    const spec = feedViewSpecs[view];
    return titleLines((t) => measure(t, titleFont(spec)), title, spec.sarlavha) > 2;
  });
  if (long !== undefined) out.push({ kod: 'sarlavha', joy: long });
  return out;
}
