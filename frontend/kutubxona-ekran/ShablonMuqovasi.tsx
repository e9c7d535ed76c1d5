// A template card's cover: the genre's colours with its sample figure, or its icon.
import type { ReactElement } from 'react';
import { templateLook } from '../kutubxona';

export function TemplateCover({ shablonId, kichik = false }: { shablonId: string; kichik?: boolean }): ReactElement {
  const look = templateLook(shablonId);
  const Icon = look.ikonka;
  return (
    <div className={kichik ? 'sh-muqova kichik' : 'sh-muqova'} style={{ background: look.fon }} data-shablon-muqova={shablonId}>
      {look.rasm !== null ? <img className="sh-muqova-rasm" src={look.rasm} alt="" /> : <Icon className="sh-muqova-ikonka" aria-hidden="true" />}
    </div>
  );
}
