// Project documents for tests that write a project to disk: every field as a new project stores it,
// with what the test cares about laid over it.

/** One timeline track, unlocked and open. */
export const track = (id: string, tur: string, nom: string) => ({ id, tur, nom, qulf: false, ochiq: true });

/** The tracks of a new project: text, video, voice and music. */
export const newProjectTracks = () => [track('y-matn', 'matn', 'Matn'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz'), track('y-musiqa', 'musiqa', 'Musiqa')];

/** A still scene of the scene plan: no chapter, caption, motion, effects or file unless given. */
export const stillScene = (id: string, o: { bob?: string; davomiylik?: number; fayl?: string; matn?: string } = {}) => ({
  id,
  bob: '',
  tur: 'still',
  davomiylik: 3000,
  caption: '',
  harakat: '',
  sfx: [],
  fayl: '',
  matn: '',
  ...o,
});

/** One picture clip a scene on the video track, each `davomiylik` ms long, one after another. */
export const sceneClips = (sahnaIdlar: readonly string[], davomiylik: number) =>
  sahnaIdlar.map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * davomiylik, davomiylik, manba: { tur: 'sahna', sahnaId } }));

/** A full project document named `nom`; `o` replaces any field (the others keep their place). */
export function projectDoc(nom: string, o: Record<string, unknown> = {}) {
  return {
    versiya: 13,
    nom,
    kanalId: null,
    uslub: null,
    suv: false,
    nisbat: '16:9',
    manba: null,
    boblar: [],
    sahnalar: [],
    yolaklar: newProjectTracks(),
    kliplar: [],
    keyingiId: 10,
    magnit: true,
    media: [],
    avtoSfx: { rejim: 'yoq', balandlik: 0.5 },
    pasayish: { yoqiq: true, kuch: 0.5 },
    skript: '',
    yaratildi: '2026-12-01T00:00:00.000Z',
    ...o,
  };
}
