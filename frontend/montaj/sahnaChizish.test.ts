import { describe, expect, test } from 'vitest';
import { clipOf, doc, rasm } from '../project/namuna';
import type { DrawIo } from '../rasmlar/rasmNavbati';
import { drawOneScenePicture } from './sahnaChizish';
import { layPlacement, type Placement } from './tutish/kutayotganJoylar';

const queue = ['#TIZMOR 1', '', '[S001]', 'SCENE: a red barn', '', '[S002]', ''].join('\n');
const loyiha = doc({
  nisbat: '9:16',
  kliplar: [rasm('k1', 0, 2000, { manba: { tur: 'sahna', sahnaId: 'S001' } }), rasm('k2', 2000, 2000, { manba: { tur: 'sahna', sahnaId: 'S002' } })],
});

function io(): DrawIo & { sorovlar: unknown[] } {
  const sorovlar: unknown[] = [];
  return {
    sorovlar,
    rasmYarat: async (papka, sahna, sorov, kutishda) => {
      sorovlar.push({ papka, sahna, sorov });
      kutishda(5);
      return `${papka}/rasm/${sahna}-2.png`;
    },
    aiYoz: async () => {
      throw new Error('no check is asked');
    },
    rasmYukla: async () => {
      throw new Error('no check is asked');
    },
  };
}

describe('drawing one scene picture from the inspector', () => {
  test('draws the scene from its prompt once, without the check, and the edit shows the new file', async () => {
    const x = io();
    const kutildi: number[] = [];
    const r = await drawOneScenePicture('S001', { papka: '/p', loyiha, promptlar: async () => queue, io: x, kutish: (s) => kutildi.push(s) });
    expect(x.sorovlar).toEqual([{ papka: '/p', sahna: 'S001', sorov: expect.objectContaining({ nisbat: '9:16', matn: expect.stringContaining('a red barn') }) }]);
    expect(kutildi).toEqual([5]);
    expect(r).toEqual({ joy: { tur: 'sahna', sahna: 'S001', nom: 'S001-2.png' } });
    let yangi = loyiha;
    const said = layPlacement((r as { joy: Placement }).joy, (f) => ((yangi = f(yangi)), true));
    expect(said).toEqual({ matn: 'S001 sahnasi chizildi: S001-2.png.', ogoh: false });
    expect(clipOf(yangi, 'k1').manba).toEqual({ tur: 'sahna', sahnaId: 'S001', variant: 'S001-2.png' });
    expect(clipOf(yangi, 'k2')).toBe(clipOf(loyiha, 'k2'));
  });

  test.each([
    ['a scene the queue has no prompt for', 'S002', queue],
    ['a project without promptlar.txt', 'S001', null],
  ])('%s draws nothing and says where prompts are made', async (_, sahna, matn) => {
    const x = io();
    const r = await drawOneScenePicture(sahna, { papka: '/p', loyiha, promptlar: async () => matn, io: x, kutish: () => {} });
    expect(x.sorovlar).toEqual([]);
    expect(r).toEqual({ xabar: `${sahna} sahnasining prompti yo'q: Ssenariy oynasining 4-qadamida promptlarni yarating (promptlar.txt).` });
  });
});
