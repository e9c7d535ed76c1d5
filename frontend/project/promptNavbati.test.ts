import { describe, expect, it } from 'vitest';
import { addCharacterBlocks, formatQueueId, parsePromptQueue, writePromptQueue, type PromptQueueInput } from './promptNavbati';

describe('writePromptQueue', () => {
  it('writes headers, character blocks and entries with LF and one final line end', () => {
    const text = writePromptQueue({
      loyiha: 'Qadimgi Misr',
      nisbat: '9:16',
      qahramonlar: [{ nom: '  Ali   Vali ', sorov: 'tall man\r\nred coat\n' }],
      sorovlar: [
        { id: 's7', sorov: ' a desert ', videoSorov: 'camera pans\nslowly', ref: [' Ali Vali '] },
        { id: 'T01', sorov: 'thumbnail' },
      ],
    });
    expect(text).toBe(
      '#TIZMOR 3\n#loyiha: Qadimgi Misr\n#nisbat: 9:16\n\n[P1 nom=Ali Vali]\ntall man\nred coat\n\n' +
        '[S007 video ref=Ali Vali]\na desert\n>> video: camera pans\nslowly\n\n[T1]\nthumbnail\n',
    );
  });

  it.each<[string, PromptQueueInput, number]>([
    ['plain entries', { sorovlar: [{ id: 'S1', sorov: 'a' }] }, 1],
    ['a reference', { sorovlar: [{ id: 'S1', sorov: 'a' }, { id: 'S2', sorov: 'b', ref: ['Ali'] }] }, 2],
    ['a character block', { sorovlar: [{ id: 'S1', sorov: 'a' }], qahramonlar: [{ nom: 'Ali', sorov: 'x' }] }, 3],
  ])('puts the version by content: %s', (_, input, versiya) => {
    expect(writePromptQueue(input).split('\n')[0]).toBe(`#TIZMOR ${versiya}`);
  });

  it.each<[string, PromptQueueInput, string]>([
    ['unknown ratio', { nisbat: '2:1', sorovlar: [] }, "Noma'lum nisbat: 2:1"],
    ['line break in the name', { loyiha: 'a\nb', sorovlar: [] }, "Loyiha nomida qator ko'chishi bo'lmasin"],
    ['bad id', { sorovlar: [{ id: 'S12345', sorov: 'a' }] }, "Noto'g'ri id: S12345"],
    ['id of another letter', { sorovlar: [{ id: 'P1', sorov: 'a' }] }, "Noto'g'ri id: P1"],
    ['video line inside a prompt', { sorovlar: [{ id: 'S1', sorov: 'a\n>>  Video : b' }] }, 'S001: prompt ichida maxsus qator bor: «>>  Video : b»'],
    ['entry header inside a video prompt', { sorovlar: [{ id: 'S1', sorov: 'a', videoSorov: 'x\n[S002]' }] }, 'S001: prompt ichida maxsus qator bor: «[S002]»'],
    ['video on a thumbnail', { sorovlar: [{ id: 'T1', sorov: 'a', videoSorov: 'move' }] }, 'T1: prevyu videoga aylanmaydi'],
    ['three references', { sorovlar: [{ id: 'S1', sorov: 'a', ref: ['A', 'B', 'C'] }] }, "S001: ko'pi bilan 2 ta reference"],
    ['reference with a comma', { sorovlar: [{ id: 'S1', sorov: 'a', ref: ['A,B'] }] }, 'S001: reference nomi yaramaydi: «A,B»'],
    ['empty reference', { sorovlar: [{ id: 'S1', sorov: 'a', ref: [' '] }] }, 'S001: reference nomi yaramaydi: «»'],
    ['character name with a comma', { sorovlar: [], qahramonlar: [{ nom: 'Ali, Vali', sorov: 'x' }] }, 'P1: nom yaramaydi: «Ali, Vali»'],
    ['character name too long', { sorovlar: [], qahramonlar: [{ nom: 'a'.repeat(81), sorov: 'x' }] }, `P1: nom yaramaydi: «${'a'.repeat(81)}»`],
    ['character name repeated', { sorovlar: [], qahramonlar: [{ nom: 'Ali', sorov: 'x' }, { nom: 'ALI', sorov: 'y' }] }, 'P2: «ALI» nomi takrorlandi'],
    ['empty character prompt', { sorovlar: [], qahramonlar: [{ nom: 'Ali', sorov: ' \n ' }] }, "P1: prompt bo'sh"],
    ['a hundred characters', { sorovlar: [], qahramonlar: Array.from({ length: 100 }, (_, i) => ({ nom: `N${i}`, sorov: 'x' })) }, "Qahramon bloklari juda ko'p"],
  ])('refuses %s with one message', (_, input, xabar) => {
    expect(() => writePromptQueue(input)).toThrow(xabar);
  });
});

describe('parsePromptQueue', () => {
  it('reads a loosely written file and writes it back in the canonical form', () => {
    const file = '\uFEFF#tizmor: 2\r\n\r\n# Loyiha : Misr\r\n[ s07 video ref=Ali,  Vali ]  \r\n\r\nA desert\r\n>>VIDEO:  pan\r\nmore\r\n  \r\n[T01]\rthumb\r';
    const q = parsePromptQueue(file);
    expect(q.xatolar).toEqual([]);
    expect(q.ogohlantirishlar).toEqual([]);
    expect(q.loyiha).toBe('Misr');
    expect(q.sorovlar).toEqual([
      { id: 'S007', tur: 'sahna', sorov: 'A desert', video: true, videoSorov: ' pan\nmore', ref: ['Ali', 'Vali'], tartib: 7 },
      { id: 'T1', tur: 'prevyu', sorov: 'thumb', video: false, videoSorov: '', tartib: 8 },
    ]);
    const back = writePromptQueue({ loyiha: q.loyiha, nisbat: q.nisbat, sorovlar: q.sorovlar });
    expect(back).toBe('#TIZMOR 2\n#loyiha: Misr\n\n[S007 video ref=Ali,Vali]\nA desert\n>> video: pan\nmore\n\n[T1]\nthumb\n');
    expect(parsePromptQueue(back).sorovlar[0].videoSorov).toBe('pan\nmore');
  });

  it('round-trips what the writer writes', () => {
    const input: PromptQueueInput = {
      loyiha: 'X',
      nisbat: '1:1',
      qahramonlar: [{ nom: 'Ali', sorov: 'sheet\n\nwith a gap' }, { nom: 'Vali', sorov: 'v' }],
      sorovlar: [
        { id: 'S1000', sorov: 'late', ref: ['Ali'] },
        { id: 'S2', sorov: 'two\n#not a header', videoSorov: 'zoom' },
        { id: 'T2', sorov: 't', ref: ['Vali', 'Ali'] },
      ],
    };
    const q = parsePromptQueue(writePromptQueue(input));
    expect(q.xatolar).toEqual([]);
    expect(q.ogohlantirishlar).toEqual([]);
    expect(q.qahramonlar).toEqual([
      { id: 'P1', tartib: 1, nom: 'Ali', sorov: 'sheet\n\nwith a gap' },
      { id: 'P2', tartib: 2, nom: 'Vali', sorov: 'v' },
    ]);
    expect(q.sorovlar.map((e) => [e.id, e.sorov, e.videoSorov, e.ref ?? [], e.tartib])).toEqual([
      ['S002', 'two\n#not a header', 'zoom', [], 2],
      ['S1000', 'late', '', ['Ali'], 1000],
      ['T2', 't', '', ['Vali', 'Ali'], 1002],
    ]);
  });

  // Hostile and broken files: what is refused, what is only warned about.
  it.each<[string, string, string[], string[], string[]]>([
    ['a newer format version', '#TIZMOR 4\n[S001]\na\n', ['Fayl yangiroq formatda (4), dasturni yangilang'], [], []],
    ['a version that is no integer', '#TIZMOR 3b\n[S001]\na\n', [], ["Noma'lum format versiyasi: «3b»"], ['S001']],
    ['only header lines', '#TIZMOR 1\n#loyiha: x\n', ['Birorta ham prompt topilmadi'], [], []],
    ['an empty file', '', ['Birorta ham prompt topilmadi'], [], []],
    ['two S001 entries', '[S001]\na\n[s1]\nb\n', ['S001 ikki marta uchradi'], [], ['S001']],
    ['an empty prompt', '[S001]\n\n[S002]\nb\n', ["S001: prompt bo'sh"], [], ['S002']],
    ['an over-long prompt', `[S001]\n${'x'.repeat(20001)}\n`, ['S001: prompt juda uzun (20001 belgi)'], [], []],
    ['an over-long video prompt', `[S001 video]\na\n>> video: ${'x'.repeat(20001)}\n`, ['S001: video prompti juda uzun'], [], []],
    ['a character name with a comma', '[P1 nom=Ali, Vali]\nx\n[S001]\na\n', ['P1: nom yaramaydi: «Ali, Vali»'], [], []],
    ['an empty character name', '[P1 nom= ]\nx\n[S001]\na\n', ["P1: nom= bo'sh"], [], []],
    ['a character repeated by name', '[P1 nom=Ali]\nx\n[P2 nom=ali]\ny\n[S001]\na\n', ['P2: «ali» nomi takrorlandi'], [], []],
    ['a character repeated by id', '[P1 nom=Ali]\nx\n[P01 nom=Vali]\ny\n[S001]\na\n', ['P1 ikki marta uchradi'], [], []],
    ['a character without prompt', '[P1 nom=Ali]\n[S001]\na\n', ["P1: prompt bo'sh"], [], []],
    ['text before the first block', 'hello there, this line is long enough to be cut at forty chars\n[S001]\na\n', [], ["Birinchi blokdan oldingi qator e'tiborsiz qoldirildi: «hello there, this line is long enough to»"], ['S001']],
    ['an unknown ratio and header', '#nisbat: 2:1\n#muallif x\n[S001]\na\n', [], ["Noma'lum nisbat «2:1» (mumkin: 16:9, 9:16, 1:1, 3:4, 4:3)", "Noma'lum sarlavha «#muallif» e'tiborsiz qoldirildi"], ['S001']],
    ['a thumbnail with a video line', '[T01]\na\n>> video: move\n', [], ["T1: prevyu videoga aylanmaydi, video qismi e'tiborsiz qoldirildi"], ['T1']],
    ['a video mark without video line', '[S001 video]\na\n', [], ["S001: «video» belgisi bor, lekin «>> video:» qatori yo'q - faqat rasm bo'ladi"], ['S001']],
    ['three references', '[S001 ref=A,B,a,C]\nx\n', [], ["S001: 3 ta reference yozilgan, Flow ko'pi bilan 2 tasini oladi - birinchi 2 tasi qoldirildi"], ['S001']],
    ['a video line in a character block', '[P1 nom=Ali]\nx\n>> video: no\n[S001 ref=Ali]\na\n', [], ["P1: qahramon blokida video bo'lmaydi, video qismi e'tiborsiz qoldirildi"], ['S001']],
    ['a reference without its block', '[P1 nom=Ali]\nx\n[S001 ref=Vali]\na\n[S002 ref=vali]\nb\n', [], ["«Vali» uchun qahramon bloki yo'q: rasm Flow loyihasida oldindan bo'lishi kerak"], ['S001', 'S002']],
    ['an id of five digits', '[S00001]\na\n[S12345]\nb\n', [], [], ['S001']],
  ])('%s', (_, file, xatolar, ogohlantirishlar, idlar) => {
    const q = parsePromptQueue(file);
    expect(q.xatolar).toEqual(xatolar);
    expect(q.ogohlantirishlar).toEqual(ogohlantirishlar);
    expect(q.sorovlar.map((e) => e.id)).toEqual(idlar);
  });

  it('drops the characters, but keeps valid entries, when an entry is broken', () => {
    const q = parsePromptQueue('[P1 nom=Ali]\nx\n[S001]\na\n[S001]\nb\n');
    expect(q.sorovlar.map((e) => e.sorov)).toEqual(['a']);
    expect(q.qahramonlar).toEqual([]);
  });

  it('keeps the first two references and scene video without marks', () => {
    const q = parsePromptQueue('[S003 ref=A,B,C]\nx\n>> video: y\n');
    expect(q.sorovlar[0]).toMatchObject({ ref: ['A', 'B'], video: true, videoSorov: 'y' });
  });
});

describe('addCharacterBlocks', () => {
  const characters = [
    { nom: 'Ali', sorov: 'ali sheet' },
    { nom: ' Vali ', sorov: 'vali sheet' },
    { nom: 'Soli', sorov: 'unused' },
  ];

  it('adds the referenced, undefined characters before the first block and raises the version', () => {
    const r = addCharacterBlocks('#TIZMOR 2\n\n[P1 nom=Ali]\nx\n\n[S001 ref=Ali,Vali]\na\n', characters);
    expect(r).toEqual({
      matn: '#TIZMOR 3\n\n\n[P2 nom=Vali]\nvali sheet\n\n[P1 nom=Ali]\nx\n\n[S001 ref=Ali,Vali]\na\n',
      qoshildi: ['Vali'],
      xatolar: [],
    });
    expect(parsePromptQueue(r.matn).qahramonlar.map((c) => c.nom)).toEqual(['Ali', 'Vali']);
  });

  it('keeps CRLF and puts a version line first when there is none', () => {
    const r = addCharacterBlocks('[S001 ref=ali]\r\na\r\n', characters);
    expect(r.matn).toBe('#TIZMOR 3\r\n\r\n[P1 nom=Ali]\r\nali sheet\r\n\r\n[S001 ref=ali]\r\na\r\n');
  });

  it('leaves the text alone when nothing is missing or the file is unusable', () => {
    expect(addCharacterBlocks('[S001]\na\n', characters)).toEqual({ matn: '[S001]\na\n', qoshildi: [], xatolar: [] });
    expect(addCharacterBlocks('#TIZMOR 9\n[S001 ref=Ali]\na\n', characters)).toEqual({
      matn: '#TIZMOR 9\n[S001 ref=Ali]\na\n',
      qoshildi: [],
      xatolar: ['Fayl yangiroq formatda (9), dasturni yangilang'],
    });
  });
});

it('formats scene ids to three digits and thumbnails unpadded', () => {
  expect([formatQueueId('S', 7), formatQueueId('s', 1000), formatQueueId('T', 1)]).toEqual(['S007', 'S1000', 'T1']);
});
