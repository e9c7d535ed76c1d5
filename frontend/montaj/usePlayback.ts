// The playhead and playback: at speed 1 the audio engine plays and its clock drives the playhead;
// shuttle speeds move it by speed × elapsed time; reaching an end stops there. While a transition
// is selected and playback is stopped the playhead loops over it, and returns when the loop ends.
import { useCallback, useEffect, useRef, useState } from 'react';
import { AudioEngine } from '../render/prevyu/AudioEngine';
import type { AudioLayer } from '../render/reja/turlar';
import { advanceShuttle, clampPlayhead } from './holat/ijro';

export interface Playback {
  pleyhed: number;
  setPleyhed: (ms: number) => void;
  tezlik: number;
  setTezlik: (s: number | ((eski: number) => number)) => void;
  engine: AudioEngine;
}

export function usePlayback(jami: number, ovoz: AudioLayer[], otishOraligi: { bosh: number; oxir: number } | null): Playback {
  const [pleyhed, setPleyhedState] = useState(0);
  const [tezlik, setTezlikState] = useState(0);
  const ph = useRef(0);
  const tz = useRef(0);
  const engineRef = useRef<AudioEngine | null>(null);
  engineRef.current ??= new AudioEngine();
  const engine = engineRef.current;
  const jamiRef = useRef(jami);
  jamiRef.current = jami;

  const qoy = (ms: number) => {
    ph.current = ms;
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
    let kadr = requestAnimationFrame(function yur(hozir) {
      const otdi = hozir - oldingi;
      oldingi = hozir;
      const s = tz.current;
      if (s === 1) {
        const soat = engine.soat();
        const ms = soat ?? ph.current + otdi;
        if (ms >= jamiRef.current) {
          qoy(jamiRef.current);
          setTezlik(0);
          return;
        }
        qoy(ms);
      } else if (s !== 0) {
        const r = advanceShuttle(ph.current, s, otdi, jamiRef.current);
        qoy(r.ms);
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
    qoy(ms);
    let kadr = requestAnimationFrame(function yur(hozir) {
      ms += hozir - oldingi;
      oldingi = hozir;
      if (ms >= oxir) ms = bosh;
      qoy(ms);
      kadr = requestAnimationFrame(yur);
    });
    return () => {
      cancelAnimationFrame(kadr);
      qoy(saqlangan);
    };
  }, [bosh, oxir]);

  return { pleyhed, setPleyhed, tezlik, setTezlik, engine };
}
