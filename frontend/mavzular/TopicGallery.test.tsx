// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { $$, click, mount, must, unmountAll } from '../ui/sinovYordami';
import type { OwnTopic } from './mavzular';
import { TopicGallery } from './TopicGallery';

afterEach(unmountAll);

const own: OwnTopic = { id: 'oz-1', sarlavha: 'Kanalning o\'z mavzusi', ilgak: 'ilgak', toifa: 'tarix', shablonlar: ['tarixiy'], kanalId: null, yaratildi: '' };

function ids(): string[] {
  return $$('[data-mavzu-id]').map((e) => e.dataset.mavzuId!);
}

describe('TopicGallery', () => {
  it('shows own topics first, hides used topics until asked, and counts per category', () => {
    const ozOchir = vi.fn();
    mount(<TopicGallery ozlar={[own]} ishlatilgan={new Map([['tar-01', '/ish/temur']])} shablon="tarixiy" urug="u" ozOchir={ozOchir} tanla={() => {}} />);
    expect(ids()[0]).toBe('oz-1');
    expect(ids()).not.toContain('tar-01');
    // The genre switch is on: every catalogue card lists the genre.
    expect(ids().filter((i) => !i.startsWith('oz-')).every((i) => i.startsWith('tar-') || ['biz-01', 'biz-13', 'siv-06', 'siv-07', 'sir-22'].includes(i))).toBe(true);
    expect(must('[data-toifa="tarix"]').textContent).toBe('Tarix 17');

    click('[data-yashir]');
    const used = must('[data-mavzu-id="tar-01"]');
    expect(used.textContent).toContain('Ishlatilgan: temur');
    // Each card's cover shows its category: name, colours and sample figure.
    const muqova = must('[data-mavzu-id="tar-01"] [data-toifa-muqova="tarix"]');
    expect(muqova.querySelector('.mg-toifa-belgi')!.textContent).toBe('Tarix');
    expect(muqova.getAttribute('style')).toContain('#c98b4f');
    expect(muqova.querySelector('img.mg-muqova-rasm')).not.toBeNull();

    click('[data-toifa="agar"]');
    expect(ids()).toEqual(['tar-18', 'tar-19', 'tar-20'].sort((a, b) => ids().indexOf(a) - ids().indexOf(b)));

    click('[role="tab"]');
    click(must('[data-mavzu-id="oz-1"] .mavzu-ochir'));
    expect(ozOchir).toHaveBeenCalledWith('oz-1');
  });

  it('picks a random unused topic of the tab', () => {
    mount(<TopicGallery ozlar={[]} ishlatilgan={new Map()} shablon={null} urug="u" ozOchir={() => {}} tanla={() => {}} />);
    click('[data-toifa="fakt"]');
    click(must('.mavzu-boshqaruv .tugma'));
    expect($$('.mavzu-karta.tanlangan').map((e) => e.className)).toEqual([expect.stringContaining('toifa-fakt')]);
  });
});
