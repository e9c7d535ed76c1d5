// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { click, mount, must, text, unmountAll } from '../../ui/sinovYordami';
import { newQuizDoc, serializeQuizDoc } from './hujjat';
import { QuizStudio } from './QuizStudio';

vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

let quiz: string | null;

beforeEach(() => {
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'aqlli_oqi') return a.nom === 'quiz.json' ? quiz : null;
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settle = () => act(async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
});

describe('the quiz studio that cannot open its document', () => {
  it.each([
    ['missing', () => null, "quiz hujjati (aqlli/quiz.json) yo'q"],
    ['unreadable', () => '{"versiya": 1, "savollar": [', "quiz hujjati (aqlli/quiz.json) yo'q"],
    ['newer', () => serializeQuizDoc(newQuizDoc({ tur: 'bilim' })).replace('"versiya": 1', '"versiya": 2'), 'yangiroq versiyasida'],
  ])('%s: says why and leads back to the projects', async (_n, text0, says) => {
    quiz = text0();
    const orqaga = vi.fn();
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={orqaga} />);
    await settle();
    expect(text('[data-studio-ochilmadi]')).toContain(says);
    click(must('[data-studio-orqaga]'));
    expect(orqaga).toHaveBeenCalledTimes(1);
  });
});
