import { describe, expect, it } from 'vitest';
import { emptyScriptWork, textFingerprint, type ScriptIssue, type ScriptWork } from './ish';
import { editorPanelLists, hideIssue, scoreLevel } from './muharrir';
import { issueKey } from './tekshiruv';

const skript = [
  '## Hook',
  'Why do we forget our dreams so fast every single morning?',
  '## Uyqu',
  '[music] We sleep in cycles of about ninety minutes each night.',
  '## Xotira',
  'The brain files some moments and drops the others quietly.',
  'We sleep in cycles of about ninety minutes each night.',
  '## Xulosa',
  'Write your dream down before you check the phone.',
].join('\n');

const ai = (bolim: string, jiddiy: boolean, muammo: string): ScriptIssue => ({ bolim, tur: 'mantiq', jiddiy, iqtibos: '', muammo, taklif: '' });

function work(o: Partial<ScriptWork> = {}): ScriptWork {
  return { ...emptyScriptWork({ til: 'en' }), skript, ...o };
}

describe('the editor panel lists', () => {
  const hidden = ai('Hook', false, 'hidden one');
  const report = { iz: textFingerprint(skript), baho: 6, xulosa: 'ok', kamchiliklar: [ai('Xotira', false, 'weak link'), hidden, ai('', true, 'whole script')] };

  it("puts one section fix on each section's first counting issue: AI issues first, then serious local ones", () => {
    const l = editorPanelLists(work({ tekshiruv: report, yashirin: [issueKey(hidden)] }));
    expect(l.ai.map((p) => [p.issue.bolim, p.issue.muammo, p.tuzat])).toEqual([
      ['', 'whole script', null],
      ['Xotira', 'weak link', 2],
    ]);
    expect(l.local.map((p) => [p.issue.kod, p.issue.bolim, p.tuzat])).toEqual([
      ['izoh', 'Uyqu', 1],
    ]);
    expect(l.yashirin).toBe(1);
    expect(l.eskirgan).toBe(false);
  });

  it('marks a report made for another text as stale and leaves minor local issues without a fix', () => {
    const l = editorPanelLists(work({ tekshiruv: { ...report, iz: 'eski', kamchiliklar: [] }, skript: skript.replace('[music] ', '') }));
    expect(l.eskirgan).toBe(true);
    expect(l.local.map((p) => [p.issue.kod, p.tuzat])).toEqual([['takror', null]]);
  });

  it('hides an issue once and keeps the last 300 hidden keys', () => {
    const w = work({ yashirin: Array.from({ length: 300 }, (_, i) => `k${i}`) });
    const once = hideIssue(w, 'yangi');
    expect(once.yashirin).toHaveLength(300);
    expect(once.yashirin.at(-1)).toBe('yangi');
    expect(hideIssue(once, 'yangi')).toBe(once);
  });

  it.each([[10, 'yaxshi'], [8, 'yaxshi'], [7, 'orta'], [5, 'orta'], [4, 'past']] as const)('a score of %i reads %s', (baho, daraja) => {
    expect(scoreLevel(baho)).toBe(daraja);
  });
});
