// An action row of the media panel's tabs: an icon, a bold name and an optional note under it.
import type { LucideIcon } from 'lucide-react';
import type { ButtonHTMLAttributes, ReactElement } from 'react';

type Props = { ikonka: LucideIcon; matn: string; izoh?: string; asosiy?: boolean } & Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type' | 'className' | 'children'>;

export function MediaAction({ ikonka: Ikonka, matn, izoh, asosiy = false, ...tugma }: Props): ReactElement {
  return (
    <button type="button" className={asosiy ? 'mp-amal asosiy' : 'mp-amal'} {...tugma}>
      <span className="mp-amal-ikonka">
        <Ikonka />
      </span>
      <span className="mp-amal-matn">
        <strong>{matn}</strong>
        {izoh !== undefined && <small>{izoh}</small>}
      </span>
    </button>
  );
}
