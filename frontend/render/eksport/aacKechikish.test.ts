import { expect, test } from 'vitest';
import { delayOf, probePulse } from './aacKechikish';

/** The probe as an encoder and decoder give it back: `siljish` samples later, times `daraja`, with a little noise. */
function decoded(siljish: number, daraja = 0.9): Float32Array {
  const pulse = probePulse();
  const d = new Float32Array(pulse.length + 4096);
  for (let i = 0; i < d.length; i++) d[i] = 0.002 * Math.sin(i * 0.37);
  pulse.forEach((v, i) => {
    if (i + siljish >= 0 && i + siljish < d.length) d[i + siljish] += v * daraja;
  });
  return d;
}

test.each([
  ['voaacenc', decoded(1600), 1600],
  ['a 1,024-sample priming', decoded(1024), 1024],
  ['no delay', decoded(0), 0],
  ['the pulse lost', decoded(0, 0), null],
  ['the pulse far too quiet', decoded(1600, 0.1), null],
  ['the pulse earlier than it went in', decoded(-300), null],
  ['a delay past belief', decoded(9000), null],
] as const)("the encoder's delay is where the probe's pulse comes out: %s", (_, d, kutilgan) => {
  expect(delayOf(probePulse(), d)).toBe(kutilgan);
});
