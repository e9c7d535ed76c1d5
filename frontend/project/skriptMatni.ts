// The spoken words of a script file: the part after a "---text---" line, or for Markdown the fenced
// blocks under deeper headings (else every line but headings and rules), tidied.

const textMarker = /^\s*-{3,}\s*text\s*-{3,}\s*$/i;
const headingLine = /^(#{1,6})\s/;
const ruleLine = /^\s*-{3,}\s*$/;

export function extractMarkdownScript(text: string): string {
  const lines = text.split('\n');
  const blocks: string[] = [];
  let level = 0;
  let open: string[] | null = null;
  let keep = false;
  for (const line of lines) {
    if (line.startsWith('```')) {
      if (open === null) {
        open = [];
        keep = level >= 3;
      } else {
        if (keep) blocks.push(open.join('\n'));
        open = null;
      }
      continue;
    }
    if (open !== null) {
      open.push(line);
      continue;
    }
    const h = headingLine.exec(line);
    if (h !== null) level = h[1].length;
  }
  if (blocks.length > 0) return blocks.join('\n\n');
  return lines.filter((l) => !headingLine.test(l) && !ruleLine.test(l)).join('\n');
}

export function cleanScriptText(text: string, fileName: string): string {
  let s = text.replace(/^\uFEFF/, '').replace(/\r\n?/g, '\n');
  const lines = s.split('\n');
  const marker = lines.findIndex((l) => textMarker.test(l));
  if (marker >= 0) s = lines.slice(marker + 1).join('\n');
  else if (fileName.toLowerCase().endsWith('.md')) s = extractMarkdownScript(s);
  return s
    .split('\n')
    .map((l) => l.replace(/[ \t]+$/, ''))
    .join('\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}

const chapterPrefix = /^(?:(?:chapter|bob|глава|bölüm)\s*)?\d+\s*[.:)\-–—]?\s*/u;

/** The key a heading is compared by: lower case, its numbering removed, punctuation runs as one blank. */
export function headingKey(heading: string): string {
  return heading
    .toLowerCase()
    .trim()
    .replace(chapterPrefix, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}
