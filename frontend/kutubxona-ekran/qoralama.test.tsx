// @vitest-environment happy-dom
import { useState, type ReactElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { writeOnLeaving } from '../ui/yopilishdaSaqlash';
import { useLibraryFormDraft } from './qoralama';

const key = 'lumivar.forma.kutubxona/kanallar';

function Form({ typed }: { typed: string }): ReactElement {
  useLibraryFormDraft('kanallar', { id: 'k1' }, { id: 'k1', nom: typed } as { id: string }, true);
  return <p>{typed}</p>;
}

function Screen({ close }: { close: (f: () => void) => void }): ReactElement {
  const [open, setOpen] = useState(true);
  close(() => setOpen(false));
  return open ? <Form typed="Kanal D" /> : <p>saqlandi</p>;
}

afterEach(() => localStorage.clear());

describe("a library form's entry as its page goes", () => {
  it('is kept while the form is on screen', () => {
    const root = createRoot(document.createElement('div'));
    flushSync(() => root.render(<Form typed="Kanal D" />));
    writeOnLeaving();
    expect(JSON.parse(localStorage.getItem(key)!)).toEqual({ base: { id: 'k1' }, mine: { id: 'k1', nom: 'Kanal D' } });
    flushSync(() => root.unmount());
  });

  it('is not kept once its save has closed the form, though the passive effects have not run yet', async () => {
    let close = () => {};
    const div = document.createElement('div');
    const root = createRoot(div);
    flushSync(() => root.render(<Screen close={(f) => (close = f)} />));
    // The save's answer closes the form; the page goes in the task that sees the form gone.
    close();
    await new Promise<void>((done) => {
      const seen = new MutationObserver(() => {
        if (div.textContent !== 'saqlandi') return;
        seen.disconnect();
        writeOnLeaving();
        done();
      });
      seen.observe(div, { childList: true, subtree: true, characterData: true });
    });
    expect(localStorage.getItem(key)).toBeNull();
    flushSync(() => root.unmount());
  });
});
