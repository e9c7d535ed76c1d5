// @vitest-environment happy-dom
// The narration dialog's typed script outlives a closing it did not ask for (the editor stopped
// holding its project): the dialog opened next for that project shows it again, until saved or given up.
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { uiText } from '../matnlar';
import { doc } from '../project/namuna';
import { $, click, mount, must, typeKey, unmountAll } from '../ui/sinovYordami';
import { NarratorDialog } from './NarratorDialog';

// The speech, studio and word-timing panels run their own commands: none of them is under test here.
vi.mock('./TtsPanel', () => ({ TtsPanel: () => null }));
vi.mock('./StudioVoicePanel', () => ({ StudioVoicePanel: () => null }));
vi.mock('./WordTimingPanel', () => ({ WordTimingPanel: () => null }));

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const loyiha = doc({ skript: 'Birinchi gap.' });

function open(papka: string, o: { qosh?: () => { loyiha: typeof loyiha }; qoldi?: () => void } = {}) {
  const yop = vi.fn();
  mount(<NarratorDialog loyiha={loyiha} papka={papka} qosh={o.qosh ?? (() => ({ loyiha }))} subtitr={() => null} yop={yop} skriptQoldi={o.qoldi} />);
  return yop;
}

const script = () => (must('[data-diktor-skript]') as HTMLTextAreaElement).value;

function typeScript(matn: string): void {
  const maydon = must('[data-diktor-skript]') as HTMLTextAreaElement;
  act(() => {
    maydon.focus();
    maydon.setSelectionRange(maydon.value.length, maydon.value.length);
  });
  for (const harf of matn) typeKey(harf, maydon);
}

describe('the narration dialog closed from outside', () => {
  it('keeps the typed script, says so, and shows it again in the next dialog of that project only', () => {
    const qoldi = vi.fn();
    open('/p/A', { qoldi });
    typeScript(' Ikkinchi gap 🎙');
    unmountAll();
    expect(qoldi).toHaveBeenCalledTimes(1);

    open('/p/B');
    expect(script()).toBe('Birinchi gap.');
    unmountAll();

    open('/p/A');
    expect(script()).toBe('Birinchi gap. Ikkinchi gap 🎙');
    expect(must('[data-diktor-ogoh]').textContent).toBe(uiText('diktor.skriptQaytdi'));
    // Closed from outside again with the same text: still kept.
    unmountAll();
    open('/p/A');
    expect(script()).toBe('Birinchi gap. Ikkinchi gap 🎙');
  });

  it.each([
    ['«Saqlash»', '[data-diktor-qosh]'],
    ['«Bekor qilish»', '.ek-amallar button:not([data-diktor-qosh])'],
  ])('keeps nothing once closed by %s', (_, tugma) => {
    const qoldi = vi.fn();
    const yop = open('/p/C', { qoldi });
    typeScript(' Yangi.');
    click(must(tugma));
    expect(yop).toHaveBeenCalled();
    unmountAll();
    expect(qoldi).not.toHaveBeenCalled();
    open('/p/C');
    expect(script()).toBe('Birinchi gap.');
    expect($('[data-diktor-ogoh]')).toBeNull();
  });

  it('keeps nothing when the script was not changed', () => {
    const qoldi = vi.fn();
    open('/p/D', { qoldi });
    unmountAll();
    expect(qoldi).not.toHaveBeenCalled();
  });
});
