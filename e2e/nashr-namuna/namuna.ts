// The publishing tests' sample project: four scenes of 15 s in the chapters Hook, Uyqu, Tush and
// Xulosa, each a solid-colour picture made with ffmpeg, laid one after another on the video track.
import { execFileSync } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { projectDoc, sceneClips, stillScene, track } from '../tests/loyihaHujjati';

export const sahnalar = [
  { id: 'S001', bob: 'Hook', rang: '0x3050d0', matn: 'Nega har kecha tush koʻramiz?' },
  { id: 'S002', bob: 'Uyqu', rang: '0x30b040', matn: 'Uyqu paytida miya ishlaydi.' },
  { id: 'S003', bob: 'Tush', rang: '0xd03030', matn: 'Tushlar xotirani saralaydi.' },
  { id: 'S004', bob: 'Xulosa', rang: '0xe0c020', matn: 'Yaxshi uxlang.' },
];

export async function writePublishingProject(papka: string, nom = 'Tushlar'): Promise<void> {
  await mkdir(path.join(papka, 'rasm'), { recursive: true });
  for (const s of sahnalar) {
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', `color=c=${s.rang}:s=640x360`, '-frames:v', '1', '-pix_fmt', 'rgb24', path.join(papka, 'rasm', `${s.id}.png`)]);
  }
  const loyiha = projectDoc(nom, {
    sahnalar: sahnalar.map((s) => stillScene(s.id, { bob: s.bob, davomiylik: 15, matn: s.matn })),
    yolaklar: [track('y-matn', 'matn', 'Matn'), track('y-video', 'video', 'Video')],
    kliplar: sceneClips(sahnalar.map((s) => s.id), 15000),
    yaratildi: '2025-01-01T00:00:00.000Z',
  });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha, null, 2));
}
