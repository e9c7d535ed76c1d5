// The progress line of a running stage.
import { uiText } from '../matnlar';
import type { Stage } from './promptlar';

/** What the stage is doing, and, while the service makes it wait, for how long. */
export function stageStatusText(stage: Stage, seconds: number): string {
  const text = uiText(`av.ish.${stage.qadam}`, { n: stage.bob + 1 });
  return seconds > 0 ? `${text} — ${uiText('av.kutish', { soniya: seconds })}` : text;
}
