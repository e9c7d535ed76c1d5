// The short dreams video a loopback AI writes in the road tests: a plan with one chapter, a script of
// three sections, a passing review and fact check, and one still scene per section.

const script = ['## Hook', 'Nega har kecha tush koramiz?', '## Xotira', 'Tushlar kun davomida korganlarimizni saralaydi.', '## Xulosa', 'Yaxshi uxlang.'].join('\n');

/**
 * The reply to a script-pipeline prompt, recognised by its opening words, with the stage it answers;
 * null for any other prompt. The plan offers `title`; every split scene shows `scene`.
 */
export function dreamReply(prompt: string, title: string, scene: string): { stage: string; text: string } | null {
  if (prompt.startsWith('Plan a YouTube video')) {
    const plan = {
      titles: [title],
      hook: 'Nega har kecha tush koramiz?',
      promise: 'Tushlaringizni tushunasiz.',
      characters: [],
      places: [],
      twist: '',
      chapters: [{ name: 'Xotira', idea: 'Tush xotirani saralaydi' }],
      conclusion: 'Yaxshi uxlang.',
      cta: 'Obuna boling.',
    };
    return { stage: 'reja', text: JSON.stringify(plan) };
  }
  if (prompt.startsWith('Write the full narration script')) return { stage: 'skript', text: script };
  if (prompt.startsWith('You are a strict script editor')) return { stage: 'tekshir', text: JSON.stringify({ score: 9, summary: 'Yaxshi.', issues: [] }) };
  if (prompt.startsWith('You are a careful fact-checker')) return { stage: 'fakt', text: JSON.stringify({ summary: 'Joyida.', claims: [] }) };
  if (prompt.startsWith('Split one section')) {
    const text = /<<<\n([\s\S]*?)\n>>>/.exec(prompt)![1];
    return { stage: 'sahna', text: JSON.stringify({ scenes: [{ narration: text, type: 'still', characters: [], scene, framing: 'wide' }] }) };
  }
  return null;
}
