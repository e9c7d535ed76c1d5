// The channel's logo: picked anywhere on disk, copied by the back end into the program's own folder.
import { useEffect, useState, type ReactElement } from 'react';
import { errorText, invokeFayllarTanla, invokeLogoSaqla, invokeMediaRuxsat, toMediaUrl } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

const logoFile = /\.(png|jpe?g|webp)$/i;

export function ChannelLogoField({ kanalId, yol, ozgar, ochiq }: { kanalId: string; yol: string; ozgar: (yol: string) => void; ochiq: boolean }): ReactElement {
  const [xato, setXato] = useState<string | null>(null);
  const [korinish, setKorinish] = useState<'yoq' | 'topilmadi' | string>('yoq');
  const tirik = useTirik();

  useEffect(() => {
    if (yol === '') {
      setKorinish('yoq');
      return;
    }
    invokeMediaRuxsat([yol]).then(
      (qolgan) => {
        if (!tirik.current) return;
        const url = toMediaUrl(yol);
        setKorinish(qolgan.includes(yol) || url === null ? 'topilmadi' : url);
      },
      () => {
        if (tirik.current) setKorinish('topilmadi');
      },
    );
  }, [yol, tirik]);

  const tanla = async () => {
    setXato(null);
    try {
      const yollar = await invokeFayllarTanla(uiText('kanal.logoSarlavha'));
      const manba = yollar.find((y) => logoFile.test(y));
      if (manba === undefined) return;
      const nusxa = await invokeLogoSaqla(kanalId, manba);
      if (tirik.current) ozgar(nusxa);
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
    }
  };

  return (
    <div className="maydon" data-kanal-logo="">
      <span>{uiText('kanal.logo')}</span>
      <div className="kanal-logo">
        {korinish === 'yoq' && <span className="izoh">{uiText('kanal.logoTanlanmagan')}</span>}
        {korinish === 'topilmadi' && <span className="ogoh-matn">{uiText('kanal.logoYoq')}</span>}
        {korinish !== 'yoq' && korinish !== 'topilmadi' && <img className="kanal-logo-rasm" src={korinish} alt="" data-logo-rasm="" />}
        <button type="button" className="tugma" disabled={!ochiq} onClick={() => void tanla()} data-logo-tanla="">
          {uiText(yol === '' ? 'kanal.logoTanla' : 'kanal.logoAlmashtir')}
        </button>
      </div>
      {xato !== null && <small className="xabar xato">{xato}</small>}
    </div>
  );
}
