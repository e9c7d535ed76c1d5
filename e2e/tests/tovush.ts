// Sound samples the speech fakes answer with.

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
