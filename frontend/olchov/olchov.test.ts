import { describe, expect, it } from 'vitest';
import { buildReport, parsePlan, summarise, type TestResults } from './olchov';

describe('object-finding test plan', () => {
  it('keeps pictures under rasm/ or video/ with objects, cleaning names', () => {
    const plan = parsePlan(
      JSON.stringify({
        rasmlar: [
          { fayl: 'rasm\\S001.PNG', obyektlar: ['  cat ', '', 'x'.repeat(130), 'a', 'b', 'c', 'd'] },
          { fayl: '../secret/S002.png', obyektlar: ['cat'] },
          { fayl: 'rasm/../../etc.png', obyektlar: ['cat'] },
          { fayl: 'rasm/S003.gif', obyektlar: ['cat'] },
          { fayl: 'video/S004.webp', obyektlar: [] },
          { fayl: 'video/S005.jpeg', obyektlar: ['dog', 7] },
        ],
      }),
    );
    expect(plan).toEqual([
      { fayl: 'rasm/S001.PNG', obyektlar: ['cat', 'x'.repeat(120), 'a', 'b', 'c'] },
      { fayl: 'video/S005.jpeg', obyektlar: ['dog'] },
    ]);
    expect(parsePlan('{')).toBeNull();
    // Names are cut by characters: an emoji is one, never split in half.
    expect(parsePlan(JSON.stringify({ rasmlar: [{ fayl: 'rasm/S001.png', obyektlar: ['x'.repeat(119) + '🎯', 'x'.repeat(120) + '🎯', '🎯'.repeat(121)] }] }))?.[0].obyektlar).toEqual(['x'.repeat(119) + '🎯', 'x'.repeat(120), '🎯'.repeat(120)]);
    expect(parsePlan(JSON.stringify({ rasmlar: Array.from({ length: 150 }, (_, i) => ({ fayl: `rasm/${i}.png`, obyektlar: ['o'] })) }))).toHaveLength(100);
  });
});

const hostile = '<img src=x onerror=alert(1)>"\'&';
const natija: TestResults = {
  versiya: 1,
  loyiha: `Loyiha ${hostile}`,
  vaqt: '14.12.2026, 03:00:00',
  xizmatlar: ['gemini', 'claude'],
  rasmlar: [
    {
      fayl: 'rasm/S001 "x".png',
      obyektlar: [hostile, 'dog'],
      w: 640,
      h: 360,
      javoblar: {
        gemini: { model: 'g', topilgan: [{ nom: hostile, quti: [0.1, 0.2, 0.3, 0.4] }], xato: null, ms: 2000, keshdan: false, olcham: { w: 640, h: 360 } },
        claude: { model: 'c', topilgan: null, xato: `boom ${hostile}`, ms: 500, keshdan: false, olcham: { w: 640, h: 360 } },
      },
    },
    {
      fayl: 'rasm/S002.png',
      obyektlar: ['tree'],
      w: 640,
      h: 360,
      javoblar: { gemini: { model: 'g', topilgan: [], xato: null, ms: 9999, keshdan: true, olcham: { w: 640, h: 360 } } },
    },
  ],
};

describe('object-finding test report', () => {
  it('summarises answers, errors, boxes and the mean time of fresh answers', () => {
    expect(summarise(natija)).toEqual([
      { xizmat: 'gemini', javob: 2, xato: 0, soralgan: 3, quti: 1, ortacha: 2 },
      { xizmat: 'claude', javob: 1, xato: 1, soralgan: 2, quti: 0, ortacha: null },
    ]);
  });

  it('escapes every text of the plan, the answers and the project', () => {
    const html = buildReport(natija);
    expect(html).not.toContain('<img src=x');
    expect(html).not.toContain(hostile);
    expect(html).toContain('Obyekt topish sinovi: Loyiha &lt;img src=x onerror=alert(1)&gt;&quot;&#39;&amp;');
    expect(html).toContain('src="../rasm/S001 &quot;x&quot;.png"');
    expect(html).toContain('xato: boom &lt;img');
    // An error's first 80 characters keep a whole emoji at the cut.
    const emojiError = buildReport({ ...natija, rasmlar: [{ ...natija.rasmlar[1], javoblar: { gemini: { ...natija.rasmlar[1].javoblar.gemini!, xato: 'e'.repeat(79) + '🎯 more' } } }] });
    expect(emojiError).toContain(`xato: ${'e'.repeat(79)}🎯</td>`);
    expect(html).toContain('G: &lt;img');
    expect(html).toContain('data-quti="0-0-gemini"');
    expect(html).toContain('<td>topilmadi</td>');
    expect(html).toContain('<td>—</td>');
    expect(html).toContain('left:10%;top:20%;width:30%;height:40%');
    // Only the page's own script and images are there.
    expect(html.match(/<script/g)).toHaveLength(1);
    expect(html.match(/<img /g)).toHaveLength(2);
  });
});
