// The side panel's usage card: the program's own request and token counts per service, the
// OpenRouter key's spending and the ElevenLabs character allowance, kept fresh while the window lives.
import { RefreshCw } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type ReactElement } from 'react';
import { invokeApiSarf, isDesktopShell, onUsageChanged, type UsageCount, type UsageReport } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

export const usageMinGapMs = 15_000;
export const usagePollMs = 300_000;
export const usageEventDelayMs = 8_000;

/** 10 % or more as a whole number, below with one decimal. */
export function formatPercent(p: number): string {
  return p >= 10 ? `${Math.round(p)}%` : `${p.toFixed(1)}%`;
}

/** "$0", else two decimals from $0.1, three from $0.01, four below. */
export function formatDollars(d: number): string {
  if (d === 0) return '$0';
  if (d >= 0.1) return `$${d.toFixed(2)}`;
  if (d >= 0.01) return `$${d.toFixed(3)}`;
  return `$${d.toFixed(4)}`;
}

/** Millions as "M", thousands as "k": a whole quotient from 100 up, else one decimal without ".0". */
export function formatCompact(n: number): string {
  const qisqa = (q: number, birlik: string) => `${q >= 100 ? Math.round(q) : Number(q.toFixed(1))}${birlik}`;
  if (n >= 1_000_000) return qisqa(n / 1_000_000, 'M');
  if (n >= 1000) return qisqa(n / 1000, 'k');
  return String(Math.round(n));
}

const clampPercent = (p: number) => Math.min(100, Math.max(0, p));

const rowServices = ['gemini', 'chatgpt', 'claude', 'boshqa'] as const;

function countText(hisob: UsageCount): string {
  return hisob.token > 0
    ? uiText('api.sorovToken', { sorov: hisob.sorov, token: formatCompact(hisob.token) })
    : uiText('api.sorov', { sorov: hisob.sorov });
}

function Gauge({ nom, katta, yorliq, foiz, izoh }: { nom: string; katta: string; yorliq: string; foiz: number | null; izoh: string }): ReactElement {
  return (
    <div className="api-olchov" data-api-olchov={nom}>
      <span className="api-nom">{nom}</span>
      <div className="api-qiymat">
        <strong>{katta}</strong>
        <span>{yorliq}</span>
      </div>
      {foiz !== null && (
        <div
          className={foiz >= 90 ? 'api-bar xavf' : foiz >= 75 ? 'api-bar ogoh' : 'api-bar'}
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(foiz)}
        >
          <i style={{ width: `${foiz}%` }} />
        </div>
      )}
      <small>{izoh}</small>
    </div>
  );
}

/** The usage figures of `api_sarf`; null when there is nothing worth showing. */
export function UsageCard({ hisobot, band, yangila }: { hisobot: UsageReport | null; band: boolean; yangila: () => void }): ReactElement | null {
  if (hisobot === null) return null;
  const or = hisobot.openrouter !== null && hisobot.openrouter.jami > 0 ? hisobot.openrouter : null;
  const el = hisobot.elevenlabs !== null && hisobot.elevenlabs.ishlatilgan > 0 ? hisobot.elevenlabs : null;
  const qatorlar = rowServices.filter((id) => Object.hasOwn(hisobot.xizmatlar, id) && !(id === 'boshqa' && or !== null));
  if (or === null && el === null && hisobot.openrouterXato === null && qatorlar.length === 0) return null;

  let orOlchov: ReactElement | null = null;
  if (or !== null) {
    const chegara = or.limit !== null && or.qoldiq !== null && or.limit > 0 ? { limit: or.limit, qoldiq: or.qoldiq } : null;
    const foiz = chegara && clampPercent(((chegara.limit - chegara.qoldiq) / chegara.limit) * 100);
    orOlchov = (
      <Gauge
        nom="OpenRouter"
        katta={foiz !== null ? formatPercent(foiz) : formatDollars(or.oy)}
        yorliq={chegara ? `${formatDollars(chegara.limit - chegara.qoldiq)} / ${formatDollars(chegara.limit)}` : uiText('api.shuOy')}
        foiz={foiz}
        izoh={
          or.qoldiq !== null
            ? uiText('api.orQoldiq', { qoldiq: formatDollars(or.qoldiq), bugun: formatDollars(or.bugun) })
            : uiText('api.orLimitsiz', { bugun: formatDollars(or.bugun), jami: formatDollars(or.jami) })
        }
      />
    );
  }

  let elOlchov: ReactElement | null = null;
  if (el !== null) {
    const foiz = el.limit > 0 ? clampPercent((el.ishlatilgan / el.limit) * 100) : null;
    elOlchov = (
      <Gauge
        nom="ElevenLabs"
        katta={foiz !== null ? formatPercent(foiz) : formatCompact(el.ishlatilgan)}
        yorliq={uiText('api.belgi', { ishlatilgan: formatCompact(el.ishlatilgan), limit: formatCompact(el.limit) })}
        foiz={foiz}
        izoh={uiText('api.elQoldiq', { qoldiq: formatCompact(Math.max(0, el.limit - el.ishlatilgan)) })}
      />
    );
  }

  const sarlavha = uiText('api.yangila');
  return (
    <div className="api-karta" data-api-sarf="">
      <div className="api-bosh">
        <span className="api-belgi">API</span>
        <span>{uiText('api.sarlavha')}</span>
        <button type="button" className="api-yangila" title={sarlavha} aria-label={sarlavha} disabled={band} data-api-yangila="" onClick={yangila}>
          <RefreshCw aria-hidden="true" />
        </button>
      </div>
      {orOlchov}
      {hisobot.openrouterXato !== null && (
        <small className="api-xato" title={hisobot.openrouterXato} data-api-or-xato="">
          {uiText('api.orXato')}
        </small>
      )}
      {elOlchov}
      {qatorlar.map((id) => {
        const x = hisobot.xizmatlar[id];
        return (
          <div className="api-qator" key={id} data-api-xizmat={id}>
            <span className="api-nom">{uiText(`kalit.${id}`)}</span>
            <small>
              {uiText('api.bugun', { hisob: countText(x.bugun) })}
              <br />
              {uiText('api.oyda', { hisob: countText(x.shuOy) })}
            </small>
          </div>
        );
      })}
    </div>
  );
}

/** The usage card with its refreshes; `yangila` changes force one (the settings section opened or left). */
export function UsageMeter({ yangila }: { yangila: boolean }): ReactElement | null {
  const [hisobot, setHisobot] = useState<UsageReport | null>(null);
  const [band, setBand] = useState(false);
  const oxirgi = useRef(Number.NEGATIVE_INFINITY);
  const ketayotgan = useRef(0);
  const tirik = useTirik();
  const oynada = isDesktopShell();

  const yangilash = useCallback(
    (majburiy: boolean) => {
      if (!oynada) return;
      const hozir = Date.now();
      if (!majburiy && hozir - oxirgi.current < usageMinGapMs) return;
      oxirgi.current = hozir;
      ketayotgan.current += 1;
      setBand(true);
      invokeApiSarf()
        .then(
          (h) => {
            if (tirik.current) setHisobot(h);
          },
          () => {},
        )
        .finally(() => {
          ketayotgan.current -= 1;
          if (tirik.current && ketayotgan.current === 0) setBand(false);
        });
    },
    [oynada, tirik],
  );

  useEffect(() => yangilash(true), [yangila, yangilash]);

  useEffect(() => {
    if (!oynada) return;
    const taymer = setInterval(() => yangilash(false), usagePollMs);
    const fokus = () => yangilash(false);
    window.addEventListener('focus', fokus);
    let kechiktirma: ReturnType<typeof setTimeout> | undefined;
    let bekor: (() => void) | null = null;
    let tugadi = false;
    void onUsageChanged(() => {
      clearTimeout(kechiktirma);
      kechiktirma = setTimeout(() => yangilash(true), usageEventDelayMs);
    }).then(
      (f) => {
        if (tugadi) f();
        else bekor = f;
      },
      // Without a connection there is no event; the interval and focus refreshes remain.
      () => {},
    );
    return () => {
      tugadi = true;
      clearInterval(taymer);
      clearTimeout(kechiktirma);
      window.removeEventListener('focus', fokus);
      bekor?.();
    };
  }, [oynada, yangilash]);

  if (!oynada) return null;
  return <UsageCard hisobot={hisobot} band={band} yangila={() => yangilash(true)} />;
}
