// A quiz project on disk for the studio's tests: an empty project with a video and a voice track, and
// the given quiz document in its work folder.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { projectDoc, track } from './loyihaHujjati';

export async function writeQuizProject(papka: string, nom: string, quiz: unknown): Promise<void> {
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc(nom, { yolaklar: [track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz')] })));
  await writeFile(path.join(papka, 'aqlli', 'quiz.json'), JSON.stringify(quiz, null, 2));
}
