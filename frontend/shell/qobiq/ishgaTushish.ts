// The shell's three start-up duties, each run once when it mounts: the first-run decision, the
// key-switch toast and the update check. Answers that arrive after the shell is gone are dropped.
import { useEffect, useEffectEvent, useState } from 'react';
import { brandConfig } from '../brend';
import { invokeSonggilarOqi, invokeYangilanishTekshir, isDesktopShell, onKeySwitched } from '../../kopruk/buyruqlar';
import { loadSharedChoices } from '../umumiyTanlovlar';
import { decideFirstRun, isTourSeen, readSavedMode, recentProjectCount, saveMode, type FirstRunAnswer } from './afzalliklar';

/** Reads the recent projects (an unreadable list counts as one project) and decides the first run. */
export function useFirstRun(qaror: (javob: FirstRunAnswer) => void): void {
  const decided = useEffectEvent(qaror);
  useEffect(() => {
    let tirik = true;
    // The choices stored by any copy of the program are in local storage before the decision.
    const loyihalar = invokeSonggilarOqi().then(recentProjectCount, () => 1);
    void Promise.all([loyihalar, loadSharedChoices()]).then(([loyihaSoni]) => {
      if (!tirik) return;
      const javob = decideFirstRun({ korildi: isTourSeen(), rejim: readSavedMode(), loyihaSoni });
      saveMode(javob.rejim);
      decided(javob);
    });
    return () => {
      tirik = false;
    };
  }, []);
}

export const keySwitchToastMs = 8000;

/** The number of the API key the pool moved to, for 8 seconds after each `kalit-otdi` event. */
export function useKeySwitchToast(): number | null {
  const [raqam, setRaqam] = useState<number | null>(null);
  useEffect(() => {
    let tirik = true;
    let taymer: ReturnType<typeof setTimeout> | undefined;
    let ochir: (() => void) | null = null;
    onKeySwitched((n) => {
      if (!tirik) return;
      setRaqam(n);
      clearTimeout(taymer);
      taymer = setTimeout(() => setRaqam(null), keySwitchToastMs);
    }).then(
      (bekor) => {
        if (tirik) ochir = bekor;
        else bekor();
      },
      () => {},
    );
    return () => {
      tirik = false;
      clearTimeout(taymer);
      ochir?.();
    };
  }, []);
  return raqam;
}

export const updateCheckDelayMs = 5000;

/** Inside the desktop window with an update address: the version found 5 seconds after start, or null. */
export function useUpdateCheck(): string | null {
  const [versiya, setVersiya] = useState<string | null>(null);
  useEffect(() => {
    if (!isDesktopShell() || brandConfig.yangilanishUrl === '') return;
    let tirik = true;
    const taymer = setTimeout(() => {
      invokeYangilanishTekshir().then(
        (topildi) => {
          if (tirik) setVersiya(topildi?.versiya ?? null);
        },
        () => {},
      );
    }, updateCheckDelayMs);
    return () => {
      tirik = false;
      clearTimeout(taymer);
    };
  }, []);
  return versiya;
}
