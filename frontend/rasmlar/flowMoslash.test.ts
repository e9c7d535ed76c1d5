import { describe, expect, it, vi } from 'vitest';
import { cleanFileName, codesInName, isGenericName, isSampleName, nameWords, placePickedFiles, proposeMatches, sceneDescription, type MatchIo } from './flowMoslash';
import { freshAssistantState, type QueueItem } from './yordamchi';

const scenes = [
  { id: 'S005', tavsif: 'A tired man holds his head in pain at a desk' },
  { id: 'S006', tavsif: 'A crowd of people walks through a busy market' },
  { id: 'S007', tavsif: 'A doctor explains a chart to a patient' },
];

const noAi: MatchIo = { aiYoz: null, rasmlar: null, xatoMatni: String };

describe('picked picture names', () => {
  it.each([
    ['crowd_walking-market_3f9a2b1c0d (1).png', 'crowd walking market'],
    ['doctor_explains.chart.jpeg', 'doctor explains'],
    ['S005_final.png', 'S005 final'],
    ['image (2).webp', 'image'],
  ])('%s is cleaned to "%s"', (nom, clean) => {
    expect(cleanFileName(`/dl/${nom}`)).toBe(clean);
  });

  it('keeps meaningful word stems only', () => {
    expect(nameWords('The doctor explains charts to one patient in close up')).toEqual(['doctor', 'explain', 'chart', 'patient']);
  });

  it.each([
    ['IMG_2024.png', true],
    ['image of busy market.png', true],
    ['generated crowd walking market.png', false],
    ['market.png', true],
    ['tired man headache.png', false],
  ])('%s generic: %s', (nom, generic) => {
    expect(isGenericName(nom)).toBe(generic);
  });

  it('reads scene codes that stand alone in the name', () => {
    expect(codesInName('S5 and T2 final.png')).toEqual(['S005', 'T2']);
    expect(codesInName('MS005.png')).toEqual([]);
    expect(codesInName('S123456.png')).toEqual([]);
  });

  it('tells character samples by word or reference name', () => {
    expect(isSampleName('hero_ref.png', [])).toBe(true);
    expect(isSampleName('prefix.png', [])).toBe(false);
    expect(isSampleName('Ali-front.png', ['Ali'])).toBe(true);
    expect(isSampleName('namuna 1.png', [])).toBe(true);
  });

  it('describes a scene by its SCENE section', () => {
    expect(sceneDescription('STYLE: flat\nSCENE: A man   at a desk.\nFRAMING: wide')).toBe('A man at a desk.');
    expect(sceneDescription('Just a prompt')).toBe('Just a prompt');
  });
});

describe('matching picked pictures to a group', () => {
  it('a scene code wins over the AI, samples stay out, the AI places named files, the last pair is made alone', async () => {
    const aiYoz = vi.fn(async () => '{"matches":[{"file":1,"scene":"s006","confidence":0.8},{"file":2,"scene":"S005","confidence":0.99}]}');
    const r = await proposeMatches(['/dl/S005_final.png', '/dl/crowd walking market.png', '/dl/busy market people.png', '/dl/Ali_ref.png', '/dl/notes.txt'], scenes, ['Ali'], { ...noAi, aiYoz });
    const by = Object.fromEntries(r.takliflar.map((t) => [t.nom, [t.sahna, t.manba]]));
    expect(by).toEqual({
      'S005_final.png': ['S005', 'kod'],
      'crowd walking market.png': ['S006', 'ai'],
      'busy market people.png': ['S007', 'qolda'],
      'Ali_ref.png': [null, 'namuna'],
    });
    // The AI was asked only about the named files that were still open, against the open scenes.
    const [tizim, matn] = aiYoz.mock.calls[0] as unknown as [string, string];
    expect(tizim).toBe('You match image files to the scenes of a video plan by their file names. You answer with JSON only.');
    expect(matn).toContain('1 | crowd walking market\n2 | busy market people\n>>>');
    expect(matn).not.toContain('S005 |');
    expect(r.izohlar).toEqual([]);
  });

  it.each([
    ['without a service', null, { kalit: 'fy.mKalitsiz' }],
    ['with an unreadable reply', async (): Promise<string> => 'I think the first one', { kalit: 'fy.mAiOqilmadi' }],
    ['when the call fails', async (): Promise<string> => { throw new Error('503'); }, { kalit: 'fy.mAiXato', xato: 'Error: 503' }],
  ] as const)('%s the name words decide, with a note', async (_, aiYoz, note) => {
    const r = await proposeMatches(['/dl/doctor explains chart.png', '/dl/tired man headache pain.png'], scenes, [], { ...noAi, aiYoz });
    expect(r.takliflar.map((t) => [t.sahna, t.manba, t.ishonch])).toEqual([
      ['S007', 'soz', 0.75],
      ['S005', 'soz', 0.5625],
    ]);
    expect(r.izohlar).toEqual([note]);
  });

  it('generic names without a picture service are left to the user; one file and one scene left are paired', async () => {
    const r = await proposeMatches(['/dl/IMG_001.png', '/dl/IMG_002.png'], scenes, [], noAi);
    expect(r.takliflar.every((t) => t.sahna === null)).toBe(true);
    expect(r.izohlar).toEqual([{ kalit: 'fy.mUmumiyNom', soni: 2 }]);
    const yakka = await proposeMatches(['/dl/S005.png', '/dl/S006.png', '/dl/IMG_001.png'], scenes, [], noAi);
    expect(yakka.takliflar[2]).toMatchObject({ sahna: 'S007', ishonch: 0.5, manba: 'qolda' });
  });

  it('generic names go to the service that looks at the pictures', async () => {
    const rasm = vi.fn(async () => ({ tur: 'image/jpeg' as const, data: 'AA==' }));
    const aiYoz = vi.fn(async (_matn: string, _rasmlar: unknown[]) => '{"matches":[{"picture":1,"scene":"S006","confidence":0.9},{"picture":2,"scene":null,"confidence":0}]}');
    const r = await proposeMatches(['/dl/IMG_001.png', '/dl/IMG_002.png'], scenes, [], { ...noAi, rasmlar: { rasm, aiYoz } });
    expect(r.takliflar.map((t) => [t.sahna, t.manba])).toEqual([
      ['S006', 'rasm'],
      [null, null],
    ]);
    expect(aiYoz.mock.calls[0][1]).toHaveLength(2);
  });
});

describe('several files picked one at a time', () => {
  const item = (id: string): QueueItem => ({ id, tur: 'sahna', prompt: id, videoPrompt: id === 'S002' ? 'move' : '', ref: [] });
  const items = ['S001', 'S002', 'S003', 'S004'].map(item);

  it('codes first, then the waiting items of the file kind in order, skipped ones passed over', () => {
    const s = { ...freshAssistantState(0), otkazildi: ['S002'], video: true, bajarildi: { S001: 'rasm/S001.png' } };
    const present = { rasm: new Set<string>(), video: new Set<string>() };
    const r = placePickedFiles(['/d/b.png', '/d/a10.png', '/d/a2.png', '/d/S004 hero.png', '/d/clip.mp4', '/d/notes.txt'], items, s, present);
    expect(r.joylar).toEqual([
      { yol: '/d/S004 hero.png', id: 'S004', faza: 'rasm' },
      { yol: '/d/a2.png', id: 'S003', faza: 'rasm' },
    ]);
    // No waiting picture scene is left for the rest; the clip has no waiting video scene (S002 is skipped).
    expect(r.qolgan).toEqual(['/d/notes.txt', '/d/a10.png', '/d/b.png', '/d/clip.mp4']);
  });
});
