// A button that turns into its opposite once pressed (a start into its stop, a stop into its start
// or close). Both stand in one place, so the second click of a double click would land on the
// turned button and undo the first. The system counts a click's repeats (the event's `detail`) by
// its own double-click time and distance: a repeat is never taken. Keys give 0 and pass.
import type { ButtonHTMLAttributes, MouseEvent, ReactElement } from 'react';

/** Whether a click is the second (or later) click of a double click. */
export function isRepeatClick(e: Pick<MouseEvent, 'detail'>): boolean {
  return e.detail > 1;
}

export type TurnButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type'>;

export function TurnButton({ onClick, ...rest }: TurnButtonProps): ReactElement {
  return (
    <button
      type="button"
      {...rest}
      onClick={(e) => {
        if (!isRepeatClick(e)) onClick?.(e);
      }}
    />
  );
}
