// A danger button that asks to be clicked twice: the first click arms it for 4 s and shows the
// question, a second click within that time runs the action. The second click of a double click is
// no confirmation: it is taken by the rule of a button that turns into its opposite.
import { useEffect, useState, type ButtonHTMLAttributes, type MouseEvent, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { isRepeatClick } from './TurnButton';

export const confirmWindowMs = 4000;

export interface ConfirmButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onClick' | 'className' | 'children'> {
  matn: string;
  savol?: string;
  amal: () => void;
}

export function ConfirmButton({ matn, savol, amal, ...rest }: ConfirmButtonProps): ReactElement {
  const [tayyor, setTayyor] = useState(false);

  useEffect(() => {
    if (!tayyor) return;
    const taymer = setTimeout(() => setTayyor(false), confirmWindowMs);
    return () => clearTimeout(taymer);
  }, [tayyor]);

  const bos = (e: MouseEvent) => {
    if (isRepeatClick(e)) return;
    if (!tayyor) {
      setTayyor(true);
      return;
    }
    setTayyor(false);
    amal();
  };

  return (
    <button type="button" {...rest} className={tayyor ? 'tugma tasdiq' : 'tugma xavfli'} onClick={bos}>
      {tayyor ? (savol ?? uiText('umumiy.tasdiq')) : matn}
    </button>
  );
}
