import { describe, expect, it } from 'vitest';
import { stageStatusText } from './holat';

describe('the progress line', () => {
  it.each([
    [{ qadam: 'reja', bob: 0 }, 0, 'Reja yozilmoqda'],
    [{ qadam: 'sahna', bob: 2 }, 0, "3-bo'lim sahnalarga bo'linmoqda"],
    [{ qadam: 'tuzat', bob: 0 }, 20, "1-bo'lim tuzatilmoqda — xizmat band, 20 s kutilmoqda"],
  ] as const)('%j waiting %i s reads %j', (stage, seconds, text) => {
    expect(stageStatusText(stage, seconds)).toBe(text);
  });
});
