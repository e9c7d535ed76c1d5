// A whole video made in segments: the key frames every two seconds cut it into runs that decode on
// their own, so several helpers (each with its own canvas and encoder) draw and encode runs side by
// side while this one muxer takes them strictly in order (each run's packets as they come, about a
// second at a time), mixes the one sound stream ahead of the pictures and reports each second once
// its frames have reached the muxer.
import { AudioMixer, UnreadableSoundLayer } from './aralash';
import { frameCount, noConfigText } from './kodek';
import { encodeWithPath, errorMessage, findConfig, untilEnd, type EncodedSegment, type ExportPlatform, type PathResult, type SegmentEncoder, type SegmentPart } from './kodlash';
import { nalLengthSize, withParameterSets } from './rang';
import type { EncoderPath, ExportSettings, ExportWorkerEvent } from './turlar';

export interface Segment {
  dan: number;
  /** First frame after the run. */
  gacha: number;
}

/** The runs between key frames (one every 2 × fps frames) of a video of `jami` frames. */
export function planSegments(jami: number, fps: number): Segment[] {
  const gop = 2 * fps;
  return Array.from({ length: Math.ceil(jami / gop) }, (_, k) => ({ dan: k * gop, gacha: Math.min(jami, (k + 1) * gop) }));
}

/** The most runs handed out or waiting to be muxed, per helper: memory stays bounded. */
const aheadPerHelper = 2;

/** Sound blocks (a second each) mixed ahead of the muxer. */
const soundBlocksAhead = 8;

/**
 * The sound blocks of a video, mixed one after another ahead of where the muxer takes them, so
 * that the mixing runs while the muxer waits for the helpers' pictures instead of between them.
 */
export function mixAhead(mixer: Pick<AudioMixer, 'blok'>, oxiriMs: number, oldinda = soundBlocksAhead) {
  const navbat: Promise<[Float32Array, Float32Array]>[] = [];
  let zanjir: Promise<unknown> = Promise.resolve();
  let keyingi = 0;
  const boshla = () => {
    while (navbat.length < oldinda && keyingi < oxiriMs) {
      const a = keyingi;
      const blok = zanjir.then(() => mixer.blok(a));
      // A failure is met where the block is taken.
      blok.catch(() => undefined);
      zanjir = blok.catch(() => undefined);
      navbat.push(blok);
      keyingi += 1000;
    }
  };
  boshla();
  return {
    /** The next block in order. */
    olish(): Promise<[Float32Array, Float32Array]> {
      const blok = navbat.shift() ?? Promise.reject(new Error('ovoz bloki qolmadi'));
      boshla();
      return blok;
    },
  };
}

function sameBytes(a: AllowSharedBufferSource | undefined, b: AllowSharedBufferSource | undefined): boolean {
  if (!a || !b) return a === b;
  const x = ArrayBuffer.isView(a) ? new Uint8Array(a.buffer, a.byteOffset, a.byteLength) : new Uint8Array(a);
  const y = ArrayBuffer.isView(b) ? new Uint8Array(b.buffer, b.byteOffset, b.byteLength) : new Uint8Array(b);
  return x.length === y.length && x.every((v, i) => v === y[i]);
}

function bytesOf(manba: AllowSharedBufferSource): Uint8Array {
  return ArrayBuffer.isView(manba) ? new Uint8Array(manba.buffer, manba.byteOffset, manba.byteLength) : new Uint8Array(manba);
}

/** The frame a failure names, when a helper said which one it was making. */
function failedFrame(xato: unknown): number | null {
  const kadr = (xato as { kadr?: unknown } | null)?.kadr;
  return typeof kadr === 'number' ? kadr : null;
}

/**
 * Makes the whole file with one path in segments. The order, timing and key frames of the frames
 * are those of the one-place loop; so are the sound blocks (each encoded before the pictures it
 * covers) and the progress reports. A run whose helper encoder chose other parameter sets than the
 * first run's carries its own in front of its key frame. Any failure stops every helper and fails
 * with the reason and the 1-based number of the frame being made.
 */
export async function encodeInSegments(
  yol: EncoderPath,
  s: ExportSettings,
  p: ExportPlatform,
  send: (x: ExportWorkerEvent) => void,
  yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
  soni: number,
): Promise<PathResult> {
  const nomzod = await findConfig(p, yol, s.eni, s.boyi, s.fps);
  if (!nomzod) throw new Error(noConfigText);
  const fps = nomzod.fps;
  const jami = frameCount(s.jamiMs, fps);
  const bolaklar = planSegments(jami, fps);
  const ovozBor = s.ovoz.length > 0;
  const videoOxiri = (jami * 1000) / fps;
  let n = 0;
  let chiqish: Awaited<ReturnType<NonNullable<ExportPlatform['segmentOutput']>>> | null = null;
  let mixer: AudioMixer | null = null;
  const oqilmadi = new Set<string>();
  // Runs handed out but not yet muxed, by index (their packets so far, and their end); and who waits for what.
  const tayyor = new Map<number, { qismlar: SegmentPart[]; oxiri: EncodedSegment | null }>();
  let keyingi = 0;
  let muxlangan = 0;
  let toxtadi = false;
  let xatoBor: { xato: unknown } | null = null;
  let uygotMuxer: (() => void) | null = null;
  const helperKutadi: (() => void)[] = [];
  const uygotHelperlar = () => helperKutadi.splice(0).forEach((f) => f());
  const helperlarniYop = () => {
    toxtadi = true;
    uygotHelperlar();
    for (const h of chiqish?.helpers.splice(0) ?? []) h.yop();
  };
  try {
    chiqish = await p.segmentOutput!(nomzod, s, ovozBor, yoz, jami, soni);
    const { muxer, helpers } = chiqish;
    mixer = ovozBor ? p.mixer(s) : null;
    const ovozlar = mixer ? mixAhead(mixer, videoOxiri) : null;
    send({ tur: 'bosqich', bosqich: 'kodlash', yol });

    const oldinda = aheadPerHelper * helpers.length;
    const ishla = async (helper: SegmentEncoder) => {
      while (!toxtadi && keyingi < bolaklar.length) {
        if (keyingi - muxlangan >= oldinda) {
          await new Promise<void>((f) => helperKutadi.push(f));
          continue;
        }
        const k = keyingi++;
        const holat: { qismlar: SegmentPart[]; oxiri: EncodedSegment | null } = { qismlar: [], oxiri: null };
        tayyor.set(k, holat);
        try {
          holat.oxiri = await helper.kodla(bolaklar[k].dan, bolaklar[k].gacha, (q) => {
            holat.qismlar.push(q);
            uygotMuxer?.();
          });
        } catch (xato) {
          if (!xatoBor) {
            xatoBor = { xato };
            n = failedFrame(xato) ?? bolaklar[k].dan;
          }
        }
        uygotMuxer?.();
        if (xatoBor) return;
      }
    };
    const ishchilar = helpers.map(ishla);

    let tavsif: AllowSharedBufferSource | undefined;
    let blok = 0;
    // The next whole second of video to report.
    let soniya = 0;
    for (let k = 0; k < bolaklar.length; k++) {
      const { dan, gacha } = bolaklar[k];
      // Packets of this run muxed so far.
      let olingan = 0;
      for (;;) {
        if (xatoBor) throw (xatoBor as { xato: unknown }).xato;
        const holat = tayyor.get(k);
        let qism: SegmentPart | undefined = holat?.qismlar.shift();
        const oxirgi = qism === undefined && holat?.oxiri != null;
        if (oxirgi) qism = holat!.oxiri!;
        if (qism === undefined) {
          await new Promise<void>((f) => (uygotMuxer = f));
          uygotMuxer = null;
          continue;
        }
        n = dan + olingan;
        const oxirgiT = ((Math.min(gacha, dan + olingan + qism.paketlar.length) - 1) * 1000) / fps;
        while (ovozlar && qism.paketlar.length > 0 && oxirgiT >= blok) {
          muxer.ovozKodla(untilEnd(await ovozlar.olish(), blok, videoOxiri), Math.round(blok * 1000));
          blok += 1000;
        }
        const dc = qism.decoderConfig;
        for (const paket of qism.paketlar) {
          if (k === 0 && olingan === 0) {
            tavsif = dc?.description;
            muxer.video(paket, dc ?? undefined);
          } else if (k > 0 && paket.kalit && dc?.description !== undefined && !sameBytes(dc.description, tavsif)) {
            // This run's helper encoder chose other parameter sets than the first run's.
            const avcc = bytesOf(dc.description);
            const data = withParameterSets(paket.data, avcc, nalLengthSize(avcc));
            if (!data) throw new Error("kodlovchi parametrlari o'qilmadi");
            muxer.video({ ...paket, data: data as Uint8Array<ArrayBuffer> }, undefined);
          } else muxer.video(paket, undefined);
          olingan++;
        }
        await muxer.kut();
        if (muxer.xato() !== undefined) throw muxer.xato();
        // Frames [0, dan + olingan) are in the muxer.
        for (; soniya < Math.min(gacha, dan + olingan); soniya += fps) send({ tur: 'jarayon', kadr: soniya, jami });
        if (!oxirgi) continue;
        for (const id of holat!.oxiri!.oqilmadi) oqilmadi.add(id);
        break;
      }
      tayyor.delete(k);
      muxlangan = k + 1;
      uygotHelperlar();
    }
    helperlarniYop();
    await Promise.all(ishchilar);
    n = Math.max(0, jami - 1);
    await muxer.tugat();
    return { kodek: nomzod.config.codec, oqilmadi: [...oqilmadi] };
  } catch (xato) {
    helperlarniYop();
    await chiqish?.muxer.bekor();
    if (xato instanceof UnreadableSoundLayer) throw xato;
    throw new Error(`${errorMessage(xato)} (kadr ${Math.min(n + 1, Math.max(jami, 1))}/${jami})`);
  } finally {
    helperlarniYop();
    mixer?.yop();
  }
}

/**
 * Makes the whole file with one path: in segments side by side when the platform has helpers and
 * the video has more than one run, else in one place.
 */
export async function encodeVideo(
  yol: EncoderPath,
  s: ExportSettings,
  p: ExportPlatform,
  send: (x: ExportWorkerEvent) => void,
  yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
): Promise<PathResult> {
  const soni = Math.min(p.helperCount?.() ?? 0, Math.ceil(frameCount(s.jamiMs, s.fps) / (2 * s.fps)));
  if (soni >= 2 && p.segmentOutput) return encodeInSegments(yol, s, p, send, yoz, soni);
  return encodeWithPath(yol, s, p, send, yoz);
}
