// @vitest-environment happy-dom
// An editor left and opened again in the same page: the one that opens waits for the one that left
// to let go, so it never shows its own page's hold as another holder's.
import { act, type ReactElement } from 'react';
import { afterEach, expect, it } from 'vitest';
import type { TutishJavobi } from '../../kopruk/buyruqlar/tutish';
import { mount, unmountAll } from '../../ui/sinovYordami';
import type { HoldBridge, TutishHolati } from './tutuvchi';
import { useMontajTutishi } from './useMontajTutishi';

afterEach(unmountAll);

const kalit = '7-42';

/** One project's hold in the host: given when free, let go by its holder. */
function hostOfOneProject(): { bridge: HoldBridge; holder: () => string | null } {
  let holder: string | null = null;
  const refused: TutishJavobi = { tutdi: false, kalit, egasi: 'oyna', tur: 'muharrir' };
  return {
    holder: () => holder,
    bridge: {
      tut: async (id) => {
        if (holder === null) holder = id;
        return holder === id ? { tutdi: true, kalit } : refused;
      },
      ber: async () => refused,
      qoy: async (id) => {
        if (holder === id) holder = null;
        return null;
      },
      tingla: async () => () => {},
    },
  };
}

const settle = () => act(async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
});

it("an editor opened while the page's previous editor of the project still writes holds it once that one let go, never shown as another's", async () => {
  const host = hostOfOneProject();
  let lastWrite: (() => void) | null = null;
  const states: TutishHolati['holat'][] = [];
  function Editor({ id }: { id: string }): ReactElement {
    const hold = useMontajTutishi({
      papka: '/p',
      yoqiq: true,
      koprik: host.bridge,
      maydonniYoz: async () => {},
      yoz: () => new Promise<boolean>((r) => (lastWrite = () => r(true))),
      oqi: async () => {},
    });
    if (id === 'b') states.push(hold.holat.holat);
    return <span data-holat={hold.holat.holat} />;
  }

  const a = mount(<Editor id="a" />);
  await settle();
  expect(host.holder()).not.toBeNull();
  const first = host.holder();

  // Leaving: its last write is still under way when the next editor of the project opens.
  act(() => a.unmount());
  mount(<Editor id="b" />);
  await settle();
  expect(host.holder()).toBe(first);
  expect(states).not.toContain('korish');

  act(() => lastWrite?.());
  await settle();
  expect(host.holder()).not.toBe(first);
  expect(host.holder()).not.toBeNull();
  expect(states.at(-1)).toBe('tutadi');
  expect(states).not.toContain('korish');
});
