// @vitest-environment happy-dom
// The card's clicks still being written when the page goes are put as one draft, every pending
// change laid onto the project the card shows; a change that landed is put no more.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { newProject, type ProjectDoc } from '../project';
import type { ProjectChange, ProjectWritten } from '../project/yozuv';
import { draftPrefix, type Draft } from '../ui/qoralama';
import { writeOnLeaving } from '../ui/yopilishdaSaqlash';
import { changeFromCard } from './kartaQoralama';

const answers: { f: ProjectChange; answer: () => void }[] = [];
vi.mock('../project/yozuv', async (asl) => ({
  ...(await asl<typeof import('../project/yozuv')>()),
  changeProject: vi.fn(
    (_papka: string, f: ProjectChange) =>
      new Promise<ProjectWritten>((tayyor) => answers.push({ f, answer: () => tayyor({} as ProjectWritten) })),
  ),
}));

const drafts = (): Draft[] =>
  Object.keys(localStorage)
    .filter((k) => k.startsWith(draftPrefix) && !k.endsWith(draftPrefix))
    .map((k) => JSON.parse(localStorage.getItem(k)!) as Draft)
    .filter((d) => d.tur !== undefined);

afterEach(() => {
  localStorage.clear();
  answers.length = 0;
});

describe("the card's clicks when the page goes", () => {
  it('puts every change not landed, composed over the project shown, and none once they landed', async () => {
    const shown: ProjectDoc = newProject('Karta', { kanalId: null });
    const kanal = changeFromCard('/p/Karta', () => shown, (l) => ({ ...l, kanalId: 'k1' }));
    void changeFromCard('/p/Karta', () => shown, (l) => ({ ...l, nom: 'Yangi' }));

    writeOnLeaving();
    const [d] = drafts();
    expect(drafts()).toHaveLength(1);
    expect(d!.args).toEqual({ papka: '/p/Karta', ekran: 'karta' });
    expect((d!.mine as ProjectDoc).kanalId).toBe('k1');
    expect((d!.mine as ProjectDoc).nom).toBe('Yangi');

    localStorage.clear();
    answers[0]!.answer();
    await kanal;
    writeOnLeaving();
    expect((drafts()[0]!.mine as ProjectDoc).kanalId).toBe(null);
    expect((drafts()[0]!.mine as ProjectDoc).nom).toBe('Yangi');

    localStorage.clear();
    answers[1]!.answer();
    await new Promise((r) => setTimeout(r, 0));
    writeOnLeaving();
    expect(drafts()).toHaveLength(0);
  });
});
