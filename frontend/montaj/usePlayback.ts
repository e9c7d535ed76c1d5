// The playhead and playback: at speed 1 the audio engine plays and its clock drives the playhead;
// shuttle speeds move it by speed × elapsed time; reaching an end stops there. While a transition
// is selected and playback is stopped the playhead loops over it, and returns when the loop ends.
//
// While it moves by itself (playback, the transition loop) the playhead goes to a clock that only
// the player, the time readouts and the timeline's line follow; the editor's `pleyhed` state takes
// its value when it stops, so the editor does not render again on every frame.
import { useCallback, useEffect, useRef, useState } from 'react';
import { AudioEngine } from '../render/prevyu/AudioEngine';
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
}

export function usePlayback(jami: number, ovoz: AudioLayer[], otishOraligi: { bosh: number; oxir: number } | null): Playback {
  const [pleyhed, setPleyhedState] = useState(0);
  const [tezlik, setTezlikState] = useState(0);
  const soatRef = useRef<PlayheadClock | null>(null);
  soatRef.current ??= new PlayheadClock();
  const soat = soatRef.current;
  const tz = useRef(0);
  // The exact position between the clock's ticks.
  const ph = useRef(0);
  const engineRef = useRef<AudioEngine | null>(null);
  engineRef.current ??= new AudioEngine();
  const engine = engineRef.current;
  const jamiRef = useRef(jami);
  jamiRef.current = jami;

  /** Moves the playhead; a still one (not a playback frame) also goes to the editor's state. */
  const qoy = (ms: number, jonli = false) => {
    ph.current = ms;
    soat.set(ms);
    if (!jonli) setPleyhedState(ms);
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
    if (yangi === 0) qoy(ph.current);
    if (yangi === 1) {
      if (ph.current >= jamiRef.current - 1) qoy(0);
      engine.boshla(ph.current);
    } else if (eski === 1) engine.toxta();
  }, []);

  useEffect(() => engine.setReja(ovoz), [ovoz]);
  useEffect(() => () => engine.yop(), []);

  useEffect(() => {
    if (tezlik === 0) return;
    let oldingi = performance.now();
    const tik = (hozir: number) => soat.tikMumkin(hozir);
    let kadr = requestAnimationFrame(function yur(hozir) {
      const otdi = hozir - oldingi;
      oldingi = hozir;
      const s = tz.current;
      if (s === 1) {
        const soatMs = engine.soat();
        const ms = soatMs ?? ph.current + otdi;
        ph.current = ms;
        if (ms >= jamiRef.current) {
          qoy(jamiRef.current);
          setTezlik(0);
          return;
        }
        if (tik(hozir)) qoy(ms, true);
      } else if (s !== 0) {
        const r = advanceShuttle(ph.current, s, otdi, jamiRef.current);
        ph.current = r.ms;
        if (tik(hozir) || r.toxta) qoy(r.ms, !r.toxta);
        if (r.toxta) {
          setTezlik(0);
          return;
        }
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
    const saqlangan = ph.current;
    let ms = bosh;
    let oldingi = performance.now();
    const tik = (hozir: number) => soat.tikMumkin(hozir);
    qoy(ms);
    let kadr = requestAnimationFrame(function yur(hozir) {
      ms += hozir - oldingi;
      oldingi = hozir;
      if (ms >= oxir) ms = bosh;
      if (tik(hozir)) qoy(ms, true);
      kadr = requestAnimationFrame(yur);
    });
    return () => {
      cancelAnimationFrame(kadr);
      qoy(saqlangan);
    };
  }, [bosh, oxir]);

  return { pleyhed, soat, setPleyhed, tezlik, setTezlik, engine };
}
