// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import * as olish from '../yangilik/olish';
import { AdminContactButton } from './AdminTugmasi';
import { $, click, mount, must, settle, text, unmountAll } from '../../ui/sinovYordami';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  invokeSaytOch: vi.fn(),
}));
vi.mock('../yangilik/olish', async (asl) => ({
  ...(await asl<typeof import('../yangilik/olish')>()),
  fetchNewsOnce: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
const fetchNewsOnce = vi.mocked(olish.fetchNewsOnce);

const withAdmin = { havolalar: { telegram: 'https://t.me/lumivar', admin: ' https://t.me/lumivar_admin ' } };

beforeEach(() => {
  fetchNewsOnce.mockResolvedValue(withAdmin);
  mocked.invokeSaytOch.mockResolvedValue(null);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

async function start(): Promise<void> {
  mount(
    <nav>
      <AdminContactButton />
    </nav>,
  );
  await settle();
}

describe('the admin contact button', () => {
  it.each<[string, unknown]>([
    ['no news', null],
    ['news without an admin link', { havolalar: { telegram: 'https://t.me/lumivar' } }],
    ['an admin link that is not https', { havolalar: { admin: 'http://t.me/lumivar_admin' } }],
  ])('is absent with %s', async (_nom, hujjat) => {
    fetchNewsOnce.mockResolvedValue(hujjat);
    await start();
    expect($('[data-admin-yozish]')).toBeNull();
    expect(must('nav').childElementCount).toBe(0);
  });

  it('appears once the news names an admin link and opens it by its id', async () => {
    await start();
    const tugma = must('[data-admin-yozish]');
    expect(tugma.className).toBe('nav nav-admin');
    expect(tugma.title).toBe('Adminga yozish');
    expect(text('[data-admin-yozish] .nav-yorliq')).toBe('Adminga yozish');
    expect(tugma.querySelector('svg')).not.toBeNull();
    click(tugma);
    await settle();
    expect(mocked.invokeSaytOch.mock.calls).toEqual([['admin']]);
    expect($('.xabar.xato')).toBeNull();
  });

  it('shows a failure under the button until the next click', async () => {
    mocked.invokeSaytOch.mockRejectedValueOnce("Noma'lum sayt");
    await start();
    click('[data-admin-yozish]');
    await settle();
    const xato = must('small.xabar.xato');
    expect(xato.textContent).toBe("Noma'lum sayt");
    expect(xato.previousElementSibling).toBe(must('[data-admin-yozish]'));

    click('[data-admin-yozish]');
    expect($('.xabar.xato')).toBeNull();
    await settle();
    expect($('.xabar.xato')).toBeNull();
    expect(mocked.invokeSaytOch).toHaveBeenCalledTimes(2);
  });
});
