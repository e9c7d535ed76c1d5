// The editing hold of the open project for the montage editor: asked for on open, let go on leaving,
// handed over on request. Without the host (a plain browser tab) the editor holds its project.
import { useEffect, useMemo, useRef, useState } from 'react';
import { isPageGoing, listenEvent } from '../../kopruk/kopruk';
import {
  berSoroviOlayi, invokeMontajBer, invokeMontajQoy, invokeMontajTut, tutishOlayi, type BerSorovi, type TutishOlayi,
} from '../../kopruk/buyruqlar/tutish';
import { projectDraftKind } from '../../project/yozuv';
import { layGoneHoldersEdit, markGone, markHolding, unmarkHolding } from './ketganTutuvchi';
import { HoldKeeper, newHolderId, type HoldBridge, type HoldEditor, type TutishHolati } from './tutuvchi';

/** The host's hold commands for the editor of `papka`. */
export function hostHoldBridge(papka: string): HoldBridge {
  return {
    tut: (id) => invokeMontajTut(papka, id, 'muharrir'),
    ber: (id) => invokeMontajBer(papka, id),
    qoy: (id) => invokeMontajQoy(papka, id),
    ketmoqda: isPageGoing,
    tingla: async (tutish, sorov, yangilandi) => {
      const a = await listenEvent<TutishOlayi>(tutishOlayi, tutish, yangilandi);
      const b = await listenEvent<BerSorovi>(berSoroviOlayi, sorov).catch((x: unknown) => {
        a();
        throw x;
      });
      return () => {
        a();
        b();
      };
    },
  };
}

/**
 * The releases of editors of this page still under way, by project: an editor of the same project
 * opened meanwhile (the editor left and opened again) asks for the hold once its own page let go,
 * so it never takes its own page for another holder.
 */
const letting = new Map<string, Promise<void>>();

export interface EditorHold {
  holat: TutishHolati;
  tutuvchi: string;
  /** Whether the editor may change the project now (read when an edit is asked for). */
  tahrirMumkin: () => boolean;
  /** Whether a write of the editor's project is its own to make. */
  yozishMumkin: () => boolean;
  /** Whether a change written elsewhere replaces what the editor shows. */
  ergashadi: () => boolean;
  /** «Shu yerda tahrirlash»: asks the holder to let go. */
  ol: () => void;
  /** The stored project is read again when the editor follows it (the folder's refresh: another copy's writes). */
  yangila: () => void;
  /** The page is going: whether its last write must carry the release. */
  ketmoqda: () => boolean;
  /** The page is going and its last draft is put: the next holder lays it first. */
  ketdi: () => void;
}

export interface EditorHoldOptions extends Omit<HoldEditor, 'ozgardi'> {
  papka: string;
  /** Without the host the editor holds its project. */
  yoqiq: boolean;
  koprik?: HoldBridge;
  /** The last edit of a holder whose page went could not be laid before this editor took the hold. */
  ketganQoyilmadi?: () => void;
}

export function useMontajTutishi(o: EditorHoldOptions): EditorHold {
  const [tutuvchi] = useState(newHolderId);
  const [holat, setHolat] = useState<TutishHolati>(() => (o.yoqiq ? { holat: 'kutish' } : { holat: 'tutadi' }));
  const latest = useRef(o);
  latest.current = o;
  const keeper = useRef<HoldKeeper | null>(null);

  useEffect(() => {
    if (!o.yoqiq) return;
    const k = new HoldKeeper(tutuvchi, o.koprik ?? hostHoldBridge(o.papka), {
      maydonniYoz: () => latest.current.maydonniYoz(),
      yoz: () => latest.current.yoz(),
      oqi: () => latest.current.oqi(),
      ketganniQoy: async () => {
        const natija = await layGoneHoldersEdit(o.papka, tutuvchi, () => Promise.resolve(projectDraftKind));
        if (natija.some((n) => n.tur === 'qoyilmadi')) latest.current.ketganQoyilmadi?.();
      },
      xato: (x) => latest.current.xato?.(x),
      ozgardi: (h) => {
        setHolat(h);
        // A page that goes holding leaves its mark: the next holder lays its last edit first.
        if (h.holat === 'tutadi' || h.holat === 'beryapti') markHolding(o.papka, tutuvchi);
        else unmarkHolding(o.papka, tutuvchi);
      },
    });
    keeper.current = k;
    setHolat(k.holat);
    void (letting.get(o.papka) ?? Promise.resolve()).then(() => k.och());
    const fokus = () => {
      k.fokus();
      if (k.ergashadi() && k.holat.holat === 'korish') void latest.current.oqi().catch(() => undefined);
    };
    window.addEventListener('focus', fokus);
    return () => {
      window.removeEventListener('focus', fokus);
      unmarkHolding(o.papka, tutuvchi);
      // Kept until a next keeper comes: the last write on leaving is still its holder's.
      const papka = o.papka;
      const oldingi = letting.get(papka) ?? Promise.resolve();
      const bu = oldingi.then(() => k.yop()).catch(() => undefined);
      letting.set(papka, bu);
      void bu.then(() => {
        if (letting.get(papka) === bu) letting.delete(papka);
      });
    };
  }, [o.papka, o.yoqiq]);

  return useMemo(() => {
    const k = () => keeper.current;
    return {
      holat,
      tutuvchi,
      tahrirMumkin: () => (k()?.tahrirMumkin() ?? !latest.current.yoqiq),
      yozishMumkin: () => (k()?.yozishMumkin() ?? !latest.current.yoqiq),
      ergashadi: () => k()?.ergashadi() ?? false,
      ol: () => void k()?.ol(),
      yangila: () => {
        const x = k();
        if (x && x.holat.holat === 'korish') void latest.current.oqi().catch(() => undefined);
      },
      ketmoqda: () => k()?.ketmoqda() ?? false,
      ketdi: () => markGone(latest.current.papka, tutuvchi),
    };
  }, [holat, tutuvchi]);
}
