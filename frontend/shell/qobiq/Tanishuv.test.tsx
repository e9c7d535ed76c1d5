// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { $, click, mount, must, press, text, unmountAll } from '../../ui/sinovYordami';
import { FirstRunTour } from './Tanishuv';

afterEach(unmountAll);

function buttons(): string[] {
  return [...document.querySelectorAll('.ek-amallar button')].map((b) => b.textContent ?? '');
}

describe('the first-run tour', () => {
  it('walks its five pages forward and back, with the page dots telling where it is', () => {
    mount(<FirstRunTour yop={vi.fn()} boshla={vi.fn()} />);
    expect(must('[role="dialog"]').getAttribute('aria-label')).toBe('Tanishuv');
    expect(must('.oyna').classList.contains('tn-oyna')).toBe(true);
    expect(must('[data-tanishuv]').getAttribute('data-tanishuv')).toBe('salom');
    expect(text('.tn h3')).toBe('Lumivarga xush kelibsiz');
    expect(text('.tn p')).toBe('Bu yerda bitta mavzudan tayyor video qilasiz: skript, rasmlar, ovoz, montaj va eksport bir joyda.');
    expect(must('.tn-nuqtalar').getAttribute('aria-label')).toBe('1-qadam, jami 5');
    expect(buttons()).toEqual(["O'tkazib yuborish", 'Keyingi']);

    const sahifalar: string[] = [];
    for (let i = 0; i < 4; i += 1) {
      click('[data-tn-keyingi]');
      sahifalar.push(must('[data-tanishuv]').getAttribute('data-tanishuv')!);
    }
    expect(sahifalar).toEqual(['usta', 'xarita', 'rasmlar', 'montaj']);
    expect(text('.tn h3')).toBe('Montaj qiling va eksport qiling');
    expect(must('.tn-nuqtalar').getAttribute('aria-label')).toBe('5-qadam, jami 5');
    expect([...document.querySelectorAll('.tn-nuqtalar > *')].map((n) => n.className)).toEqual(['', '', '', '', 'faol']);
    expect(buttons()).toEqual(['Orqaga', 'Birinchi videoni yaratish']);

    click('[data-tn-orqaga]');
    expect(must('[data-tanishuv]').getAttribute('data-tanishuv')).toBe('rasmlar');
    expect(buttons()).toEqual(["O'tkazib yuborish", 'Orqaga', 'Keyingi']);
  });

  it('closes through the skip button, the close button and Escape, and starts from its last page', () => {
    const yop = vi.fn();
    const boshla = vi.fn();
    mount(<FirstRunTour yop={yop} boshla={boshla} />);
    click('[data-tn-otkaz]');
    click('[data-oyna-yop]');
    press('Escape');
    click('.m-yordam-fon');
    expect(yop).toHaveBeenCalledTimes(3);

    for (let i = 0; i < 4; i += 1) click('[data-tn-keyingi]');
    expect($('[data-tn-otkaz]')).toBeNull();
    click('[data-tn-boshla]');
    expect(boshla).toHaveBeenCalledTimes(1);
  });
});
