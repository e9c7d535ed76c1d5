// Sound samples the speech fakes answer with, and the length of a sound file as ffmpeg decodes it.
import { execFileSync } from 'node:child_process';

/** A 24 kHz mono 16-bit WAV of `ms` whose samples come from `sample` (sample index -> value). */
function wav24k(ms: number, sample: (i: number) => number): Buffer {
  const n = Math.round((24000 * ms) / 1000);
  const b = Buffer.alloc(44 + n * 2);
  b.write('RIFF', 0, 'latin1');
  b.writeUInt32LE(36 + n * 2, 4);
  b.write('WAVEfmt ', 8, 'latin1');
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(24000, 24);
  b.writeUInt32LE(48000, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write('data', 36, 'latin1');
  b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(sample(i)), 44 + i * 2);
  return b;
}

/** `ms` of a sine tone of `hz` at `amplitude` as a 24 kHz mono 16-bit WAV. */
export function toneWav(ms: number, hz = 440, amplitude = 8000): Buffer {
  return wav24k(ms, (i) => amplitude * Math.sin((2 * Math.PI * hz * i) / 24000));
}

/** A 440 Hz tone of `ms` that is silent inside the given [from, to) spans (ms). */
export function pausedToneWav(ms: number, pauses: readonly (readonly [number, number])[]): Buffer {
  return wav24k(ms, (i) => {
    const t = i / 24;
    return pauses.some(([a, z]) => t >= a && t < z) ? 0 : 8000 * Math.sin((2 * Math.PI * 440 * i) / 24000);
  });
}

/**
 * `soniya` s of a 440 Hz tone as a streaming speech service sends MP3 (mono, 44.1 kHz, 128 kbit/s):
 * libmp3lame written to a pipe, so the file has no Xing/Info header to give its length.
 */
export function streamedMp3(soniya: number): Buffer {
  return execFileSync(
    'ffmpeg',
    ['-v', 'error', '-f', 'lavfi', '-i', `sine=frequency=440:sample_rate=44100:duration=${soniya}`, '-ac', '1', '-c:a', 'libmp3lame', '-b:a', '128k', '-f', 'mp3', 'pipe:1'],
    { stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 26 },
  );
}

/** Whether an MP3 carries a Xing/Info header (in its first frame) that gives its length. */
export function hasLengthHeader(mp3: Buffer): boolean {
  return /Xing|Info/.test(mp3.subarray(0, 4096).toString('latin1'));
}

/** The length in ms of the sound ffmpeg decodes from `fayl`, counted in samples at `hz`. */
export function decodedMs(fayl: string, hz = 44100): number {
  const pcm = execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-ac', '1', '-ar', String(hz), '-f', 's16le', 'pipe:1'], { stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 27 });
  return (pcm.length / 2 / hz) * 1000;
}
