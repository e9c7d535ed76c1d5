// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import * as ovoz from '../../kopruk/buyruqlar/ovoz';
import { uiText } from '../../matnlar';
import { placeAudioOnTracks } from '../../ovoz/diktor';
import { buildWordTimingResult, wordTimingVersion, type WordTimingDoc, type WordTimingFile } from '../../ovoz/sozlarHujjati';
import { newProject } from '../../project/hujjat';
import type { ProjectDoc } from '../../project/turlar';
import { doc, matn } from '../../project/namuna';
import { $$, click, mount, must, unmountAll } from '../../ui/sinovYordami';
import { narrationSubtitleReport, subtitleReport } from './SubtitlePanel';
import { isAutoSubtitle, type AutoSubtitleResult } from './joylash';
import { SubtitlePanel } from './SubtitlePanel';

vi.mock('../../kopruk/buyruqlar/ovoz', async (asl) => ({ ...(await asl<typeof import('../../kopruk/buyruqlar/ovoz')>()), invokeSozlarOqi: vi.fn() }));
const mocked = vi.mocked(ovoz);

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const yollar = ['/l/ovoz/1-qism.wav', '/l/ovoz/2-qism.wav'];
// Two recordings as the word timing stores them: the heard words in file ms, one speech span each.
const tahlil: WordTimingFile[] = [
  { yol: yollar[0], hajm: 1, ozgargan: 1, til: 'uz', model: 'small-q5', dtw: false, uzunlik: 3000, oraliq: [[200, 2600]], sozlar: [{ soz: 'Tong', ms: 200 }, { soz: 'otdi', ms: 900 }, { soz: 'shahar', ms: 1600 }] },
  { yol: yollar[1], hajm: 1, ozgargan: 1, til: 'uz', model: 'small-q5', dtw: false, uzunlik: 2000, oraliq: [[100, 1700]], sozlar: [{ soz: 'Kun', ms: 100 }, { soz: 'botdi', ms: 800 }] },
];
const skript = 'Tong otdi shahar. Kun botdi.';
const hujjat: WordTimingDoc = { versiya: wordTimingVersion, til: 'uz', tahlil, natija: buildWordTimingResult(skript, 'uz', tahlil) };

/** The project as the narration step leaves it: both recordings on the voice track. */
function narrated(): ProjectDoc {
  const items = tahlil.map((t, i) => ({ yol: t.yol, nom: `${i + 1}-qism.wav`, joy: 'diktor' as const, uzunlik: t.uzunlik, olchandi: true, bor: false }));
  return placeAudioOnTracks({ ...newProject('Shahar'), skript }, items, { diktor: 'Ovoz', musiqa: 'Musiqa' }).loyiha;
}

describe('the subtitle tab', () => {
  it('lays and reports the lines on the project as it is when the word timing is read: an edit made meanwhile survives, a deleted voice clip is named', async () => {
    let hozir = narrated();
    let ochiq = () => {};
    mocked.invokeSozlarOqi.mockImplementation(() => new Promise((r) => (ochiq = () => r(JSON.parse(JSON.stringify(hujjat))))));
    const xabar = vi.fn();
    const amal = <R extends { loyiha: ProjectDoc }>(f: (l: ProjectDoc) => R): R => {
      const r = f(hozir);
      hozir = r.loyiha;
      return r;
    };
    mount(<SubtitlePanel papka="/l" loyiha={hozir} tahrir={(f) => void (hozir = f(hozir))} amal={amal} xabar={xabar} kanalSubtitr="oddiy" yoqiq />);
    click(must('[data-subtitr-yarat]'));
    // While the document is read the user renames the project and deletes the second recording's clip.
    const ikkinchi = hozir.kliplar.find((k) => k.manba?.tur === 'fayl' && k.manba.yol === yollar[1])!;
    hozir = { ...hozir, nom: 'Kechki shahar', kliplar: hozir.kliplar.filter((k) => k !== ikkinchi) };
    await act(async () => {
      ochiq();
      for (let i = 0; i < 10; i += 1) await Promise.resolve();
    });
    expect(hozir.nom).toBe('Kechki shahar');
    expect(hozir.kliplar.some((k) => k.id === ikkinchi.id)).toBe(false);
    expect(hozir.kliplar.filter(isAutoSubtitle).map((k) => k.matn).join(' ')).toBe('Tong otdi shahar.');
    expect(xabar).toHaveBeenCalledWith(`${uiText('subtitr.natija', { son: 1 })} ${uiText('subtitr.ovozsiz', { son: 2 })}`);
  });

  it.each([
    ['two automatic lines beside a hand-made caption', [matn('s1', 0, 900, { sozlama: { avtoSubtitr: 1 } }), matn('s2', 900, 900, { sozlama: { avtoSubtitr: 1 } }), matn('c', 0, 3000)], ['Subtitr tayyor: 2 ta qator.']],
    ['only a hand-made caption', [matn('c', 0, 3000)], []],
  ])('counts the automatic subtitle lines already placed: %s', (_nom, kliplar, kutilgan) => {
    mount(<SubtitlePanel papka="/l" loyiha={doc({ kliplar })} tahrir={() => undefined} amal={(f) => f(doc({ kliplar }))} xabar={() => undefined} kanalSubtitr="oddiy" yoqiq />);
    expect($$('[data-subtitr-tayyor]').map((e) => e.textContent)).toEqual(kutilgan);
    // The look choice beside the line length is labelled as the look it is.
    expect($$('.mp-maydon > span').map((e) => e.textContent)).toEqual(['Qator uzunligi', "Ko'rinish"]);
  });
});

describe("the narration panel's subtitle report", () => {
  const natija = (x: Partial<AutoSubtitleResult>): AutoSubtitleResult => ({ loyiha: newProject('N'), son: 12, tushmadi: 0, ovozsiz: 0, ustma: 0, kotarildi: 0, xato: null, ...x });
  const qoshildi = "12 ta subtitr qo'shildi.";
  it.each<[string, Partial<AutoSubtitleResult>, string, boolean]>([
    ['only the count', {}, qoshildi, false],
    ['captions raised above the lines', { kotarildi: 2 }, `${qoshildi} 2 ta sahna captioni subtitr bilan ustma-ust tushmasligi uchun tepaga ko'tarildi.`, false],
    ['words of a cut voice clip', { tushmadi: 3 }, `${qoshildi} 3 ta so'z taymlaynga tushmadi: ovoz klipi kesilgan.`, false],
    ['lines beside another text', { ustma: 4 }, `${qoshildi} 4 ta subtitr boshqa yozuv bilan bir vaqtda turibdi: ekranda ustma-ust chiqishi mumkin.`, false],
    [
      'all of them, with words of a deleted voice clip as a warning',
      { kotarildi: 1, tushmadi: 5, ovozsiz: 2, ustma: 1 },
      `${qoshildi} 1 ta sahna captioni subtitr bilan ustma-ust tushmasligi uchun tepaga ko'tarildi. 3 ta so'z taymlaynga tushmadi: ovoz klipi kesilgan. ${uiText('subtitr.ovozsiz', { son: 2 })} 1 ta subtitr boshqa yozuv bilan bir vaqtda turibdi: ekranda ustma-ust chiqishi mumkin.`,
      true,
    ],
  ])('%s', (_nom, x, matn, ogoh) => {
    expect(narrationSubtitleReport(natija(x))).toEqual({ matn, ogoh });
    // The same lines as the subtitle dialog's report.
    expect(matn).toBe(subtitleReport(natija(x)));
  });
});
