// What a format studio shows when its document cannot be opened: the reason and the way back.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';

export function StudioNotOpened({ xabar, orqaga }: { xabar: string | null; orqaga: () => void }): ReactElement {
  return (
    <div className="qz-studio" data-studio-ochilmadi="">
      <section className="qz-panel">
        {xabar === null ? (
          <p className="izoh" role="status">{uiText('aqlli.yuklanmoqda')}</p>
        ) : (
          <p className="xabar xato" role="alert">{xabar}</p>
        )}
        <div className="qz-amallar">
          <button type="button" className="tugma" onClick={orqaga} data-studio-orqaga="">
            {uiText('loyiha.orqaga')}
          </button>
        </div>
      </section>
    </div>
  );
}
