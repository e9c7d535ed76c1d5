// The update panel of the About card: a manual check, the update found and its install with the
// download's progress. A successful install needs nothing more here: the program closes and the new
// version starts by itself.
import { useState, type ReactElement } from 'react';
import { errorText, invokeYangilanishOrnat, invokeYangilanishTekshir, type UpdateFound } from '../../kopruk/buyruqlar';
import { uiText } from '../../matnlar';
import { useTirik } from '../../ui/useTirik';

export type UpdateState =
  | { tur: 'bosh' }
  | { tur: 'tekshirilmoqda' }
  | { tur: 'bor'; v: UpdateFound }
  | { tur: 'songgi' }
  | { tur: 'xato'; matn: string }
  | { tur: 'ornatilmoqda'; v: UpdateFound; yuklandi: number; jami: number | null };

/** Bytes as MiB with exactly one decimal (1,572,864 gives "1.5"). */
export function formatMiB(bayt: number): string {
  return (bayt / 1024 / 1024).toFixed(1);
}

export function UpdatePanel(): ReactElement {
  const [holat, setHolat] = useState<UpdateState>({ tur: 'bosh' });
  const tirik = useTirik();

  const qoy = (yangi: UpdateState) => {
    if (tirik.current) setHolat(yangi);
  };

  const tekshir = () => {
    setHolat({ tur: 'tekshirilmoqda' });
    invokeYangilanishTekshir().then(
      (topildi) => qoy(topildi ? { tur: 'bor', v: topildi } : { tur: 'songgi' }),
      (e: unknown) => qoy({ tur: 'xato', matn: uiText('yangilanish.tekshirXato', { xato: errorText(e) }) }),
    );
  };

  const ornat = (v: UpdateFound) => {
    setHolat({ tur: 'ornatilmoqda', v, yuklandi: 0, jami: null });
    invokeYangilanishOrnat(({ yuklandi, jami }) => {
      if (!tirik.current) return;
      // A late message must not bring back a finished install.
      setHolat((h) => (h.tur === 'ornatilmoqda' ? { ...h, yuklandi, jami } : h));
    }).catch((e: unknown) => qoy({ tur: 'xato', matn: uiText('yangilanish.ornatXato', { xato: errorText(e) }) }));
  };

  const band = holat.tur === 'tekshirilmoqda' || holat.tur === 'ornatilmoqda';
  return (
    <div className="yangilanish" data-yangilanish="">
      <div className="aq-tugmalar">
        <button type="button" className="tugma" data-yangilanish-tekshir="" disabled={band} onClick={tekshir}>
          {uiText(holat.tur === 'tekshirilmoqda' ? 'yangilanish.tekshirilmoqda' : 'yangilanish.tekshir')}
        </button>
      </div>
      {holat.tur === 'songgi' && <p className="xabar">{uiText('yangilanish.songgi')}</p>}
      {holat.tur === 'xato' && <p className="xabar xato">{holat.matn}</p>}
      {(holat.tur === 'bor' || holat.tur === 'ornatilmoqda') && (
        <div className="xabar" data-yangilanish-bor="">
          <strong>{uiText('yangilanish.yangi', { versiya: holat.v.versiya, joriy: holat.v.joriy })}</strong>
          {holat.v.sana && (
            <>
              {' · '}
              <small className="izoh">{holat.v.sana}</small>
            </>
          )}
          {holat.v.izoh && <pre className="yangilanish-izoh">{holat.v.izoh}</pre>}
          {holat.tur === 'bor' ? (
            <>
              <p className="izoh">{uiText('yangilanish.ogoh')}</p>
              <button type="button" className="tugma asosiy-tugma" data-yangilanish-ornat="" onClick={() => ornat(holat.v)}>
                {uiText('yangilanish.ornat')}
              </button>
            </>
          ) : (
            <p className="izoh" role="status">
              {holat.jami
                ? uiText('yangilanish.yuklanmoqda', { yuklandi: formatMiB(holat.yuklandi), jami: formatMiB(holat.jami) })
                : uiText('yangilanish.boshlanmoqda')}
            </p>
          )}
        </div>
      )}
    </div>
  );
}
