// The side panel's button for writing to the administrator; offered only when the news names an
// `admin` link, which the back end opens from its own copy of the news.
import { Send } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { errorText, invokeSaytOch } from '../../kopruk/buyruqlar';
import { uiText } from '../../matnlar';
import { useSocialLinks } from '../yangilik';
import { useTirik } from '../../ui/useTirik';

export function AdminContactButton(): ReactElement | null {
  const havolalar = useSocialLinks();
  const [xato, setXato] = useState<string | null>(null);
  const tirik = useTirik();

  if (havolalar.admin === undefined) return null;
  const matn = uiText('admin.yozish');
  const yoz = () => {
    setXato(null);
    invokeSaytOch('admin').then(
      () => {
        if (tirik.current) setXato(null);
      },
      (e: unknown) => {
        if (tirik.current) setXato(errorText(e));
      },
    );
  };
  return (
    <>
      <button type="button" className="nav nav-admin" title={matn} data-admin-yozish="" onClick={yoz}>
        <Send aria-hidden="true" />
        <span className="nav-yorliq">{matn}</span>
      </button>
      {xato !== null && <small className="xabar xato">{xato}</small>}
    </>
  );
}
