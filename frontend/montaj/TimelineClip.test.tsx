// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { ovoz } from '../project/namuna';
import { $$, mount, unmountAll } from '../ui/sinovYordami';
import { TimelineClip } from './TimelineClip';

afterEach(unmountAll);

describe('a music clip on the timeline', () => {
  it('shows where it is lowered under speech, within its own span', () => {
    // Music from 2 s to 12 s at 10 px per second; speech 0..3 s, 5..7 s and 20..21 s.
    const klip = ovoz('m', 2000, 10_000, { yolakId: 'y-musiqa' });
    const speech: [number, number][] = [[0, 3000], [5000, 7000], [20_000, 21_000]];
    mount(<TimelineClip klip={klip} zoom={10} qulf={false} tanlangan={false} nom="m" rasm={null} pasayish={speech} />);
    expect($$('[data-pasayish]').map((el) => [el.style.left, el.style.width])).toEqual([
      ['0px', '10px'],
      ['30px', '20px'],
    ]);
  });
});
