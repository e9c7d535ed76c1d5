// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ModalDialog } from './ModalDialog';
import { $, click, mount, must, unmountAll } from './sinovYordami';

afterEach(unmountAll);

describe('the shared modal dialog', () => {
  it('is a labelled modal dialog with its title as heading, its own class and its content in the body', () => {
    mount(
      <ModalDialog sarlavha="Eksport" klass="ek-oyna">
        <p data-ichida="">ichi</p>
      </ModalDialog>,
    );
    const oyna = must('[role="dialog"]');
    expect(oyna.className).toBe('m-yordam oyna ek-oyna');
    expect(oyna.getAttribute('aria-modal')).toBe('true');
    expect(oyna.getAttribute('aria-label')).toBe('Eksport');
    expect(must('.oyna-bosh h2').textContent).toBe('Eksport');
    expect(must('.oyna-tana [data-ichida]').textContent).toBe('ichi');
    expect($('[data-oyna-yop]')).toBeNull();
  });

  it('closes from its button, which reads "Yopish" and is disabled while the owner forbids leaving', () => {
    const yop = vi.fn();
    mount(<ModalDialog sarlavha="Ish" yop={yop} yopiq />);
    const tugma = must('[data-oyna-yop]') as HTMLButtonElement;
    expect(tugma.getAttribute('aria-label')).toBe('Yopish');
    expect(tugma.disabled).toBe(true);
    unmountAll();

    mount(<ModalDialog sarlavha="Ish" yop={yop} />);
    click('[data-oyna-yop]');
    expect(yop).toHaveBeenCalledTimes(1);
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('with fonBos %s a click on the backdrop closes it %i times; a click inside never does', (fonBos, marta) => {
    const yop = vi.fn();
    mount(
      <ModalDialog sarlavha="Ish" yop={yop} fonBos={fonBos}>
        <p data-ichida="">ichi</p>
      </ModalDialog>,
    );
    click('[data-ichida]');
    click('.m-yordam');
    expect(yop).toHaveBeenCalledTimes(0);
    click('.m-yordam-fon');
    expect(yop).toHaveBeenCalledTimes(marta);
  });
});
