// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { findTemplate, genreTemplates } from '../kutubxona';
import { newProject, parsePromptQueue } from '../project';
import { $, click, mount, settle, text, unmountAll } from '../ui/sinovYordami';
import { spokenSections } from './bolimlar';
import { emptyScriptWork, type ScenePlan, type ScriptWork } from './ish';
import { CharacterReferenceOffer } from './QahramonTaklifi';
import { promptQueueText } from './sahnaPromptlari';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokeSsenariyOqi: vi.fn(),
  invokeKanallarOqi: vi.fn(() => Promise.resolve(null)),
  invokeShablonlarOqi: vi.fn(() => Promise.resolve(null)),
  invokePersonajlarOqi: vi.fn(() => Promise.resolve(null)),
  invokePapkaHolati: vi.fn(),
  invokePromptlarYoz: vi.fn(() => Promise.resolve(true)),
}));

const mocked = vi.mocked(buyruqlar);
const papka = '/home/u/Loyihalar/Tush';
const loyiha = newProject('Tush');

function scene(over: Partial<ScenePlan>): ScenePlan {
  return { matn: 'We all dream every night.', tur: 'still', main: true, scene: 'a bed by a window', framing: 'wide', avoid: '', harakat: '', tovush: '', montaj: 'slow push-in', caption: '', sfx: '', ...over };
}

/** A script work of the psychology template whose scenes show its default hero. */
function storyWork(): ScriptWork {
  const w = emptyScriptWork({ til: 'en', shablon: 'psixologiya' });
  w.skript = '## Hook\n\nWhy do we dream?\n\n## Sleep\n\nThe brain works at night.';
  const bolimlar = spokenSections(w.skript);
  w.sahnalar = bolimlar.map((b) => ({ sarlavha: b.sarlavha, izi: b.matn, tuzatildi: false, sahnalar: [scene({ qahramonlar: ['MAIN'] })] }));
  w.qahramonlar = [{ rol: 'MAIN', personajId: 'xudili', ism: '' }];
  return w;
}

const template = findTemplate('psixologiya', genreTemplates)!;
/** The prompt file the script step writes for that work. */
const written = promptQueueText(storyWork(), template, loyiha, []);
/** The same file without its character block, as an earlier file or a hand edit leaves it. */
const withoutBlock = written.replace(/\[P1 nom=[^\]]*\][\s\S]*?(?=\[S001)/, '');
const folder = (promptlar: string | null) => ({ bor: true, loyihaBor: true, promptlar, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] });

beforeEach(() => {
  mocked.invokeSsenariyOqi.mockResolvedValue(JSON.parse(JSON.stringify(storyWork())));
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('the character reference offer', () => {
  it('fixture: the written file names its hero and holds the block; the stripped one does not', () => {
    expect(parsePromptQueue(written).qahramonlar.map((c) => c.nom)).toEqual(['P-xudili-ref']);
    expect(parsePromptQueue(withoutBlock).qahramonlar).toEqual([]);
    expect(parsePromptQueue(withoutBlock).sorovlar[0].ref).toEqual(['P-xudili-ref']);
  });

  it('offers the missing block and rewrites the file as it is at the click, over the old one', async () => {
    const edited = withoutBlock.replace('a bed by a window', 'a bed by a window, edited');
    mocked.invokePapkaHolati.mockResolvedValue(folder(edited));
    const yozildi = vi.fn();
    mount(<CharacterReferenceOffer papka={papka} loyiha={loyiha} promptlar={withoutBlock} yozildi={yozildi} />);
    await settle();
    expect(text('[data-qahramon-taklif] p')).toBe(
      "promptlar.txt da bu qahramonlarning rasm prompti yo'q: P-xudili-ref. Qo'shilsa, Tizmor ularni sahnalardan oldin yaratadi. Eski fayl promptlar.bak.txt da saqlanadi.",
    );
    click('[data-qahramon-qosh]');
    await settle();
    expect(mocked.invokePromptlarYoz).toHaveBeenCalledOnce();
    const [p, matn, ustiga] = mocked.invokePromptlarYoz.mock.calls[0];
    expect([p, ustiga]).toEqual([papka, true]);
    const q = parsePromptQueue(matn);
    expect(q.xatolar).toEqual([]);
    expect(q.qahramonlar.map((c) => c.nom)).toEqual(['P-xudili-ref']);
    expect(q.qahramonlar[0].sorov).toBe(parsePromptQueue(written).qahramonlar[0].sorov);
    expect(matn).toContain('a bed by a window, edited');
    expect(yozildi).toHaveBeenCalledOnce();
  });

  it.each<[string, string | null]>([
    ['a file that holds every block', written],
    ['no prompt file', null],
  ])('says nothing for %s', async (_nom, promptlar) => {
    mount(<CharacterReferenceOffer papka={papka} loyiha={loyiha} promptlar={promptlar} />);
    await settle();
    expect($('[data-qahramon-taklif]')).toBeNull();
  });

  it('reads the folder itself when no file is given, and shows a failed write', async () => {
    mocked.invokePapkaHolati.mockResolvedValue(folder(withoutBlock));
    mocked.invokePromptlarYoz.mockRejectedValueOnce("promptlar.txt faylini yozib bo'lmadi: disk to'la");
    mount(<CharacterReferenceOffer papka={papka} loyiha={loyiha} />);
    await settle();
    click('[data-qahramon-qosh]');
    await settle();
    expect(text('[data-qahramon-taklif] .xato')).toBe("promptlar.txt faylini yozib bo'lmadi: disk to'la");
  });
});
