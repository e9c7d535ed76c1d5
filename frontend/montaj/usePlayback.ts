// The playhead and playback: at speed 1 the audio engine plays and its clock drives the playhead;
// shuttle speeds move it by speed × elapsed time; reaching an end stops there. While a transition
// is selected and playback is stopped the playhead loops over it, and returns when the loop ends.
//
// While it moves by itself (playback, the transition loop) the playhead goes to a clock that only
// the player, the time readouts and the timeline's line follow; the editor's `pleyhed` state takes
// its value when it stops, so the editor does not render again on every frame.
import { useCallback, useEffect, useRef, useState } from 'react';
import { AudioEngine, type UnreadableSound } from '../render/prevyu/AudioEngine';
import { PlayheadClock } from '../render/prevyu/pleyhedSoati';
import type { AudioLayer } from '../render/reja/turlar';
import { advanceShuttle, clampPlayhead } from './holat/ijro';

export interface Playback {
  /** The playhead as of the last stop or seek (it does not follow playback frame by frame). */
  pleyhed: number;
  /** The playhead now, for actions taken during playback. */
  soat: PlayheadClock;
  setPleyhed: (ms: number) => void;
  tezlik: number;
  setTezlik: (s: number | ((eski: number) => number)) => void;
  engine: AudioEngine;
  /** The sound clips whose files could not be read while playing. */
  ovozOqilmadi: readonly UnreadableSound[];
}

export function usePlayback(jami: number, ovoz: AudioLayer[], otishOraligi: { bosh: number; oxir: number } | null): Playback {
  const [pleyhed, setPleyhedState] = useState(0);
  const [tezlik, setTezlikState] = useState(0);
  const soatRef = useRef<PlayheadClock | null>(null);
  soatRef.current ??= new PlayheadClock();
  const soat = soatRef.current;
  const tz = useRef(0);
  const engineRef = useRef<AudioEngine | null>(null);
  engineRef.current ??= new AudioEngine();
  const engine = engineRef.current;
  const jamiRef = useRef(jami);
  jamiRef.current = jami;

  /** A still playhead: the clock and the editor's state. */
  const qoy = (ms: number) => {
    soat.set(ms);
    setPleyhedState(ms);
  };

  const setPleyhed = useCallback((ms: number) => {
    const m = clampPlayhead(ms);
    qoy(m);
    if (tz.current === 1) engine.ot(m);
  }, []);

  const setTezlik = useCallback((s: number | ((eski: number) => number)) => {
    const yangi = typeof s === 'function' ? s(tz.current) : s;
    if (yangi === tz.current) return;
    const eski = tz.current;
    tz.current = yangi;
    setTezlikState(yangi);
    if (yangi === 0) qoy(soat.get());
    if (yangi === 1) {
      if (soat.get() >= jamiRef.current - 1) qoy(0);
      engine.boshla(soat.get());
    } else if (eski === 1) engine.toxta();
  }, []);

  const [ovozOqilmadi, setOvozOqilmadi] = useState<readonly UnreadableSound[]>([]);
  useEffect(() => {
    engine.onUnreadable = setOvozOqilmadi;
    return () => {
      engine.onUnreadable = null;
    };
  }, []);
  useEffect(() => engine.setReja(ovoz), [ovoz]);
  useEffect(() => () => engine.yop(), []);

  useEffect(() => {
    if (tezlik === 0) return;
    let oldingi = performance.now();
    let kadr = requestAnimationFrame(function yur(hozir) {
      const otdi = hozir - oldingi;
      oldingi = hozir;
      const s = tz.current;
      if (s === 1) {
        const soatMs = engine.soat();
        const ms = soatMs ?? soat.get() + otdi;
        if (ms >= jamiRef.current) {
          qoy(jamiRef.current);
          setTezlik(0);
          return;
        }
        soat.yur(ms, hozir);
      } else if (s !== 0) {
        const r = advanceShuttle(soat.get(), s, otdi, jamiRef.current);
        if (r.toxta) {
          qoy(r.ms);
          setTezlik(0);
          return;
        }
        soat.yur(r.ms, hozir);
      }
      kadr = requestAnimationFrame(yur);
    });
    return () => cancelAnimationFrame(kadr);
  }, [tezlik]);

  // The loop over a selected transition.
  const oraliq = tezlik === 0 ? otishOraligi : null;
  const bosh = oraliq?.bosh;
  const oxir = oraliq?.oxir;
  useEffect(() => {
    if (bosh === undefined || oxir === undefined) return;
    const saqlangan = soat.get();
    let ms = bosh;
    let oldingi = performance.now();
    qoy(ms);
    let kadr = requestAnimationFrame(function yur(hozir) {
      ms += hozir - oldingi;
      oldingi = hozir;
      if (ms >= oxir) ms = bosh;
      soat.yur(ms, hozir);
      kadr = requestAnimationFrame(yur);
    });
    return () => {
      cancelAnimationFrame(kadr);
      qoy(saqlangan);
    };
  }, [bosh, oxir]);

  return { pleyhed, soat, setPleyhed, tezlik, setTezlik, engine, ovozOqilmadi };
}
