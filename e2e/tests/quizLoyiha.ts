// A quiz project on disk for the studio's tests: an empty project with a video and a voice track, and
// the given quiz document in its work folder.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

export async function writeQuizProject(papka: string, nom: string, quiz: unknown): Promise<void> {
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(emptyProject(nom)));
  await writeFile(path.join(papka, 'aqlli', 'quiz.json'), JSON.stringify(quiz, null, 2));
}

function emptyProject(nom: string) {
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
    yolaklar: [
      { id: 'y-video', tur: 'video', nom: 'Video', qulf: false, ochiq: true },
      { id: 'y-ovoz', tur: 'ovoz', nom: 'Ovoz', qulf: false, ochiq: true },
    ],
    kliplar: [],
    keyingiId: 10,
    magnit: true,
    media: [],
    avtoSfx: { rejim: 'yoq', balandlik: 0.5 },
    pasayish: { yoqiq: true, kuch: 0.5 },
    skript: '',
    yaratildi: '2026-12-01T00:00:00.000Z',
  };
}
