// The editor panel's lists: the machine's own findings and the AI editor's report, each without the
// hidden issues and in the shown order, with the section fix each section's first counting issue offers.
import { headedSections } from './bolimlar';
import { textFingerprint, type ScriptIssue, type ScriptWork } from './ish';
import { issueKey, localScriptChecks, sortIssues } from './tekshiruv';

export interface PanelIssue {
  issue: ScriptIssue;
  key: string;
  /** The headed section index the "fix this section" button asks for, or null for no button. */
  tuzat: number | null;
}

export interface EditorPanelLists {
  local: PanelIssue[];
  ai: PanelIssue[];
  /** Issues of both lists the user chose to ignore. */
  yashirin: number;
  /** The report was made for another text of the script. */
  eskirgan: boolean;
}

export const hiddenKept = 300;

export function editorPanelLists(work: ScriptWork): EditorPanelLists {
  const hidden = new Set(work.yashirin);
  const headed = headedSections(work.skript);
  const headings = headed.map((s) => s.sarlavha);
  const report = work.tekshiruv?.kamchiliklar ?? [];
  const local = localScriptChecks(work.skript, work.sozlama.til);
  const shown = (list: readonly ScriptIssue[]) => sortIssues(list.filter((i) => !hidden.has(issueKey(i))), headings);
  const withFix = new Set<string>();
  const row = (issue: ScriptIssue): PanelIssue => {
    const counts = !issue.kod || issue.jiddiy;
    const i = headings.indexOf(issue.bolim);
    const fix = counts && i >= 0 && !withFix.has(issue.bolim);
    if (fix) withFix.add(issue.bolim);
    return { issue, key: issueKey(issue), tuzat: fix ? i : null };
  };
  // AI issues are walked first, so a section's button sits on its first AI issue when it has one.
  const ai = shown(report).map(row);
  return {
    local: shown(local).map(row),
    ai,
    yashirin: [...report, ...local].filter((i) => hidden.has(issueKey(i))).length,
    eskirgan: work.tekshiruv !== null && work.tekshiruv.iz !== textFingerprint(work.skript),
  };
}

/** The work with one more issue ignored (the last 300 kept). */
export function hideIssue(work: ScriptWork, key: string): ScriptWork {
  if (work.yashirin.includes(key)) return work;
  return { ...work, yashirin: [...work.yashirin, key].slice(-hiddenKept) };
}

/** The score's level: 8 and above good, 5 to 7 middling, below 5 weak. */
export function scoreLevel(baho: number): 'yaxshi' | 'orta' | 'past' {
  return baho >= 8 ? 'yaxshi' : baho >= 5 ? 'orta' : 'past';
}
