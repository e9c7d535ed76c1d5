// What the media panel drops onto a track lane, turned into edits with the line they report.
import { getMainVideoTrack } from '../../project/tahrir/asos';
import { findNearestJoint, setTransition } from '../../project/tahrir/otish';
import { addAudioClip, addElementClip, addMediaClips, addShapeClip, addTextClip, type LibrarySoundRef, type MediaToAdd } from '../../project/tahrir/qoshish';
import type { ProjectDoc, SettingsPatch } from '../../project/turlar';

export type PanelPayload =
  | { tur: 'media'; fayllar: MediaToAdd[] }
  | { tur: 'yozuv' }
  | { tur: 'shakl'; element: string }
  | { tur: 'otish'; id: string }
  | { tur: 'tovush'; tovush: LibrarySoundRef }
  /** A ready element clip (the quiz graphics) with its text, settings and length. */
  | { tur: 'element'; turi: 'matn' | 'shakl'; element: string; matn: string; sozlama: SettingsPatch; uzunlik: number; yolakNomi: string };

export interface DropTexts {
  yangiYozuv: string;
  yozuvYolagi: string;
  shaklYolagi: string;
  /** A random transition kind, for "tasodifiy". */
  tasodifiy: () => string;
}

/** The report line's text key; `ogoh` when the drop was refused (a warning stays until closed, a report goes by itself). */
export type DropReport = { kalit: string; qiymatlar?: Record<string, string | number>; ogoh: boolean } | null;

/** The project after a drop at a time on a lane (null: the main video track), and the report line's text key. */
export function applyDrop(loyiha: ProjectDoc, yuk: PanelPayload, yolakId: string | null, ms: number, t: DropTexts): { loyiha: ProjectDoc; xabar: DropReport } {
  const vaqt = Math.max(0, Math.round(ms));
  const yolak = yolakId ?? getMainVideoTrack(loyiha)?.id ?? '';
  switch (yuk.tur) {
    case 'media': {
      const r = addMediaClips(loyiha, yuk.fayllar, yolak, vaqt);
      if (r.idlar.length === 0) return { loyiha, xabar: { kalit: 'media.qulf', ogoh: true } };
      return { loyiha: r.loyiha, xabar: { kalit: 'media.taymlaynga', qiymatlar: { son: r.idlar.length }, ogoh: false } };
    }
    case 'yozuv': {
      const soni = loyiha.yolaklar.filter((y) => y.tur === 'matn').length;
      return { loyiha: addTextClip(loyiha, t.yangiYozuv, vaqt, 'oddiy', `${t.yozuvYolagi} ${soni + 1}`).loyiha, xabar: null };
    }
    case 'shakl':
      return { loyiha: addShapeClip(loyiha, yuk.element, vaqt, t.shaklYolagi).loyiha, xabar: null };
    case 'element':
      return { loyiha: addElementClip(loyiha, yuk.turi, yuk.element, yuk.matn, vaqt, yuk.yolakNomi, yuk.sozlama, yuk.uzunlik).loyiha, xabar: null };
    case 'tovush': {
      const r = addAudioClip(loyiha, yuk.tovush, yolakId ?? '', vaqt);
      return { loyiha: r.loyiha, xabar: r.id === null ? { kalit: 'media.qulf', ogoh: true } : null };
    }
    case 'otish': {
      const klip = findNearestJoint(loyiha, yolak, vaqt);
      if (!klip) return { loyiha, xabar: { kalit: 'otish.joyYoq', ogoh: true } };
      const id = yuk.id === 'tasodifiy' ? t.tasodifiy() : yuk.id;
      return { loyiha: setTransition(loyiha, klip.id, { id, davomiylik: klip.otish?.davomiylik ?? 500 }), xabar: null };
    }
  }
}
