// @vitest-environment happy-dom
// The quiz wizard's "add a key" line and its AI ideas button follow the keys as stored when it opens.
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import type { KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { $, mount, must, settle, unmountAll } from '../../ui/sinovYordami';
import { QuizWizard } from './QuizWizard';

vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const keys = (gemini: boolean): KeyPresence => ({ gemini, elevenlabs: false, chatgpt: false, claude: false, boshqa: false });

/** Commands answer at once, except the key read, which answers when the test says. */
function lateKeyRead(): { answer: (k: KeyPresence) => Promise<void> } {
  const waiting: ((k: KeyPresence) => void)[] = [];
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string) => {
    if (buyruq === 'kalit_holati') return new Promise<KeyPresence>((r) => waiting.push(r));
    if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [] };
    return null;
  }) as typeof kopruk.invokeCommand);
  return {
    answer: async (k) => {
      await act(async () => waiting.splice(0).forEach((r) => r(k)));
      await settle();
    },
  };
}

/** The wizard on its first step, or on the topic step (with the AI ideas button) once its type is given. */
const wizard = (tur?: 'bilim') => mount(<QuizWizard tur={tur} yarat={async () => '/p'} ochildi={() => undefined} yop={() => undefined} />);
const ideasButton = () => must('[data-goya-top]') as HTMLButtonElement;

describe('the quiz wizard and the stored keys', () => {
  it.each([
    ['a key stored', true],
    ['no key stored', false],
  ])('says "add a key" only once its key read answers: %s', async (_nom, stored) => {
    const read = lateKeyRead();
    wizard();
    await settle();
    expect($('[data-ai-yoq]')).toBeNull();
    await read.answer(keys(stored));
    expect($('[data-ai-yoq]') === null).toBe(stored);
  });

  it.each([
    ['a key stored', true],
    ['no key stored', false],
  ])('enables the AI ideas button by the keys its read answers: %s', async (_nom, stored) => {
    const read = lateKeyRead();
    wizard('bilim');
    await settle();
    expect(ideasButton().disabled).toBe(true);
    await read.answer(keys(stored));
    expect(ideasButton().disabled).toBe(!stored);
  });

  it('a key saved after an earlier wizard closed counts when it opens again', async () => {
    const read = lateKeyRead();
    const first = wizard();
    await read.answer(keys(false));
    expect($('[data-ai-yoq]')).not.toBeNull();
    act(() => first.unmount());
    wizard();
    await read.answer(keys(true));
    expect($('[data-ai-yoq]')).toBeNull();
  });
});
