// The graphics-card card: whether the window asks for the high-performance card from the next start.
import { useEffect, useState, type ReactElement } from 'react';
import { errorText, invokeKartaOqi, invokeKartaYoz } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

export function GpuSettingSection(): ReactElement {
  const [kuchli, setKuchli] = useState<boolean | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const tirik = useTirik();

  useEffect(() => {
    invokeKartaOqi().then(
      (v) => {
        if (tirik.current) setKuchli(v);
      },
      (e: unknown) => {
        if (tirik.current) setXato(errorText(e));
      },
    );
  }, [tirik]);

  // The box shows the new state only once it is stored.
  const almashtir = (yangi: boolean) => {
    invokeKartaYoz(yangi).then(
      () => {
        if (!tirik.current) return;
        setKuchli(yangi);
        setXato(null);
      },
      (e: unknown) => {
        if (tirik.current) setXato(errorText(e));
      },
    );
  };

  return (
    <section className="karta" data-video-karta="">
      <h2>{uiText('karta.sarlavha')}</h2>
      <label className="amallar">
        <input
          type="checkbox"
          checked={kuchli === true}
          disabled={kuchli === null}
          data-karta-kuchli=""
          onChange={(e) => almashtir(e.target.checked)}
        />
        <span>{uiText('karta.kuchli')}</span>
      </label>
      <p className="izoh">{uiText('karta.izoh')}</p>
      {xato !== null && (
        <p className="xabar xato" role="status">
          {xato}
        </p>
      )}
    </section>
  );
}
