// The assistant window's state and effects: the project's work document and folder, the one-at-a-time
// Downloads watch, the step's prompt on the clipboard, dropped files, and the batch groups' matching.
import { useEffect, useRef, useState } from 'react';
import { onAssistantFolder, onDragDrop, setAlwaysOnTop } from '../kopruk/kopruk';
import { errorText, invokeAqlliOqi, invokeNusxaYoz, invokePapkaHolati, invokeSahnaNusxa, invokeSsenariyOqi, invokeYuklamalarYangi } from '../kopruk/buyruqlar';
import { invokeFayllarTanla } from '../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { pictureMatchSystem } from '../project/sahnaMoslash';
import { uiText } from '../matnlar';
import { readCharacters, readTemplates } from '../kutubxona';
import { getBaseName } from '../project';
import { readScriptWork } from '../ssenariy/ish';
import { useTirik } from '../ui/useTirik';
import { loadImageForAi } from './aiRasm';
import { pictureAsker, readMatchServices, textAsker } from './aiTanlov';
import { activeBatchStep, characterSamples, samplesWaiting, isSampleMade, toggleSampleMade, type CharacterSample, type SampleSources } from './namunalar';
import { orderProposals, placePickedFiles, proposeMatches, sceneDescription, type MatchNote, type Placement, type Proposal } from './flowMoslash';
import {
  assistantStateFile,
  batchGroups,
  changeAssistantState,
  counts,
  currentStep,
  downloadCandidates,
  extensionOf,
  fitsPhase,
  pendingPhase,
  presentIds,
  queueItems,
  readAssistantState,
  reminderDue,
  targetFor,
  watchIntervalMs,
  withFiled,
  withRedone,
  type AssistantState,
  type Phase,
  type Present,
  type QueueItem,
} from './yordamchi';
import { readStored, writeStored } from '../ui/xotira';

export const modeKey = 'fy.rejim';
export type Mode = 'toplam' | 'bittalab';

const storedMode = (): Mode => (readStored(modeKey) === 'bittalab' ? 'bittalab' : 'toplam');

export interface Folder {
  items: QueueItem[];
  namunalar: CharacterSample[];
  xatolar: string[];
  promptlarYoq: boolean;
  names: string[];
  present: Present;
}

const dropExt = /\.(png|jpe?g|webp|mp4)$/i;

export interface ProposalView {
  kalit: string;
  sahnalar: string[];
  takliflar: Proposal[];
  izohlar: MatchNote[];
}

/** The script's cast and template, the user's characters and templates; each one missing reads as none. */
async function readSampleSources(papka: string): Promise<Omit<SampleSources, 'nisbat'>> {
  const [ish, personajlar, shablonlar] = await Promise.all([
    invokeSsenariyOqi(papka).then((v) => readScriptWork(v).ish, () => null),
    readCharacters().then((d) => d.personajlar, () => []),
    readTemplates().then((d) => d.shablonlar, () => []),
  ]);
  return { ish: ish ? { qahramonlar: ish.qahramonlar, shablon: ish.sozlama.shablon } : null, personajlar, shablonlar };
}

const withoutId = (r: ReadonlySet<string>, id: string): ReadonlySet<string> => {
  if (!r.has(id)) return r;
  const next = new Set(r);
  next.delete(id);
  return next;
};


/** Everything the assistant window shows and does, for one project folder (a new one from the bridge reloads it all). */
export function useAssistant(boshPapka: string) {
  const tirik = useTirik();
  const [papka, setPapka] = useState(boshPapka);
  const [mode, setModeState] = useState<Mode>(storedMode);
  const [state, setState] = useState<AssistantState | null>(null);
  const [folder, setFolder] = useState<Folder | null>(null);
  const [thumbs, setThumbs] = useState(true);
  const [picked, setPicked] = useState<string | null>(null);
  // Scenes taken again with ↺: their present picture no longer counts until a new one is saved.
  const [redone, setRedone] = useState<ReadonlySet<string>>(new Set());
  const [pinned, setPinned] = useState(true);
  const [message, setMessage] = useState<string | null>(null);
  const [hover, setHover] = useState<string | null>(null);
  const stateRef = useRef(state);
  stateRef.current = state;
  const sizes = useRef(new Map<string, number>());
  const polling = useRef(false);
  const lastCopied = useRef('');
  // Raised by ↺: the step taken again is copied again even when its prompt was the last one copied.
  const [copyAgain, setCopyAgain] = useState(0);
  const copiedAt = useRef<number | null>(null);
  const takenAt = useRef<number | null>(null);
  const [remind, setRemind] = useState(false);
  const [busy, setBusy] = useState<string | null>(null);
  const [proposal, setProposal] = useState<ProposalView | null>(null);

  const readFolder = async (p: string, withThumbs: boolean): Promise<Folder> => {
    const [status, manbalar] = await Promise.all([invokePapkaHolati(p), readSampleSources(p)]);
    const q = status.promptlar === null ? { items: [], xatolar: [], nisbat: '' } : queueItems(status.promptlar, withThumbs);
    return {
      items: q.items,
      xatolar: q.xatolar,
      namunalar: characterSamples(q.items, { ...manbalar, nisbat: q.nisbat }),
      promptlarYoq: status.promptlar === null,
      names: [...status.rasm, ...status.video],
      present: { rasm: presentIds(status.rasm), video: presentIds(status.video) },
    };
  };

  const refresh = async () => {
    try {
      const f = await readFolder(papka, thumbs);
      if (tirik.current) setFolder(f);
    } catch (e) {
      if (tirik.current) setMessage(errorText(e));
    }
  };

  useEffect(() => {
    let live = true;
    setState(null);
    setFolder(null);
    setPicked(null);
    setRedone(new Set());
    void (async () => {
      try {
        const [text, f] = await Promise.all([invokeAqlliOqi(papka, assistantStateFile).catch(() => null), readFolder(papka, thumbs)]);
        if (!live) return;
        setState(readAssistantState(text, Date.now()));
        setFolder(f);
      } catch (e) {
        if (live) setMessage(errorText(e));
      }
    })();
    return () => {
      live = false;
    };
  }, [papka, thumbs]);

  useEffect(() => {
    // Without the program's bridge there is nothing to listen to.
    const off = onAssistantFolder((p) => setPapka(p)).catch(() => () => undefined);
    return () => void off.then((f) => f());
  }, []);

  useEffect(() => {
    void setAlwaysOnTop(pinned).catch((e: unknown) => setMessage(errorText(e)));
  }, [pinned]);

  /**
   * Lays the change onto the stored state as it is (another page's changes stay) and stores it first;
   * the window shows the state once it is stored. Answers it, null when it could not be stored.
   */
  const save = async (ozgarish: (now: AssistantState) => AssistantState): Promise<AssistantState | null> => {
    try {
      const stored = await changeAssistantState(papka, ozgarish, stateRef.current);
      if (tirik.current) setState(stored);
      return stored;
    } catch (e) {
      if (tirik.current) setMessage(errorText(e));
      return null;
    }
  };

  const setMode = (m: Mode) => {
    setModeState(m);
    writeStored(modeKey, m);
  };

  const present = folder ? withRedone(folder.present, redone) : null;
  const step = state && folder && present ? currentStep(folder.items, state, present, picked) : null;

  /** Copies a download into the scene under its next free name and records it. */
  const fileFor = async (entry: { yol: string; nom: string }, id: string, faza: Phase): Promise<void> => {
    const f = folder ?? (await readFolder(papka, thumbs));
    const target = targetFor(id, entry.nom, f.names);
    if (!target) return void (await refuse(entry, uiText('fy.nomQolmadi', { nom: entry.nom, id })));
    await invokeSahnaNusxa(papka, entry.yol, target.ichki, target.nom);
    const path = `${target.ichki}/${target.nom}`;
    if (!(await save((now) => withFiled(now, { id, faza, yol: entry.yol }, path)))) return;
    if (picked === id) setPicked(null);
    if (faza === 'rasm') setRedone((r) => withoutId(r, id));
    setMessage(uiText('fy.saqlandi', { id, nom: target.nom }));
    await refresh();
  };

  /** Files several placements in turn; the state is stored once with what was saved. */
  const fileMany = async (joylar: readonly Placement[], notPlaced: number): Promise<void> => {
    if (!stateRef.current) return;
    const filed: { j: Placement; path: string }[] = [];
    const names = [...(folder ?? (await readFolder(papka, thumbs))).names];
    let soni = 0;
    let qolgan = notPlaced;
    let failure: string | null = null;
    for (const j of joylar) {
      const nom = getBaseName(j.yol);
      const target = targetFor(j.id, nom, names);
      if (!target) {
        qolgan++;
        continue;
      }
      try {
        await invokeSahnaNusxa(papka, j.yol, target.ichki, target.nom);
      } catch (e) {
        failure = errorText(e);
        break;
      }
      names.push(target.nom);
      filed.push({ j, path: `${target.ichki}/${target.nom}` });
      soni++;
    }
    const s = soni > 0 ? await save((now) => filed.reduce((x, f) => withFiled(x, f.j, f.path), now)) : stateRef.current;
    if (!s) return;
    const placed = joylar.filter((j) => j.faza === 'rasm' && s.bajarildi[j.id] !== undefined).map((j) => j.id);
    setRedone((r) => placed.reduce(withoutId, r));
    setMessage(failure ?? uiText('fy.tugadi', { soni, qolgan }));
    await refresh();
  };

  /** Picks files for the one-at-a-time queue: codes in names first, then the waiting scenes in order. */
  const pickMany = async () => {
    const s = stateRef.current;
    if (!s || !folder) return;
    try {
      const yollar = await invokeFayllarTanla(uiText('fy.tanlaIzoh'));
      if (yollar.length === 0) return;
      const r = placePickedFiles(yollar, folder.items, s, withRedone(folder.present, redone));
      await fileMany(r.joylar, r.qolgan.length);
    } catch (e) {
      if (tirik.current) setMessage(errorText(e));
    }
  };

  /** Picks a group's pictures and proposes a scene for each. */
  const pickForGroup = async (kalit: string, waiting: readonly QueueItem[], refs: readonly string[]) => {
    try {
      const yollar = await invokeFayllarTanla(uiText('fy.tanlaIzoh'));
      if (yollar.length === 0) return;
      setBusy(uiText('fy.mIshlayapti'));
      await invokeMediaRuxsat(yollar).catch(() => []);
      const xizmat = await readMatchServices();
      const scenes = waiting.map((i) => ({ id: i.id, tavsif: sceneDescription(i.prompt) }));
      const r = await proposeMatches(yollar, scenes, refs, {
        aiYoz: xizmat.matn === null ? null : textAsker(papka, xizmat.matn),
        rasmlar: xizmat.rasm === null ? null : pictureAsker(papka, xizmat.rasm, pictureMatchSystem, (f) => (setBusy(uiText('fy.mRasmIsh')), loadImageForAi(f.yol, xizmat.rasm ?? '', xizmat.rasmModel))),
        xatoMatni: errorText,
      });
      if (tirik.current) setProposal({ kalit, sahnalar: waiting.map((i) => i.id), takliflar: orderProposals(r.takliflar, waiting.map((i) => i.id)), izohlar: r.izohlar });
    } catch (e) {
      if (tirik.current) setMessage(errorText(e));
    } finally {
      if (tirik.current) setBusy(null);
    }
  };

  const acceptProposal = async (p: ProposalView) => {
    const joylar = p.takliflar.flatMap((t) => (t.sahna === null ? [] : [{ yol: t.yol, id: t.sahna, faza: 'rasm' as const }]));
    setProposal(null);
    await fileMany(joylar, p.takliflar.length - joylar.length);
  };

  const refuse = async (entry: { yol: string }, text: string) => {
    if (await save((now) => ({ ...now, korilgan: [...now.korilgan, entry.yol] }))) setMessage(text);
  };

  // One-at-a-time watching of the Downloads folder.
  useEffect(() => {
    if (mode !== 'bittalab' || !state || !folder || state.pauza) return;
    const poll = async () => {
      const s = stateRef.current;
      if (polling.current || !s) return;
      polling.current = true;
      try {
        const entries = await invokeYuklamalarYangi(s.boshlandi);
        const candidates = downloadCandidates(entries, sizes.current, s);
        sizes.current = new Map(entries.map((e) => [e.yol, e.hajm]));
        const entry = candidates[0];
        const namunaKutadi = samplesWaiting(folder.namunalar, s).length > 0;
        if (!entry) return void setRemind(!namunaKutadi && reminderDue(copiedAt.current, takenAt.current, Date.now()));
        takenAt.current = Date.now();
        setRemind(false);
        if (namunaKutadi) return void (await refuse(entry, uiText('fy.namunaOlinmadi', { nom: entry.nom })));
        const now = currentStep(folder.items, s, withRedone(folder.present, redone), picked);
        if (!now) return void (await refuse(entry, uiText('fy.ortiqcha', { nom: entry.nom })));
        if (!fitsPhase(entry.nom, now.faza)) {
          const key = now.faza === 'video' ? 'fy.kutilmoqdaVideo' : 'fy.kutilmoqda';
          return void (await refuse(entry, uiText(key, { nom: entry.nom, id: now.item.id })));
        }
        await fileFor(entry, now.item.id, now.faza);
      } catch (e) {
        if (tirik.current) setMessage(errorText(e));
      } finally {
        polling.current = false;
      }
    };
    const t = setInterval(() => void poll(), watchIntervalMs);
    return () => clearInterval(t);
  }, [mode, state?.pauza, folder, picked, redone, state !== null]);

  // The current step's prompt goes to the clipboard whenever the step changes.
  useEffect(() => {
    if (mode !== 'bittalab' || !step || !state || state.pauza) return;
    const key = `${step.item.id}:${step.faza}`;
    if (lastCopied.current === key) return;
    lastCopied.current = key;
    const text = (step.faza === 'video' ? step.item.videoPrompt : step.item.prompt).trim();
    invokeNusxaYoz(text)
      .then(() => {
        copiedAt.current = Date.now();
        setMessage(uiText(step.faza === 'video' ? 'fy.nusxalandiVideo' : 'fy.nusxalandi', { id: step.item.id }));
      })
      .catch((e: unknown) => setMessage(errorText(e)));
  }, [mode, step?.item.id, step?.faza, state?.pauza, copyAgain]);

  const hoverRef = useRef(hover);
  hoverRef.current = hover;
  const stepRef = useRef(step);
  stepRef.current = step;
  const fileForRef = useRef(fileFor);
  fileForRef.current = fileFor;

  // Files dropped on the window go to the row under the pointer, else the current step.
  useEffect(() => {
    const off = onDragDrop((h) => {
      const row = (document.elementFromPoint(h.x, h.y) as HTMLElement | null)?.closest<HTMLElement>('[data-fy-qator]')?.dataset.fyQator ?? null;
      if (h.tur === 'ustida') return setHover(row);
      if (h.tur === 'chiqdi') return setHover(null);
      setHover(null);
      const s = stateRef.current;
      const id = row ?? hoverRef.current ?? stepRef.current?.item.id ?? null;
      const yol = h.yollar.find((p) => dropExt.test(p));
      if (!s || !id || !yol) return setMessage(uiText('fy.tashlashXato'));
      const faza: Phase = extensionOf(yol) === 'mp4' ? 'video' : 'rasm';
      void fileForRef.current({ yol, nom: getBaseName(yol) }, id, faza).catch((e: unknown) => setMessage(errorText(e)));
    }).catch(() => () => undefined);
    return () => void off.then((f) => f());
  }, []);

  const redo = async (id: string) => {
    if (!state) return;
    const undone = (now: AssistantState): AssistantState => {
      const bajarildi = { ...now.bajarildi };
      const videoBajarildi = { ...now.videoBajarildi };
      delete bajarildi[id];
      delete videoBajarildi[id];
      return { ...now, bajarildi, videoBajarildi };
    };
    if (!(await save(undone))) return;
    setRedone((r) => new Set(r).add(id));
    setPicked(id);
    lastCopied.current = '';
    setCopyAgain((n) => n + 1);
  };

  const skip = async (id: string) => {
    if (state && (await save((now) => ({ ...now, otkazildi: [...now.otkazildi.filter((x) => x !== id), id] })))) setPicked(null);
  };

  const copy = (text: string, done: string) =>
    void invokeNusxaYoz(text)
      .then(() => setMessage(done))
      .catch((e: unknown) => setMessage(errorText(e)));

  const markSample = (nom: string) => {
    // The mark the user saw is turned over, whatever another page stored meanwhile.
    const made = state !== null && isSampleMade(state, nom);
    if (state) void save((now) => (isSampleMade(now, nom) === made ? toggleSampleMade(now, nom) : now));
  };

  const c = state && folder && present ? counts(folder.items, state, present) : null;
  const groups = state && folder ? batchGroups(folder.items, state) : [];
  const waitingOf = (g: (typeof groups)[number]) => (state && present ? g.items.filter((i) => pendingPhase(i, state, present) === 'rasm') : []);
  const firstOpen = groups.find((g) => waitingOf(g).length > 0)?.kalit ?? null;
  const activeStep = state && folder ? activeBatchStep(folder.namunalar, state, firstOpen !== null) : null;
  const samplesShown = state && folder && folder.namunalar.length > 0 && (mode === 'toplam' || samplesWaiting(folder.namunalar, state).length > 0);


  return {
    papka, mode, setMode, state, folder, thumbs, setThumbs, setPicked, pinned, setPinned, message, setMessage, hover,
    remind, busy, proposal, setProposal, present, step, save, refresh, pickMany, pickForGroup, acceptProposal,
    redo, skip, copy, markSample, c, groups, waitingOf, firstOpen, activeStep, samplesShown,
  };
}

export type Assistant = ReturnType<typeof useAssistant>;
