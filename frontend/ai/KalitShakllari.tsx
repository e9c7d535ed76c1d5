// The API-key forms of the settings page: one key per service, up to ten for Gemini with each key's
// state in the key pool. A typed key goes to the back end once; the page never reads it back.
import { useEffect, useState, type ReactElement } from 'react';
import {
  errorText,
  invokeKalitlarHolati,
  invokeKalitlarSoni,
  invokeKalitOchir,
  invokeKalitOchirN,
  invokeKalitQosh,
  invokeKalitSaqla,
  invokeKalitSinaN,
  isDesktopShell,
  type KeyService,
  type KeyStatus,
} from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';
import { useOnePress } from '../ui/useOnePress';
import { useTypingSettled, type TypingSettled } from '../ui/useTypingSettled';
import { ConfirmButton } from '../ui/TasdiqTugmasi';

export const maxGeminiKeys = 10;
export const keyStatusPollMs = 15_000;

export type FormMessage = { tur: 'ok' | 'xato'; matn: string } | null;

export function MessageLine({ xabar }: { xabar: FormMessage }): ReactElement | null {
  if (xabar === null) return null;
  return (
    <p className={xabar.tur === 'xato' ? 'xabar xato' : 'xabar'} role="status" data-xabar={xabar.tur}>
      {xabar.matn}
    </p>
  );
}

function KeyField(props: { qiymat: string; ozgar: (v: string) => void; joy: string; ochiq: boolean; tinch: TypingSettled }): ReactElement {
  return (
    <input
      type="password"
      autoComplete="off"
      spellCheck={false}
      value={props.qiymat}
      placeholder={props.joy}
      aria-label={props.joy}
      disabled={!props.ochiq}
      data-kalit-maydon=""
      onKeyDown={props.tinch.onKeyDown}
      onChange={(e) => props.ozgar(e.target.value)}
    />
  );
}

/** A stored Gemini key's state: nothing while it works, else why it is skipped. */
export function KeyStatusBadge({ holat }: { holat: KeyStatus | undefined }): ReactElement | null {
  if (holat === undefined || holat.tur === 'ishlaydi') return null;
  if (holat.tur === 'yaroqsiz') {
    return (
      <span className="belgi xato-belgi" data-kalit-holat="yaroqsiz">
        {uiText('kalit.yaroqsiz')}
      </span>
    );
  }
  const matn =
    holat.soniya < 60
      ? uiText('kalit.limitSoniya', { s: holat.soniya })
      : uiText('kalit.limitDaqiqa', { d: Math.ceil(holat.soniya / 60) });
  return (
    <span className="belgi ogoh" data-kalit-holat="limit">
      {matn}
    </span>
  );
}

export interface KeyFormProps {
  xizmat: Exclude<KeyService, 'gemini'>;
  bor: boolean;
  ozgardi: () => void;
}

/** The one key of a service. */
export function KeyForm({ xizmat, bor, ozgardi }: KeyFormProps): ReactElement {
  const [maydon, setMaydon] = useState('');
  const [xabar, setXabar] = useState<FormMessage>(null);
  const tirik = useTirik();
  const ochiq = isDesktopShell();
  // The key is read once the field's last keys are in.
  const tinch = useTypingSettled();

  const saqla = tinch.harakat('saqla', () =>
    invokeKalitSaqla(xizmat, maydon.trim()).then(
      () => {
        if (!tirik.current) return;
        setMaydon('');
        setXabar({ tur: 'ok', matn: uiText('kalit.saqlandi') });
        ozgardi();
      },
      (e: unknown) => {
        if (!tirik.current) return;
        setXabar({ tur: 'xato', matn: errorText(e) });
        ozgardi();
      },
    ),
  );

  const ochir = () => {
    invokeKalitOchir(xizmat).then(
      () => {
        if (!tirik.current) return;
        setXabar({ tur: 'ok', matn: uiText('kalit.ochirildi') });
        ozgardi();
      },
      (e: unknown) => {
        if (!tirik.current) return;
        setXabar({ tur: 'xato', matn: errorText(e) });
        ozgardi();
      },
    );
  };

  return (
    <div className="kalit" data-kalit={xizmat}>
      <div className="kalit-bosh">
        <strong>{uiText(`kalit.${xizmat}`)}</strong>
        <span className={bor ? 'belgi yashil' : 'belgi'} data-kalit-bor={bor ? '1' : '0'}>
          {uiText(bor ? 'kalit.saqlangan' : 'kalit.yoq')}
        </span>
      </div>
      <p className="izoh">{uiText(`kalit.${xizmat}Izoh`)}</p>
      <div className="kalit-qator">
        <KeyField qiymat={maydon} ozgar={setMaydon} joy={uiText(bor ? 'kalit.yangisi' : 'kalit.joy')} ochiq={ochiq} tinch={tinch} />
        <button type="button" className="tugma" data-kalit-saqla="" disabled={!ochiq || maydon.trim() === ''} onMouseDown={tinch.onMouseDown} onClick={() => saqla()}>
          {uiText('umumiy.saqlash')}
        </button>
        {bor && <ConfirmButton matn={uiText('umumiy.ochirish')} amal={ochir} data-kalit-ochir="" />}
      </div>
      <MessageLine xabar={xabar} />
    </div>
  );
}

type KeyTest = { tur: 'ish' } | { tur: 'ok'; javob: string } | { tur: 'xato'; matn: string };

/** Gemini's list of up to ten keys, with each key's state polled from the key pool. */
export function MultiKeyForm({ ozgardi }: { ozgardi: () => void }): ReactElement {
  const [soni, setSoni] = useState(0);
  const [holatlar, setHolatlar] = useState<KeyStatus[]>([]);
  const [sinovlar, setSinovlar] = useState<Readonly<Record<number, KeyTest>>>({});
  const [maydon, setMaydon] = useState('');
  const [saqlanmoqda, setSaqlanmoqda] = useState(false);
  const [xabar, setXabar] = useState<FormMessage>(null);
  const tirik = useTirik();
  const ochiq = isDesktopShell();

  useEffect(() => {
    invokeKalitlarSoni('gemini').then(
      (n) => {
        if (tirik.current) setSoni(n);
      },
      () => {
        if (tirik.current) setSoni(0);
      },
    );
  }, [tirik]);

  useEffect(() => {
    let joriy = true;
    const sora = () => {
      invokeKalitlarHolati('gemini').then(
        (royxat) => {
          if (joriy) setHolatlar(royxat);
        },
        () => {
          if (joriy) setHolatlar([]);
        },
      );
    };
    sora();
    const taymer = setInterval(sora, keyStatusPollMs);
    return () => {
      joriy = false;
      clearInterval(taymer);
    };
  }, [soni, sinovlar]);

  const sinovQoy = (r: number, sinov: KeyTest) => {
    if (tirik.current) setSinovlar((eski) => ({ ...eski, [r]: sinov }));
  };

  // A row's test acts once per press, from the press to its answer.
  const { once } = useOnePress();
  const sina = (r: number) =>
    void once(async () => {
      sinovQoy(r, { tur: 'ish' });
      try {
        sinovQoy(r, { tur: 'ok', javob: await invokeKalitSinaN('gemini', r) });
      } catch (e) {
        sinovQoy(r, { tur: 'xato', matn: errorText(e) });
      }
    }, String(r));

  /** An add or a delete: the new count, its message, and every test result dropped. */
  const ozgartir = (amal: Promise<number>, tayyor: string, bajarildi?: () => void) => {
    amal.then(
      (n) => {
        if (!tirik.current) return;
        bajarildi?.();
        setSoni(n);
        setXabar({ tur: 'ok', matn: uiText(tayyor) });
      },
      (e: unknown) => {
        if (tirik.current) setXabar({ tur: 'xato', matn: errorText(e) });
      },
    ).finally(() => {
      if (!tirik.current) return;
      setSinovlar({});
      ozgardi();
    });
  };

  // The typed key, read once the field's last keys are in, stays in its field until the store has taken it.
  const tinch = useTypingSettled();
  const qosh = tinch.harakat('qosh', () => {
    const qiymat = maydon.trim();
    setSaqlanmoqda(true);
    const amal = invokeKalitQosh('gemini', qiymat);
    ozgartir(amal, 'kalit.saqlandi', () => setMaydon((joriy) => (joriy.trim() === qiymat ? '' : joriy)));
    return amal.catch(() => undefined).finally(() => {
      if (tirik.current) setSaqlanmoqda(false);
    });
  });

  const qatorlar = Array.from({ length: soni }, (_, r) => r);
  return (
    <div className="kalit" data-kalit="gemini">
      <div className="kalit-bosh">
        <strong>{uiText('kalit.gemini')}</strong>
        <span className={soni > 0 ? 'belgi yashil' : 'belgi'} data-kalit-bor={soni > 0 ? '1' : '0'}>
          {soni > 0 ? uiText('kalit.soni', { son: soni }) : uiText('kalit.yoq')}
        </span>
      </div>
      <p className="izoh">{uiText('kalit.geminiIzoh')}</p>
      <p className="izoh">{uiText('kalit.kopIzoh', { max: maxGeminiKeys })}</p>
      {qatorlar.map((r) => {
        const sinov = sinovlar[r];
        return (
          <div className="kalit-royxat" key={r} data-kalit-qator={r}>
            <span className="kalit-raqam">{uiText('kalit.raqam', { n: r + 1 })}</span>
            {r === 0 && soni >= 2 && <span className="belgi">{uiText('kalit.birinchi')}</span>}
            <KeyStatusBadge holat={holatlar[r]} />
            <button type="button" className="tugma" data-kalit-sina="" disabled={sinov?.tur === 'ish'} onClick={() => sina(r)}>
              {uiText('ai.sina')}
            </button>
            <ConfirmButton
              matn={uiText('umumiy.ochirish')}
              amal={() => ozgartir(invokeKalitOchirN('gemini', r), 'kalit.ochirildi')}
              data-kalit-ochir=""
            />
            <span className={sinov?.tur === 'xato' ? 'kalit-sinov xabar xato' : 'kalit-sinov'} role="status" data-kalit-sinov="">
              {sinov?.tur === 'ish' && uiText('ai.sinalmoqda')}
              {sinov?.tur === 'ok' && uiText('ai.ishladi', { javob: sinov.javob })}
              {sinov?.tur === 'xato' && sinov.matn}
            </span>
          </div>
        );
      })}
      {soni < maxGeminiKeys ? (
        <div className="kalit-qator">
          <KeyField
            qiymat={maydon}
            ozgar={setMaydon}
            joy={uiText(soni > 0 ? 'kalit.yanaJoy' : 'kalit.joy')}
            ochiq={ochiq}
            tinch={tinch}
          />
          <button type="button" className="tugma" data-kalit-saqla="" disabled={!ochiq || saqlanmoqda || maydon.trim() === ''} onMouseDown={tinch.onMouseDown} onClick={() => qosh()}>
            {uiText(soni > 0 ? 'kalit.qosh' : 'umumiy.saqlash')}
          </button>
        </div>
      ) : (
        <p className="izoh" data-kalit-tola="">
          {uiText('kalit.tola', { max: maxGeminiKeys })}
        </p>
      )}
      <MessageLine xabar={xabar} />
    </div>
  );
}
