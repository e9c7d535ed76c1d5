// Colour tags of the exported H.264. Canvas frames carry full-range sRGB tags, and the encoders
// copy those tags into the stream while they actually write limited-range BT.709 samples; a player
// that trusts the tags then shows grey blacks and dull whites. These functions rewrite the colour
// description in the sequence parameter sets (and in the MP4's own colour record) to say what the
// samples are.

/** What the samples of the stream really are. */
export interface ColourTag {
  fullRange: boolean;
}

/** BT.709 primaries, transfer and matrix. */
const BT709 = 1;
/** "Component" video format of the VUI (unspecified). */
const UNSPECIFIED_FORMAT = 5;

/** The WebCodecs colour space to hand the muxer for a stream with this tag. */
export function colourSpaceOf(tag: ColourTag): VideoColorSpaceInit {
  return { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: tag.fullRange };
}

class BitReader {
  pos = 0;
  constructor(private readonly b: Uint8Array) {}
  get length(): number {
    return this.b.length * 8;
  }
  bit(): number {
    if (this.pos >= this.length) throw new RangeError('SPS tugab qoldi');
    const v = (this.b[this.pos >> 3] >> (7 - (this.pos & 7))) & 1;
    this.pos++;
    return v;
  }
  bits(n: number): number {
    let v = 0;
    for (let i = 0; i < n; i++) v = v * 2 + this.bit();
    return v;
  }
  ue(): number {
    let zeros = 0;
    while (this.bit() === 0) {
      if (++zeros > 31) throw new RangeError("SPS da noto'g'ri son");
    }
    return 2 ** zeros - 1 + this.bits(zeros);
  }
  se(): number {
    const k = this.ue();
    return k % 2 === 1 ? (k + 1) / 2 : -k / 2;
  }
}

class BitWriter {
  private readonly out: number[] = [];
  private cur = 0;
  private n = 0;
  bit(v: number): void {
    this.cur = (this.cur << 1) | (v & 1);
    if (++this.n === 8) {
      this.out.push(this.cur);
      this.cur = 0;
      this.n = 0;
    }
  }
  bits(v: number, n: number): void {
    for (let i = n - 1; i >= 0; i--) this.bit(Math.floor(v / 2 ** i) & 1);
  }
  /** Closes the payload with the stop bit and zero alignment. */
  finish(): Uint8Array {
    this.bit(1);
    while (this.n !== 0) this.bit(0);
    return Uint8Array.from(this.out);
  }
}

function unescapeRbsp(nal: Uint8Array): Uint8Array {
  const out: number[] = [];
  let zeros = 0;
  for (const b of nal) {
    if (zeros >= 2 && b === 3) {
      zeros = 0;
      continue;
    }
    out.push(b);
    zeros = b === 0 ? zeros + 1 : 0;
  }
  return Uint8Array.from(out);
}

function escapeRbsp(rbsp: Uint8Array): Uint8Array {
  const out: number[] = [];
  let zeros = 0;
  for (const b of rbsp) {
    if (zeros >= 2 && b <= 3) {
      out.push(3);
      zeros = 0;
    }
    out.push(b);
    zeros = b === 0 ? zeros + 1 : 0;
  }
  return Uint8Array.from(out);
}

const highProfiles = new Set([100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135]);

function skipScalingList(r: BitReader, size: number): void {
  let last = 8;
  let next = 8;
  for (let j = 0; j < size; j++) {
    if (next !== 0) next = (last + r.se() + 256) % 256;
    last = next === 0 ? last : next;
  }
}

/** Reads through the SPS fields that come before the VUI flag. */
function skipToVui(r: BitReader): void {
  const profile = r.bits(8);
  r.bits(16); // constraint flags, level
  r.ue(); // seq_parameter_set_id
  if (highProfiles.has(profile)) {
    const chroma = r.ue();
    if (chroma === 3) r.bit();
    r.ue();
    r.ue();
    r.bit();
    if (r.bit()) {
      for (let i = 0; i < (chroma !== 3 ? 8 : 12); i++) if (r.bit()) skipScalingList(r, i < 6 ? 16 : 64);
    }
  }
  r.ue(); // log2_max_frame_num_minus4
  const pocType = r.ue();
  if (pocType === 0) {
    r.ue();
  } else if (pocType === 1) {
    r.bit();
    r.se();
    r.se();
    const n = r.ue();
    for (let i = 0; i < n; i++) r.se();
  }
  r.ue(); // max_num_ref_frames
  r.bit();
  r.ue(); // width in macroblocks
  r.ue(); // height in map units
  if (!r.bit()) r.bit(); // frame_mbs_only, mb_adaptive_frame_field
  r.bit(); // direct_8x8_inference
  if (r.bit()) for (let i = 0; i < 4; i++) r.ue();
}

/**
 * An SPS NAL unit (header byte included) whose VUI says BT.709 with the given range; the VUI is
 * added when missing. Null when the unit is not an SPS or cannot be read.
 */
export function retagSps(nal: Uint8Array, tag: ColourTag): Uint8Array | null {
  if (nal.length < 4 || (nal[0] & 0x1f) !== 7) return null;
  const rbsp = unescapeRbsp(nal.subarray(1));
  let stop = rbsp.length * 8 - 1;
  while (stop >= 0 && ((rbsp[stop >> 3] >> (7 - (stop & 7))) & 1) === 0) stop--;
  if (stop < 0) return null;
  const r = new BitReader(rbsp.subarray(0, Math.ceil(stop / 8) + 1));
  const w = new BitWriter();
  const copy = (n: number) => {
    for (let i = 0; i < n; i++) w.bit(r.bit());
  };
  const writeSignalType = (format: number) => {
    w.bit(1);
    w.bits(format, 3);
    w.bit(tag.fullRange ? 1 : 0);
    w.bit(1);
    w.bits(BT709, 8);
    w.bits(BT709, 8);
    w.bits(BT709, 8);
  };
  try {
    skipToVui(r);
    const vuiBoshi = r.pos;
    r.pos = 0;
    copy(vuiBoshi);
    if (!r.bit()) {
      // No VUI: a minimal one with only the signal type.
      w.bit(1);
      w.bit(0); // aspect ratio
      w.bit(0); // overscan
      writeSignalType(UNSPECIFIED_FORMAT);
      w.bits(0, 5); // chroma location, timing, NAL HRD, VCL HRD, bitstream restriction
      if (r.pos !== stop) return null;
    } else {
      w.bit(1);
      const aspect = r.bit();
      w.bit(aspect);
      if (aspect) {
        const idc = r.bits(8);
        w.bits(idc, 8);
        if (idc === 255) copy(32);
      }
      const overscan = r.bit();
      w.bit(overscan);
      if (overscan) copy(1);
      if (r.bit()) {
        const format = r.bits(3);
        r.bit();
        if (r.bit()) r.bits(24);
        writeSignalType(format);
      } else {
        writeSignalType(UNSPECIFIED_FORMAT);
      }
      copy(stop - r.pos);
    }
  } catch {
    return null;
  }
  const yangi = escapeRbsp(w.finish());
  const natija = new Uint8Array(yangi.length + 1);
  natija[0] = nal[0];
  natija.set(yangi, 1);
  return natija;
}

/** An `avcC` decoder configuration record with every SPS retagged; null when it cannot be read. */
export function retagAvcDescription(avcc: Uint8Array, tag: ColourTag): Uint8Array | null {
  if (avcc.length < 7 || avcc[0] !== 1) return null;
  const parts: Uint8Array[] = [avcc.subarray(0, 6)];
  let i = 6;
  const spsCount = avcc[5] & 0x1f;
  for (let k = 0; k < spsCount; k++) {
    if (i + 2 > avcc.length) return null;
    const len = (avcc[i] << 8) | avcc[i + 1];
    if (i + 2 + len > avcc.length) return null;
    const sps = retagSps(avcc.subarray(i + 2, i + 2 + len), tag);
    if (!sps || sps.length > 0xffff) return null;
    parts.push(Uint8Array.of(sps.length >> 8, sps.length & 0xff), sps);
    i += 2 + len;
  }
  parts.push(avcc.subarray(i));
  return concatBytes(parts);
}

/**
 * A length-prefixed access unit with every in-band SPS retagged; the same array when it holds none.
 * Null when its NAL lengths do not add up.
 */
export function retagAccessUnit(data: Uint8Array, lengthSize: number, tag: ColourTag): Uint8Array | null {
  const parts: Uint8Array[] = [];
  let changed = false;
  let i = 0;
  while (i < data.length) {
    if (i + lengthSize > data.length) return null;
    let len = 0;
    for (let k = 0; k < lengthSize; k++) len = len * 256 + data[i + k];
    const nal = data.subarray(i + lengthSize, i + lengthSize + len);
    if (nal.length !== len) return null;
    const sps = (nal[0] & 0x1f) === 7 ? retagSps(nal, tag) : null;
    const yangi = sps ?? nal;
    if (sps) changed = true;
    const prefix = new Uint8Array(lengthSize);
    for (let k = 0, v = yangi.length; k < lengthSize; k++, v = Math.floor(v / 256)) prefix[lengthSize - 1 - k] = v & 0xff;
    parts.push(prefix, yangi);
    i += lengthSize + len;
  }
  if (!changed) return data;
  return concatBytes(parts);
}

/** The NAL length size (bytes) of an `avcC` record. */
export function nalLengthSize(avcc: Uint8Array): number {
  return (avcc[4] & 3) + 1;
}

/** Reads the range flag, colour primaries, transfer and matrix of an SPS's VUI (for checks and tests). */
export function readSpsColour(nal: Uint8Array): { fullRange: boolean; primaries: number; transfer: number; matrix: number } | null {
  if (nal.length < 4 || (nal[0] & 0x1f) !== 7) return null;
  const r = new BitReader(unescapeRbsp(nal.subarray(1)));
  try {
    skipToVui(r);
    if (!r.bit()) return null;
    if (r.bit() && r.bits(8) === 255) r.bits(32);
    if (r.bit()) r.bit();
    if (!r.bit()) return null;
    r.bits(3);
    const fullRange = r.bit() === 1;
    if (!r.bit()) return { fullRange, primaries: 2, transfer: 2, matrix: 2 };
    return { fullRange, primaries: r.bits(8), transfer: r.bits(8), matrix: r.bits(8) };
  } catch {
    return null;
  }
}

function concatBytes(parts: readonly Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((s, p) => s + p.length, 0));
  let joy = 0;
  for (const p of parts) {
    out.set(p, joy);
    joy += p.length;
  }
  return out;
}

/**
 * A length-prefixed access unit with the SPS and PPS units of an `avcC` record put in front of its
 * pictures (after an access unit delimiter), so that it decodes with those parameter sets whatever
 * the track's own record says. Null when the record cannot be read.
 */
export function withParameterSets(data: Uint8Array, avcc: Uint8Array, lengthSize: number): Uint8Array | null {
  if (avcc.length < 7 || avcc[0] !== 1) return null;
  const nals: Uint8Array[] = [];
  let i = 5;
  for (const maska of [0x1f, 0xff]) {
    if (i >= avcc.length) return null;
    const soni = avcc[i] & maska;
    i++;
    for (let k = 0; k < soni; k++) {
      if (i + 2 > avcc.length) return null;
      const len = (avcc[i] << 8) | avcc[i + 1];
      if (i + 2 + len > avcc.length) return null;
      nals.push(avcc.subarray(i + 2, i + 2 + len));
      i += 2 + len;
    }
  }
  const prefixed = (nal: Uint8Array) => {
    const prefix = new Uint8Array(lengthSize);
    for (let k = 0, v = nal.length; k < lengthSize; k++, v = Math.floor(v / 256)) prefix[lengthSize - 1 - k] = v & 0xff;
    return [prefix, nal];
  };
  // An access unit delimiter, when there is one, stays first.
  let joy = 0;
  if (data.length > lengthSize && (data[lengthSize] & 0x1f) === 9) {
    let len = 0;
    for (let k = 0; k < lengthSize; k++) len = len * 256 + data[k];
    joy = lengthSize + len;
  }
  return concatBytes([data.subarray(0, joy), ...nals.flatMap(prefixed), data.subarray(joy)]);
}
