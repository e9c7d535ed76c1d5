// AI replies as services really send them, for the tests of every reader of an AI answer: each case
// wraps the caller's own answer (and the format its prompt shows) the way a model does.

export interface ReplyCase {
  name: string;
  /** The reply, made of the caller's JSON answer and the example its prompt shows. */
  reply: (answer: string, example: string) => string;
  /** Whether the answer can be read from it: a readable case must read exactly as the bare answer. */
  read: boolean;
}

/** The reply format a prompt shows: its last line that is a JSON object. */
export function formatOf(prompt: string): string {
  const line = prompt.split('\n').findLast((l) => l.startsWith('{'));
  if (line === undefined) throw new Error('the prompt shows no format');
  return line;
}

/** The format with each "..." or "…" placeholder written as `text`, as models also write formats. */
const placeholdersAs = (example: string, text: string) => example.replace(/"(?:\.\.\.|…)"/gu, JSON.stringify(text));

/** The answer cut part-way through, as a reply that ran out of tokens while writing its list ends. */
const truncated = (answer: string) => answer.slice(0, Math.max(1, Math.floor(answer.length * 0.6)));

export const replyJsonCases: readonly ReplyCase[] = [
  { name: 'the bare answer', reply: (a) => a, read: true },
  { name: 'a json fence', reply: (a) => '```json\n' + a + '\n```', read: true },
  { name: 'a plain fence with words before and after', reply: (a) => 'Here is the JSON you asked for:\n\n```\n' + a + '\n```\n\nLet me know if you want changes.', read: true },
  { name: 'words before and after', reply: (a) => `Sure! Here is my answer:\n${a}\nI hope this helps.`, read: true },
  { name: 'a byte-order mark and Windows line ends', reply: (a) => `\uFEFFHere it is:\r\n${a}\r\n`, read: true },
  { name: 'a reference mark [1] in the words before', reply: (a) => `Based on the guidelines [1], here is my answer:\n${a}`, read: true },
  { name: 'an empty list [] in the words before', reply: (a) => `There is nothing else to change [] so only:\n${a}`, read: true },
  { name: 'an Uzbek preface in brackets', reply: (a) => `Mana 10 ta gʻoya [oʻzbek tilida]:\n${a}`, read: true },
  { name: 'brackets and braces after the answer', reply: (a) => `${a}\n\nNote: I left out {two} items [see the rules] and kept [1, 2].`, read: true },
  { name: 'the format repeated before the answer', reply: (a, e) => `Following your format ${e}, my answer is:\n${a}`, read: true },
  { name: 'the format and the answer both fenced', reply: (a, e) => 'The format:\n```json\n' + e + '\n```\nMy answer:\n```json\n' + a + '\n```', read: true },
  { name: 'the answer, then the format', reply: (a, e) => `${a}\n\nFormat (as asked): ${e}`, read: true },
  { name: 'a fenced answer, then the fenced format', reply: (a, e) => '```json\n' + a + '\n```\nThe format was:\n```json\n' + e + '\n```', read: true },
  { name: 'the answer, then the fenced format', reply: (a, e) => `${a}\n\nAs asked:\n` + '```json\n' + e + '\n```', read: true },
  { name: 'the answer, then the format with other placeholder texts', reply: (a, e) => `${a}\n(format: ${placeholdersAs(e, '<your reply>')} or ${placeholdersAs(e, 'string')})`, read: true },
  { name: 'the format in brackets, then the answer in prose', reply: (a, e) => `[Format: ${e}]\nSure, here it is: ${a} Hope it helps [1].`, read: true },
  { name: 'only the format', reply: (_a, e) => `Format (as asked): ${e}`, read: false },
  { name: 'only the format, fenced', reply: (_a, e) => '```json\n' + e + '\n```', read: false },
  { name: 'only the format with other placeholder texts', reply: (_a, e) => `${placeholdersAs(e, '<your reply>')}\n${placeholdersAs(e, 'string')}\n${placeholdersAs(e, '…')}`, read: false },
  { name: 'a truncated reply', reply: (a) => `Here is my answer:\n${truncated(a)}`, read: false },
  { name: 'a truncated reply after a reference mark [1]', reply: (a) => `Based on the guidelines [1], here is my answer:\n${truncated(a)}`, read: false },
  { name: 'an empty reply', reply: () => '', read: false },
  { name: 'words without JSON', reply: () => 'Sorry, I cannot help with that [policy 4.2].', read: false },
];
