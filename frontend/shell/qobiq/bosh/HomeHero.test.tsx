// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { $, $$, click, mount, must, typeInto, unmountAll } from '../../../ui/sinovYordami';
import { caretOffset } from './HeroInput';
import { HomeHero, type PushedTopic } from './HomeHero';

afterEach(unmountAll);

const field = () => must('.hero-kiritish input') as HTMLInputElement;

function submit(): void {
  act(() => {
    must('.hero-forma').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
  });
}

describe('the hero form', () => {
  it('shows its texts and starts with "16:9" chosen', () => {
    mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={vi.fn()} />);
    expect(must('.hero-sarlavha').textContent).toBe("G'oyadan tayyor videogacha.");
    expect(must('.hero-urgu').textContent).toBe('videogacha.');
    expect(field().placeholder).toBe('Video mavzusini kiriting…');
    expect(field().getAttribute('aria-label')).toBe('Video mavzusini kiriting…');
    expect(must('.hero-matnlar small').textContent).toBe('Masalan: Dunyoning eng sirli 5 ta joyi haqida');
    expect(must('.format-tanlov').getAttribute('aria-label')).toBe('Video formati');
    expect($$('[data-format]').map((b) => [b.textContent, b.title, b.getAttribute('aria-checked')])).toEqual([
      ['YouTube Long', 'Oddiy video, 16:9', 'true'],
      ['Shorts', 'Vertikal video, 9:16', 'false'],
    ]);
    expect(must('.hero-tugma').textContent).toBe('Yaratish');
  });

  it('submits the trimmed topic with the chosen ratio, and an empty topic with "16:9"', () => {
    const boshla = vi.fn();
    mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={boshla} />);
    submit();
    expect(boshla).toHaveBeenLastCalledWith('', '16:9');

    typeInto(field(), '  Qadimgi Misr sirlari  ');
    click('[data-format="9:16"]');
    expect(must('[data-format="9:16"]').className).toBe('faol');
    submit();
    expect(boshla).toHaveBeenLastCalledWith('Qadimgi Misr sirlari', '9:16');
  });

  it('keeps at most 500 characters, an emoji counting as one and never cut in half', () => {
    const boshla = vi.fn();
    mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={boshla} />);
    typeInto(field(), 'a'.repeat(500));
    typeInto(field(), 'a'.repeat(501));
    expect(field().value).toBe('a'.repeat(500));
    typeInto(field(), '');
    typeInto(field(), '🙂'.repeat(500));
    expect(field().value).toBe('🙂'.repeat(500));
    typeInto(field(), `${'🙂'.repeat(500)}🌍`);
    expect(field().value).toBe('🙂'.repeat(500));
    typeInto(field(), `${'a'.repeat(498)}🙂🌍x`);
    expect(field().value).toBe(`${'a'.repeat(498)}🙂🌍`);
    submit();
    expect(boshla).toHaveBeenLastCalledWith(`${'a'.repeat(498)}🙂🌍`, '16:9');
  });

  it('does nothing while closed', () => {
    const boshla = vi.fn();
    mount(<HomeHero yopiq tashqiMavzu={null} boshla={boshla} />);
    submit();
    expect(boshla).not.toHaveBeenCalled();
    expect([field(), ...$$('[data-format]'), must('.hero-tugma')].every((el) => (el as HTMLInputElement).disabled)).toBe(true);
  });

  it('takes every pushed topic, the same text twice included, and focuses the field', () => {
    const boshla = vi.fn();
    const korsat = (tashqiMavzu: PushedTopic) => <HomeHero yopiq={false} tashqiMavzu={tashqiMavzu} boshla={boshla} />;
    const root = mount(korsat({ matn: 'Okean tubi', n: 1 }));
    expect(field().value).toBe('Okean tubi');
    expect(document.activeElement).toBe(field());
    typeInto(field(), 'boshqa');
    act(() => root.render(korsat({ matn: 'Okean tubi', n: 2 })));
    expect(field().value).toBe('Okean tubi');
  });
});

/** Lets the frame the caret is drawn in pass. */
const frame = () => act(() => new Promise<void>((r) => requestAnimationFrame(() => r())));

describe('the drawn caret', () => {
  it('stands at the caret while the field has the focus, and hides for a range, a blur of the field or the window', async () => {
    // The page runs no style sheet here: each caret's blink is one animation record of its own.
    const blinks = new Map<Element, { currentTime: number | null }>();
    const blink = (el: Element) => blinks.get(el) ?? blinks.set(el, { currentTime: 0 }).get(el)!;
    const animations = vi.spyOn(Element.prototype, 'getAnimations').mockImplementation(function (this: Element) {
      return [blink(this) as Animation];
    });
    onTestFinished(() => animations.mockRestore());
    mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={vi.fn()} />);
    expect($('.hero-kursor')).toBeNull();
    typeInto(field(), 'Sirli joylar');
    act(() => field().focus());
    act(() => field().setSelectionRange(5, 5));
    act(() => {
      document.dispatchEvent(new Event('selectionchange'));
    });
    await frame();
    const birinchi = must('.hero-kursor');
    expect(must('.hero-olchov').textContent).toBe('Sirli');

    // In the blink's dark half, a move brings it back lit; a frame without a move leaves it be.
    blink(birinchi).currentTime = 700;
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await frame();
    expect(blink(birinchi).currentTime).toBe(700);
    act(() => field().setSelectionRange(2, 2));
    act(() => {
      document.dispatchEvent(new Event('selectionchange'));
    });
    await frame();
    expect(must('.hero-olchov').textContent).toBe('Si');
    expect(must('.hero-kursor')).toBe(birinchi);
    expect(blink(birinchi).currentTime).toBe(0);
    blink(birinchi).currentTime = 700;
    typeInto(field(), 'Sirli joylar!');
    await frame();
    expect(blink(birinchi).currentTime).toBe(0);

    act(() => field().setSelectionRange(0, 5));
    act(() => {
      document.dispatchEvent(new Event('selectionchange'));
    });
    await frame();
    expect($('.hero-kursor')).toBeNull();

    act(() => field().setSelectionRange(3, 3));
    act(() => {
      document.dispatchEvent(new Event('selectionchange'));
    });
    await frame();
    expect($('.hero-kursor')).not.toBeNull();
    act(() => {
      window.dispatchEvent(new Event('blur'));
    });
    expect($('.hero-kursor')).toBeNull();
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await frame();
    expect($('.hero-kursor')).not.toBeNull();
    act(() => field().blur());
    expect($('.hero-kursor')).toBeNull();
  });

  it('moves to where the text ends once a font it waited for has loaded', async () => {
    const shriftlar = new EventTarget();
    Object.defineProperty(document, 'fonts', { value: shriftlar, configurable: true });
    let harfEni = 5;
    const eni = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
      return (this.textContent ?? '').length * harfEni;
    });
    const ichki = vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(400);
    try {
      mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={vi.fn()} />);
      act(() => field().focus());
      typeInto(field(), 'Sirli');
      await frame();
      expect(must('.hero-kursor').style.transform).toBe('translate(25px, -50%)');
      harfEni = 8;
      act(() => {
        shriftlar.dispatchEvent(new Event('loadingdone'));
      });
      await frame();
      expect(must('.hero-kursor').style.transform).toBe('translate(40px, -50%)');
    } finally {
      eni.mockRestore();
      ichki.mockRestore();
      delete (document as { fonts?: unknown }).fonts;
    }
  });

  it('reads no layout while keys come, and measures once in the frame after them', async () => {
    mount(<HomeHero yopiq={false} tashqiMavzu={null} boshla={vi.fn()} />);
    act(() => field().focus());
    await frame();
    const reads: string[] = [];
    const spies = [
      ...(['offsetWidth', 'offsetHeight', 'clientWidth', 'scrollLeft', 'scrollWidth'] as const).map((nom) =>
        vi.spyOn(HTMLElement.prototype, nom, 'get').mockImplementation(() => {
          reads.push(nom);
          return 0;
        }),
      ),
      vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(() => {
        reads.push('getBoundingClientRect');
        return new DOMRect();
      }),
      vi.spyOn(window, 'getComputedStyle').mockImplementation(() => {
        reads.push('getComputedStyle');
        return { paddingLeft: '0px', paddingRight: '0px' } as CSSStyleDeclaration;
      }),
    ];
    try {
      let matn = '';
      for (const harf of 'Misr piramida') {
        matn += harf;
        act(() => {
          field().dispatchEvent(new KeyboardEvent('keydown', { key: harf, bubbles: true }));
        });
        typeInto(field(), matn);
        act(() => {
          field().setSelectionRange(matn.length, matn.length);
          document.dispatchEvent(new Event('selectionchange'));
          field().dispatchEvent(new KeyboardEvent('keyup', { key: harf, bubbles: true }));
        });
      }
      expect(reads).toEqual([]);
      await frame();
      expect(must('.hero-olchov').textContent).toBe('Misr piramida');
      expect(reads.filter((r) => r === 'offsetWidth')).toHaveLength(1);
    } finally {
      for (const s of spies) s.mockRestore();
    }
  });

  it.each([
    ['inside the field', 40, 0, 300, 40],
    ['less the scroll', 250, 60, 300, 190],
    ['never before the start', 10, 30, 300, 0],
    ['never past the end', 400, 0, 300, 297],
  ])('is placed %s', (_nom, eni, aylantirish, ichki, x) => {
    expect(caretOffset(eni, aylantirish, ichki)).toBe(x);
  });
});
