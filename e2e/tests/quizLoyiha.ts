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

/** The two questions of the test quiz on the universe. */
export const koinotSavollari = [
  { id: 'Q01', savol: 'Quyosh tizimidagi eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Saturn', 'Neptun', 'Yer'], togri: 0, izoh: '', rasm: '' },
  { id: 'Q02', savol: 'Qaysi sayyora qizil rangda ko‘rinadi?', variantlar: ['Mars', 'Venera', 'Merkuriy', 'Uran'], togri: 0, izoh: '', rasm: '' },
];

/** The test quiz document as the studio stores it: unreviewed, unnarrated; `o` replaces fields, `o.sozlama` settings. */
export function koinotQuiz(o: { sozlama?: Record<string, unknown> } & Record<string, unknown> = {}): Record<string, unknown> {
  const { sozlama, ...rest } = o;
  return {
    versiya: 1,
    mavzu: 'Koinot',
    hook: 'Koinot haqida *savol*',
    sozlama: { tur: 'bilim', til: 'uz', savolSoni: 5, soniya: 3, diktor: false, musiqa: false, subtitr: true, urug: 'sinov123', ...sozlama },
    savollar: koinotSavollari,
    keyingi: 3,
    tekshiruv: null,
    tasdiqlandi: false,
    rasmlarTayyor: false,
    buzuq: null,
    ...rest,
  };
}
