// The assistant's conversation document `aqlli/chat.json`.
import { cutChars, parseJsonRecord } from '../../project/qiymat';

export interface ChatMessage {
  kim: 'men' | 'ai';
  matn: string;
  vaqt: string;
  natija?: string;
}

export interface SmartChat {
  versiya: 1;
  xabarlar: ChatMessage[];
  korsatmalar: string[];
  avvalKorsat?: true;
}

export const chatFileName = 'chat.json';
export const maxChatText = 4000;
export const maxChatMessages = 200;
export const maxInstructions = 20;
export const maxInstructionLength = 200;

export function emptyChat(): SmartChat {
  return { versiya: 1, xabarlar: [], korsatmalar: [] };
}

/** White space collapsed, cut to the instruction length; empty when nothing is left. */
export function normaliseInstruction(matn: string): string {
  return cutChars(matn.replace(/\s+/g, ' ').trim(), maxInstructionLength);
}

function readMessage(x: unknown): ChatMessage | null {
  if (typeof x !== 'object' || x === null) return null;
  const m = x as Record<string, unknown>;
  if ((m.kim !== 'men' && m.kim !== 'ai') || typeof m.matn !== 'string' || m.matn === '') return null;
  const xabar: ChatMessage = { kim: m.kim, matn: cutChars(m.matn, maxChatText), vaqt: typeof m.vaqt === 'string' ? m.vaqt : '' };
  if (typeof m.natija === 'string' && m.natija !== '') xabar.natija = cutChars(m.natija, maxChatText);
  return xabar;
}

/** Reads the document; a missing, broken or newer one reads as an empty conversation. */
export function parseSmartChat(matn: string | null | undefined): SmartChat {
  const d = parseJsonRecord(matn);
  if (!d || d.versiya !== 1) return emptyChat();
  const xabarlar = (Array.isArray(d.xabarlar) ? d.xabarlar : []).map(readMessage).filter((m): m is ChatMessage => m !== null).slice(-maxChatMessages);
  const korsatmalar: string[] = [];
  for (const k of Array.isArray(d.korsatmalar) ? d.korsatmalar : []) {
    if (typeof k !== 'string') continue;
    const n = normaliseInstruction(k);
    if (n !== '' && !korsatmalar.includes(n) && korsatmalar.length < maxInstructions) korsatmalar.push(n);
  }
  const chat: SmartChat = { versiya: 1, xabarlar, korsatmalar };
  if (d.avvalKorsat === true) chat.avvalKorsat = true;
  return chat;
}

export function appendChatMessage(chat: SmartChat, xabar: ChatMessage): SmartChat {
  const m = readMessage(xabar);
  if (!m) return chat;
  return { ...chat, xabarlar: [...chat.xabarlar, m].slice(-maxChatMessages) };
}

export function setChatResult(chat: SmartChat, indeks: number, natija: string): SmartChat {
  if (indeks < 0 || indeks >= chat.xabarlar.length) return chat;
  const xabarlar = chat.xabarlar.map((m, i) => {
    if (i !== indeks) return m;
    const { natija: _eski, ...qolgan } = m;
    return natija === '' ? qolgan : { ...qolgan, natija: cutChars(natija, maxChatText) };
  });
  return { ...chat, xabarlar };
}

export function serializeSmartChat(chat: SmartChat): string {
  return JSON.stringify(chat, null, 1);
}
