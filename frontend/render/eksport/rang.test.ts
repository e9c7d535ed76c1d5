import { describe, expect, test } from 'vitest';
import { nalLengthSize, readSpsColour, retagAccessUnit, retagAvcDescription, retagSps, withParameterSets } from './rang';

const hex = (s: string) => Uint8Array.from(s.match(/../g)!.map((h) => parseInt(h, 16)));

// The decoder record Chromium's software encoder wrote for a 320 × 180 canvas: its SPS says full
// range with the sRGB transfer (13) while the samples are limited range.
const chromiumAvcc = hex('01640c14ffe1001367640c14ac191a8141979e6e021a020f08846a01000468ce3c80fdf8f800');
const chromiumSps = chromiumAvcc.subarray(8, 8 + 0x13);

// A Main-profile SPS for 1920 × 1080 (cropped from 1088) without any VUI.
const noVuiSps = hex('674d4028ed00f0044fca80');

describe('colour tags of the exported stream', () => {
  test("Chromium's stream is read as it was written: full range, sRGB transfer", () => {
    expect(readSpsColour(chromiumSps)).toEqual({ fullRange: true, primaries: 1, transfer: 13, matrix: 1 });
  });

  test.each([false, true])('a retagged SPS says BT.709 with full range %s and keeps every other field', (fullRange) => {
    const yangi = retagSps(chromiumSps, { fullRange })!;
    expect(readSpsColour(yangi)).toEqual({ fullRange, primaries: 1, transfer: 1, matrix: 1 });
    expect(retagSps(yangi, { fullRange })).toEqual(yangi);
  });

  test('an SPS without a VUI gets one with the signal type', () => {
    const yangi = retagSps(noVuiSps, { fullRange: false })!;
    expect(readSpsColour(noVuiSps)).toBeNull();
    expect(readSpsColour(yangi)).toEqual({ fullRange: false, primaries: 1, transfer: 1, matrix: 1 });
  });

  test('the decoder record keeps its PPS and header while its SPS is replaced', () => {
    const yangi = retagAvcDescription(chromiumAvcc, { fullRange: false })!;
    expect(yangi.subarray(0, 6)).toEqual(chromiumAvcc.subarray(0, 6));
    const len = (yangi[6] << 8) | yangi[7];
    expect(readSpsColour(yangi.subarray(8, 8 + len))).toMatchObject({ fullRange: false, transfer: 1 });
    expect(yangi.subarray(8 + len)).toEqual(chromiumAvcc.subarray(8 + 0x13));
    expect(nalLengthSize(yangi)).toBe(4);
  });

  test('an access unit with an in-band SPS is retagged; one without is returned as it is', () => {
    const idr = hex('65b80004000017ff');
    const au = (...nals: Uint8Array[]) => {
      const parts = nals.flatMap((n) => [Uint8Array.of(0, 0, 0, n.length), n]);
      const out = new Uint8Array(parts.reduce((s, p) => s + p.length, 0));
      parts.reduce((joy, p) => (out.set(p, joy), joy + p.length), 0);
      return out;
    };
    const yalang = au(idr);
    expect(retagAccessUnit(yalang, 4, { fullRange: false })).toBe(yalang);
    const yangi = retagAccessUnit(au(chromiumSps, idr), 4, { fullRange: false })!;
    const spsLen = yangi[3];
    expect(readSpsColour(yangi.subarray(4, 4 + spsLen))).toMatchObject({ fullRange: false, transfer: 1 });
    expect(yangi.subarray(4 + spsLen)).toEqual(au(idr));
    expect(retagAccessUnit(yalang.subarray(0, 6), 4, { fullRange: false })).toBeNull();
  });

  test('what is not an SPS or a decoder record is left alone', () => {
    expect(retagSps(hex('68ce3c80'), { fullRange: false })).toBeNull();
    expect(retagAvcDescription(hex('00'), { fullRange: false })).toBeNull();
  });
});

describe('parameter sets carried in a key frame', () => {
  const idr = hex('00000003658884');
  const aud = hex('000000020910');
  const sps = chromiumAvcc.subarray(8, 8 + 0x13);
  const pps = chromiumAvcc.subarray(8 + 0x13 + 3, 8 + 0x13 + 3 + 4);
  const prefixed = (nal: Uint8Array) => [0, 0, 0, nal.length, ...nal];

  test.each([
    ['a picture alone', idr, [...prefixed(sps), ...prefixed(pps), ...idr]],
    ['a picture after a delimiter', new Uint8Array([...aud, ...idr]), [...aud, ...prefixed(sps), ...prefixed(pps), ...idr]],
  ])('%s gets the SPS and PPS of the record in front of its picture', (_nom, au, kutilgan) => {
    expect(Array.from(withParameterSets(au, chromiumAvcc, nalLengthSize(chromiumAvcc))!)).toEqual(kutilgan);
  });

  test('a record whose lengths do not add up gives nothing', () => {
    expect(withParameterSets(idr, chromiumAvcc.subarray(0, 20), 4)).toBeNull();
  });
});
