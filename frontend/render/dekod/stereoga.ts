// Sound of more than two channels mixed down to stereo, so a voice in the centre channel of a 5.1
// file is heard rather than dropped. Channels come in the usual order: L R C LFE Ls Rs (and, for
// 7.1, the back pair after the sides).

/** −3 dB: the centre and surrounds go into both sides at this gain. */
const minus3dB = Math.SQRT1_2;

/**
 * Per source channel of an `n`-channel sound, its gain into the left and the right side. Three
 * channels are L R C, four are L R Ls Rs, five are L R C Ls Rs; six and more are L R C LFE and then
 * left/right pairs, a last unpaired channel (a centre surround) going into both sides. LFE is left
 * out. One or two channels pass as they are.
 */
export function stereoMixGains(n: number): (readonly [number, number])[] {
  if (n <= 2) return Array.from({ length: n }, (_, c) => (n === 1 ? [1, 1] : c === 0 ? [1, 0] : [0, 1]));
  const gains: (readonly [number, number])[] = [
    [1, 0],
    [0, 1],
  ];
  let next = 2;
  if (n !== 4) gains[next++] = [minus3dB, minus3dB];
  if (n >= 6) gains[next++] = [0, 0];
  for (; next < n; next += 2) {
    if (next + 1 < n) {
      gains[next] = [minus3dB, 0];
      gains[next + 1] = [0, minus3dB];
    } else gains[next] = [minus3dB, minus3dB];
  }
  return gains;
}

/** The channels as they are when there are at most two; else mixed down to left and right. */
export function mixToStereo(kanallar: Float32Array<ArrayBuffer>[]): Float32Array<ArrayBuffer>[] {
  if (kanallar.length <= 2) return kanallar;
  const n = kanallar[0].length;
  const chap = new Float32Array(n);
  const ong = new Float32Array(n);
  stereoMixGains(kanallar.length).forEach(([c, o], k) => {
    const manba = kanallar[k];
    if (c !== 0) for (let i = 0; i < n; i++) chap[i] += c * manba[i];
    if (o !== 0) for (let i = 0; i < n; i++) ong[i] += o * manba[i];
  });
  return [chap, ong];
}
