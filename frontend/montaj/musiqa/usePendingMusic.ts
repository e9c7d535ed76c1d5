// A piece of music finished after its editor closed: the file is stored, and the placement the user
// asked for waits for the project's editor to open again in this page, where it lands and is said.
import { useEffect } from 'react';
import { getBaseName } from '../../project/nomlar';
import { uiText } from '../../matnlar';
import type { Edit } from '../useEditorState';
import { placeGeneratedMusic } from './musiqa';

export type MusicPlacement = Parameters<typeof placeGeneratedMusic>[1];

/** What a placement says: the piece's name, or the locked music track as a warning. */
export interface MusicReport {
  xabar: (matn: string) => void;
  ogohlantir: (matn: string) => void;
}

/** Places the piece on the project as it is now, as one edit, and says how it went. */
export function placeMusicNow(tahrir: (f: Edit) => void, o: MusicPlacement, report: MusicReport): void {
  let xato: 'qulf' | null = null;
  tahrir((l) => {
    const r = placeGeneratedMusic(l, o);
    xato = r.xato;
    return r.loyiha;
  });
  if (xato === 'qulf') report.ogohlantir(uiText('musiqa.qulf'));
  else report.xabar(uiText('musiqa.qoshildi', { nom: getBaseName(o.yol) }));
}

/** By project folder: the latest piece each project still waits to have placed. */
const pending = new Map<string, MusicPlacement>();
const listeners = new Set<() => void>();

/** Keeps a finished piece for the project's editor, which places it as soon as it is open. */
export function leavePendingMusic(papka: string, o: MusicPlacement): void {
  pending.set(papka, o);
  for (const l of [...listeners]) l();
}

/** The editor of `papka` places a piece left for it: at once when one waits, and whenever one is left. */
export function usePendingMusic(papka: string, tahrir: (f: Edit) => void, report: MusicReport): void {
  const { xabar, ogohlantir } = report;
  useEffect(() => {
    const take = () => {
      const o = pending.get(papka);
      if (o === undefined) return;
      pending.delete(papka);
      placeMusicNow(tahrir, o, { xabar, ogohlantir });
    };
    take();
    listeners.add(take);
    return () => {
      listeners.delete(take);
    };
  }, [papka, tahrir, xabar, ogohlantir]);
}
