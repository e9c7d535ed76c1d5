// The export's sample project: two pictures (four and two colour fields) with motion and a
// crossfade between them, a line of text, narration and music. The pictures and sounds are made
// with ffmpeg into the project folder, so nothing binary is kept in the repository.
import { execFile } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));

/** Colours of the fields, as RGB: the first picture's four quarters, then the second's two halves. */
export const ranglar = {
  S001: { chapTepa: [208, 48, 48], ongTepa: [48, 176, 64], chapPast: [48, 80, 208], ongPast: [224, 192, 32] },
  S002: { chap: [32, 176, 192], ong: [192, 64, 176] },
} as const;

const hex = ([r, g, b]: readonly number[]) => '0x' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');

const run = promisify(execFile);

// Off the event loop: a test's kept-alive connections to the program keep their own time meanwhile.
async function ffmpeg(...args: string[]): Promise<void> {
  await run('ffmpeg', ['-v', 'error', '-y', ...args]);
}

/**
 * Writes the sample project into `papka` (created as needed). `uzunlik` is the video's length in
 * ms (at least 3000, the narration's length); the second picture and the music last to its end.
 * With `ayrimli` the pictures are full-size detailed ones (a fractal and a test chart) in place of
 * the colour fields, so that the encoder has detail to spend its bitrate on.
 */
export async function writeSampleProject(papka: string, uzunlik = 4000, ayrimli = false): Promise<void> {
  await mkdir(path.join(papka, 'rasm'), { recursive: true });
  await mkdir(path.join(papka, 'ovoz', 'musiqa'), { recursive: true });
  await mkdir(path.join(papka, 'eksport'), { recursive: true });
  const matn = (await readFile(path.join(here, 'loyiha.json'), 'utf8'))
    .replaceAll('{papka}', papka)
    .replace('"{ikkinchiUzunlik}"', String(uzunlik - 2000))
    .replace('"{uzunlik}"', String(uzunlik));
  await writeFile(path.join(papka, 'loyiha.json'), matn);

  if (ayrimli) {
    await ffmpeg('-f', 'lavfi', '-i', 'mandelbrot=s=1920x1080:start_scale=0.3:start_x=-0.74:start_y=0.15', '-frames:v', '1', '-pix_fmt', 'rgb24', path.join(papka, 'rasm', 'S001.png'));
    await ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=1920x1080', '-frames:v', '1', '-pix_fmt', 'rgb24', path.join(papka, 'rasm', 'S002.png'));
  } else {
    await writeColourFields(papka);
  }
  await ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=3', '-ac', '1', path.join(papka, 'ovoz', 'hikoya.wav'));
  await ffmpeg('-f', 'lavfi', '-i', `sine=frequency=220:sample_rate=44100:duration=${uzunlik / 1000}`, '-ac', '2', path.join(papka, 'ovoz', 'musiqa', 'musiqa.wav'));
}

async function writeColourFields(papka: string): Promise<void> {
  const s1 = ranglar.S001;
  const maydon = (rang: readonly number[], o: string) => ['-f', 'lavfi', '-i', `color=c=${hex(rang)}:s=${o}`];
  await ffmpeg(
    ...maydon(s1.chapTepa, '320x180'), ...maydon(s1.ongTepa, '320x180'), ...maydon(s1.chapPast, '320x180'), ...maydon(s1.ongPast, '320x180'),
    '-filter_complex', '[0][1]hstack[t];[2][3]hstack[p];[t][p]vstack,format=rgb24', '-frames:v', '1', path.join(papka, 'rasm', 'S001.png'),
  );
  await ffmpeg(
    ...maydon(ranglar.S002.chap, '320x360'), ...maydon(ranglar.S002.ong, '320x360'),
    '-filter_complex', '[0][1]hstack,format=rgb24', '-frames:v', '1', path.join(papka, 'rasm', 'S002.png'),
  );
}

/**
 * The sample project narrated by a speech service and holding a phone video: the narration is an MP3
 * at 0–3 s, the music is left out, and after the pictures comes a 3 s video with AAC sound at 4–7 s.
 * With `buzuq` "matn" the narration file holds text, not sound; with "kanallar" the video's sound is
 * six-channel Opus (which WebKitGTK decodes to nothing); with "markaz" the narration is a 5.1 AAC file
 * whose voice is in the centre channel alone.
 */
export async function writeNarratedVideoProject(papka: string, buzuq?: 'matn' | 'kanallar' | 'markaz'): Promise<void> {
  await writeSampleProject(papka, 4000);
  await mkdir(path.join(papka, 'video'), { recursive: true });
  const hikoya = path.join(papka, 'ovoz', buzuq === 'markaz' ? 'hikoya.m4a' : 'hikoya.mp3');
  const video = path.join(papka, 'video', 'telefon.mp4');
  if (buzuq === 'matn') await writeFile(hikoya, "Bu ovoz emas, faylga yozilgan matn.\n".repeat(200));
  else if (buzuq === 'markaz') await ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=3', '-af', 'pan=5.1|c2=c0', '-c:a', 'aac', '-b:a', '192k', hikoya);
  else await ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=44100:duration=3', '-ac', '1', '-c:a', 'libmp3lame', '-b:a', '64k', hikoya);
  await ffmpeg(
    '-f', 'lavfi', '-i', 'testsrc2=s=320x180:r=30:d=3', '-f', 'lavfi', '-i', 'sine=frequency=660:sample_rate=48000:duration=3',
    ...(buzuq === 'kanallar' ? ['-af', 'pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0', '-c:a', 'libopus'] : ['-ac', '2', '-c:a', 'aac']),
    '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-b:a', '96k', '-shortest', video,
  );
  const fayl = path.join(papka, 'loyiha.json');
  const loyiha = JSON.parse(await readFile(fayl, 'utf8')) as { kliplar: Record<string, unknown>[]; keyingiId: number };
  loyiha.kliplar = loyiha.kliplar.filter((k) => k.id !== 'k5').map((k) => (k.id === 'k4' ? { ...k, manba: { tur: 'fayl', yol: hikoya } } : k));
  loyiha.kliplar.push({
    id: 'k6', yolakId: 'y-video', turi: 'video', boshlanish: 4000, davomiylik: 3000, kesim: 0, tezlik: 1, manbaUzunlik: 3000,
    manba: { tur: 'fayl', yol: video },
  });
  loyiha.keyingiId = 7;
  await writeFile(fayl, JSON.stringify(loyiha));
}

/** Colours of the click project's three scenes, as RGB. */
export const sahnaRanglari = [
  [208, 48, 48],
  [48, 176, 64],
  [48, 80, 208],
] as const;
/** Where the click project's scenes cut (ms). */
export const kesimlar = [1000, 2000] as const;
/** Where the click project's clicks start (ms): some on a frame, some between frames at 30 and 60 fps, the last 30 ms before the end. */
export const chertishlar = [250, 1000, 1510, 2005, 2700, 2970] as const;

/**
 * A 3 s project of three plain scenes that cut at `kesimlar`, over a click track (48 kHz stereo WAV
 * made by ffmpeg) whose 3 ms bursts of 2 kHz start at `chertishlar`.
 */
export async function writeClickProject(papka: string): Promise<void> {
  await mkdir(path.join(papka, 'rasm'), { recursive: true });
  await mkdir(path.join(papka, 'ovoz'), { recursive: true });
  await mkdir(path.join(papka, 'eksport'), { recursive: true });
  const sahnalar = ['S001', 'S002', 'S003'];
  for (const [i, id] of sahnalar.entries()) {
    await ffmpeg('-f', 'lavfi', '-i', `color=c=${hex(sahnaRanglari[i])}:s=640x360`, '-frames:v', '1', '-pix_fmt', 'rgb24', path.join(papka, 'rasm', `${id}.png`));
  }
  // Commas inside a filter's argument are escaped.
  const portlash = chertishlar.map((ms) => `between(t\\,${(ms / 1000).toFixed(3)}\\,${(ms / 1000 + 0.003).toFixed(3)})`).join('+');
  const tovush = path.join(papka, 'ovoz', 'chertish.wav');
  await ffmpeg('-f', 'lavfi', '-i', `aevalsrc=0.5*sin(2*PI*2000*t)*(${portlash}):s=48000:c=stereo:d=3`, '-c:a', 'pcm_s16le', tovush);
  const chegaralar = [0, ...kesimlar, 3000];
  const loyiha = JSON.parse((await readFile(path.join(here, 'loyiha.json'), 'utf8')).replaceAll('{papka}', papka).replace('"{ikkinchiUzunlik}"', '0').replace('"{uzunlik}"', '0'));
  loyiha.kliplar = [
    ...sahnalar.map((sahnaId, i) => ({
      id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: chegaralar[i], davomiylik: chegaralar[i + 1] - chegaralar[i],
      manba: { tur: 'sahna', sahnaId },
    })),
    { id: 'k4', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 3000, manba: { tur: 'fayl', yol: tovush } },
  ];
  loyiha.keyingiId = 5;
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha));
}
