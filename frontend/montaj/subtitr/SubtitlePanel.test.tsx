// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { doc, matn } from '../../project/namuna';
import { $$, mount, unmountAll } from '../../ui/sinovYordami';
import { SubtitlePanel } from './SubtitlePanel';

afterEach(unmountAll);

describe('the subtitle tab', () => {
  it.each([
    ['two automatic lines beside a hand-made caption', [matn('s1', 0, 900, { sozlama: { avtoSubtitr: 1 } }), matn('s2', 900, 900, { sozlama: { avtoSubtitr: 1 } }), matn('c', 0, 3000)], ['Subtitr tayyor: 2 ta qator.']],
    ['only a hand-made caption', [matn('c', 0, 3000)], []],
  ])('counts the automatic subtitle lines already placed: %s', (_nom, kliplar, kutilgan) => {
    mount(<SubtitlePanel papka="/l" loyiha={doc({ kliplar })} tahrir={() => undefined} xabar={() => undefined} kanalSubtitr="oddiy" yoqiq />);
    expect($$('[data-subtitr-tayyor]').map((e) => e.textContent)).toEqual(kutilgan);
    // The look choice beside the line length is labelled as the look it is.
    expect($$('.mp-maydon > span').map((e) => e.textContent)).toEqual(['Qator uzunligi', "Ko'rinish"]);
  });
});
