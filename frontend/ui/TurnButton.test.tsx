// @vitest-environment happy-dom
import { useState } from 'react';
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { mount, must, unmountAll } from './sinovYordami';
import { TurnButton } from './TurnButton';

afterEach(unmountAll);

/** A start that turns into its stop in the same place, as the drawing queue's button does. */
function Run({ log }: { log: string[] }) {
  const [running, setRunning] = useState(false);
  return running ? (
    <TurnButton data-b="" onClick={() => (log.push('stop'), setRunning(false))}>
      stop
    </TurnButton>
  ) : (
    <TurnButton data-b="" onClick={() => (log.push('start'), setRunning(true))}>
      start
    </TurnButton>
  );
}

/** Clicks the button that stands there now, as the `detail`-th click of a run of clicks (0: a key). */
function clickAt(detail: number): void {
  act(() => {
    must('[data-b]').dispatchEvent(new MouseEvent('click', { bubbles: true, detail }));
  });
}

describe('a button that turns into its opposite', () => {
  it.each([
    ['a double click starts and leaves it running', [1, 2], ['start'], 'stop'],
    ['a triple click starts and leaves it running', [1, 2, 3], ['start'], 'stop'],
    ['two single clicks start and stop', [1, 1], ['start', 'stop'], 'start'],
    ['the keyboard starts and stops', [0, 0], ['start', 'stop'], 'start'],
    ['a single click after a double click stops', [1, 2, 1], ['start', 'stop'], 'start'],
  ])('%s', (_nom, clicks, ran, shown) => {
    const log: string[] = [];
    mount(<Run log={log} />);
    for (const d of clicks) clickAt(d);
    expect(log).toEqual(ran);
    expect(must('[data-b]').textContent).toBe(shown);
  });
});
