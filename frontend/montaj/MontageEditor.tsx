// The montage editor of one open project: toolbar, media panel, preview player, inspector and
// timeline with their separators, the keyboard table, the autosave, the media refresh and the
// dialogs. Every edit goes through one entry and is one undo step.
import { Minus, Plus, Scan } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties, type ReactElement, type ReactNode, type SyntheticEvent } from 'react';
import { getProjectLength } from '../project/hujjat';
import { getMediaKind, resolveClipMedia, addMediaFiles } from '../project/manbalar';
import { getBaseName } from '../project/nomlar';
import { makeRandomPicker } from '../project/tahrir/otish';
import { addTrack, removeTrack, updateTrack } from '../project/tahrir/yolaklar';
import { trackKinds } from '../project/hujjat';
import type { Clip, ClipTransform, ProjectDoc, TrackKind } from '../project/turlar';
import type { EditorWindow, MontageSubStep } from '../project/yol';
import { EksportDialog } from '../render/eksport/EksportDialog';
import { PublishWindow } from '../nashr/NashrOynasi';
import { LanguageCopyWindow } from '../nashr/TilNusxaOynasi';
import { RasmNavbatiDialog } from '../rasmlar/RasmNavbatiDialog';
import { elementCatalogue, listTransitions } from '../render/katalog';
import type { WatermarkSettings } from '../render/kompozitor';
import { PlayerPanel } from '../render/prevyu/PlayerPanel';
import { buildAudioPlan } from '../render/reja/ovoz';
import { computeDuckingIntervals } from '../render/reja/pasayish';
import type { MediaResolver } from '../render/reja/turlar';
import { isDesktopShell, toMediaUrl, errorText } from '../kopruk/buyruqlar/asos';
import { placeAudioOnTracks, setProjectScript, type NarratorItem } from '../ovoz/diktor';
import { NarratorDialog, type NarratorApply } from '../ovoz/NarratorDialog';
import { readWordTimingDoc, type WordTimingDoc } from '../ovoz/sozlarHujjati';
import { AssemblyDialog } from './yigish/AssemblyDialog';
import { AqlliMontajDialog } from './aqlli/AqlliMontajDialog';
import { ShortsDialog } from '../formatlar/shorts/ShortsDialog';
import type { SubtitleChoice } from '../ovoz/WordTimingPanel';
import { invokeFayllarTanla, invokePapkaHolati } from '../kopruk/buyruqlar/loyiha';
import { invokeSozlarOqi } from '../kopruk/buyruqlar/ovoz';
import { invokeYordamchiOch } from '../kopruk/buyruqlar/rasmlar';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { imageDrawIo } from '../rasmlar/RasmNavbatiDialog';
import { drawOneScenePicture } from './sahnaChizish';
import { uiText } from '../matnlar';
import { addTextAtPlayhead, splitAtPlayhead, toggleMagnet } from './holat/amallar';
import { placeAutoSubtitles } from './subtitr/joylash';
import { transitionLoopSpan } from './holat/ijro';
import { setClipTransform } from './holat/kadrTahrir';
import { fitZoom, sliderMax, sliderMin, sliderStep, sliderToZoom, zoomIn, zoomOut, zoomToSlider } from './holat/masshtab';
import { applyDrop, type PanelPayload } from './holat/tashlash';
import { named, splitStep, type DropPayload } from './holat/nomliAmallar';
import { EditorToolbar } from './EditorToolbar';
import { InspectorTabs } from './InspectorTabs';
import { KeyboardHelp } from './KeyboardHelp';
import { describeClip } from './klipNomi';
import { libraryAccess, librarySoundName } from './kutubxona';
import { importSrtFile, narrationSubtitleReport, SubtitleLookSelect, SubtitlePanel } from './subtitr/SubtitlePanel';
import { currentOrRecommendedLook, defaultSubtitlePreset, findLook, lookSettings } from './subtitr/korinishlar';
import { matchScenesToNarration, retimeErrorText, scenesDeletedSince } from './yigish/moslash';
import { LibraryPanel } from './LibraryPanel';
import { AutoSfxPanel } from './avto/AutoSfxPanel';
import { runSilenceCut, type SilenceSettings, type SpeechByPath } from './avto/jimlik';
import { SilenceCutPanel } from './avto/SilenceCutPanel';
import { measureClipSources } from './yigish/yigish';
import { MusicPanel } from './musiqa/MusicPanel';
import { keepPlacement, layOrKeep, usePendingPlacements, type Said } from './tutish/kutayotganJoylar';
import { MediaPanel } from './MediaPanel';
import { MontageSubSteps } from './MontajQadamlari';
import { measureMedia } from '../ui/olchash';
import { Timeline } from './Timeline';
import { TransitionPanel } from './TransitionPanel';
import { ChatPanel } from './chat/ChatPanel';
import { useChat } from './chat/useChat';
import { useAutosave } from './useAutosave';
import { useChangesWrittenElsewhere } from './useTashqiOzgarish';
import { useEditorKeys } from './useEditorKeys';
import { useEditorState, type Edit, type EditorState } from './useEditorState';
import { ReadOnlyView, useGatedEditorState } from './tutish/faqatKorish';
import { HoldLine, readOnlyReason } from './tutish/TutishChizigi';
import { useMontajTutishi } from './tutish/useMontajTutishi';
import { invokeMontajQoy } from '../kopruk/buyruqlar/tutish';
import { useFileDrop } from './useFileDrop';
import { useMessageLine } from './useMessageLine';
import { useSpeechIntervals } from './useSpeechIntervals';
import { useMediaRefresh } from './useMediaRefresh';
import { usePanelSizes } from './usePanelSizes';
import { usePlayback } from './usePlayback';

import { editorDialogs, type EditorDialog } from './editorDialogs';
import { readChannelLook } from './loyihaniOch';
import { useChannelLook } from './useKanalKorinishi';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';

export { editorDialogs, type EditorDialog } from './editorDialogs';

/** The windows that change the project: a read-only editor does not open them. */
const projectDialogs: ReadonlySet<EditorDialog> = new Set<EditorDialog>(['yigish', 'aqlli', 'diktor', 'rasmNavbat']);

/** Leaves the field being typed in, so that its change becomes an edit, and lets the page take it in. */
async function commitFieldBeingTyped(): Promise<void> {
  const faol = document.activeElement;
  if (faol instanceof HTMLElement && faol !== document.body && faol.closest('[data-montaj]')) faol.blur();
  await new Promise((tayyor) => setTimeout(tayyor, 0));
}

export interface MontageEditorProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The dialog to open first. */
  dialog?: EditorDialog | null;
  /** Called with the final project once it is saved. */
  yop: (loyiha: ProjectDoc) => void;
  /** The channel's watermark and subtitle template, when the project names a channel. */
  kanalSuvi?: WatermarkSettings | null;
  yozuvShabloni?: string;
  /** The channel's genre template and music volume, when the project names a channel. */
  kanalMusiqa?: { shablon: string; balandlik: number } | null;
  /** Leaves the editor for another project (a language copy made here). */
  loyihaOch?: (papka: string) => void;
  /** Registers the editor's save-now with its owner (the shell asks it before discarding the project). */
  saqlashniUlash?: (saqla: () => Promise<boolean>) => void;
  /** The project's step line under the toolbar; `oyna` opens an editor window (null: none here). */
  /** `ochilmas`: why a window cannot be opened now (the editor only shows the project), else null. */
  qadamChizigi?: (o: { loyiha: ProjectDoc; oyna: (w: EditorWindow) => (() => void) | null; ochilmas: (w: EditorWindow) => string | null }) => ReactNode;
}

export function MontageEditor(p: MontageEditorProps): ReactElement {
  const desktop = isDesktopShell();
  const { xabar, setXabar, ogohlantir, yop: xabarYop } = useMessageLine();
  // One editor of a project holds it; this one edits only while it does, else it shows the stored project.
  const tutish = useMontajTutishi({
    papka: p.papka,
    yoqiq: desktop,
    maydonniYoz: commitFieldBeingTyped,
    yoz: () => saqlash.hozir(),
    oqi: () => hold?.yenila() ?? Promise.resolve(),
    xato: (x) => ogohlantir(errorText(x)),
    ketganQoyilmadi: () => ogohlantir(uiText('montaj.tutishQoyilmadi')),
  });
  const faqatKorish = desktop && tutish.holat.holat !== 'tutadi';
  const s0 = useEditorState(p.loyiha);
  const s = useGatedEditorState(s0, tutish.tahrirMumkin);
  const joriy = s.tarix.joriy;
  const korinadi = s.korinadi;
  const [dialog, setDialog] = useState<EditorDialog | null>(p.dialog ?? null);
  const [yordam, setYordam] = useState(false);
  const [tolaEkran, setTolaEkran] = useState(false);
  const [taymlaynEni, setTaymlaynEni] = useState<number | null>(null);
  // Each fit is counted, so that the timeline also goes back to the start when the zoom stays.
  const [sigdirish, setSigdirish] = useState(0);
  const [ongTab, setOngTab] = useState<'xususiyat' | 'chat'>('xususiyat');
  const { olcham, ajratgich, faol } = usePanelSizes();
  // A read-only editor shows each stored project as it is written, as no undo step and merged with nothing.
  const tashqi = useCallback((...a: Parameters<EditorState['tashqi']>): ReturnType<EditorState['tashqi']> => {
    if (!tutish.ergashadi()) return s0.tashqi(...a);
    s0.almashtir(a[1]);
    return { ziddiyat: [] };
  }, []);
  const hold = useChangesWrittenElsewhere(p.papka, p.loyiha, s.hozir, tashqi, s.saqlandi, s.yuborildi, ogohlantir, desktop);
  // Only the holder writes the project; a write asked for elsewhere (a hold lost meanwhile) writes nothing.
  const yozuvchi = useMemo(() => hold && { ...hold, save: () => (tutish.yozishMumkin() ? hold.save() : Promise.resolve(s0.hozir())) }, [hold]);
  const saqlash = useAutosave(joriy, yozuvchi);
  const { royxat, paketRoyxati, kutubxona, yangila } = useMediaRefresh(p.papka, joriy, s.hammasiga, setXabar, desktop, tutish.yangila);
  const kutubxonaKirish = useMemo(() => (kutubxona ? libraryAccess(kutubxona) : null), [kutubxona]);

  // The channel's look follows the project's channel, picked here or elsewhere.
  const kanal = useChannelLook(joriy.kanalId, p.loyiha.kanalId, {
    kanalSuvi: p.kanalSuvi ?? null,
    yozuvShabloni: p.yozuvShabloni ?? 'oddiy',
    kanalMusiqa: p.kanalMusiqa ?? null,
  });
  const kanalSubtitr = kanal.yozuvShabloni;
  // The narrator window takes the files dropped while it is open.
  useFileDrop(p.papka, s.tahrir, setXabar, desktop && dialog !== 'diktor' && !faqatKorish, joriy, (yol) => void importSrtFile(yol, joriy, kanalSubtitr, s.tahrir, setXabar));
  useEffect(() => p.saqlashniUlash?.(saqlash.hozir), []);
  // A page that goes sends its last write with the release of its hold, or the release alone.
  useCloseFlush(saqlash.hozir, () => {
    if (!desktop) return void saqlash.ket();
    if (!tutish.ketmoqda()) return;
    if (!saqlash.ket(tutish.tutuvchi)) void invokeMontajQoy(p.papka, tutish.tutuvchi).catch(() => undefined);
    tutish.ketdi();
  });
  // A window that changes the project closes once the editor only shows it.
  useEffect(() => {
    if (faqatKorish && tutish.holat.holat === 'korish' && dialog !== null && projectDialogs.has(dialog)) setDialog(null);
  }, [faqatKorish, tutish.holat, dialog]);
  const dialogOch = (d: EditorDialog) => {
    if (!(faqatKorish && projectDialogs.has(d))) setDialog(d);
  };
  // A window that would change the project is off in a read-only editor, and says why.
  const ochilmas = (d: EditorDialog): string | null => (faqatKorish && projectDialogs.has(d) ? uiText(readOnlyReason(tutish.holat)) : null);
  // A field that commits its text only when left holds a change the project does not have yet.
  const [maydonda, setMaydonda] = useState(false);
  const maydonmi = (e: SyntheticEvent) => e.target instanceof HTMLElement && e.target.dataset.ketgandaYoziladi !== undefined;

  const resolve: MediaResolver = useCallback(
    (k: Clip) => resolveClipMedia(k, royxat, paketRoyxati, kutubxonaKirish),
    [royxat, paketRoyxati, kutubxonaKirish],
  );
  const klipNomi = useCallback((k: Clip) => describeClip(k, librarySoundName), []);
  const jami = getProjectLength(korinadi);
  const nutq = useSpeechIntervals(korinadi, resolve);
  const ovoz = useMemo(() => buildAudioPlan(korinadi, resolve, toMediaUrl, nutq.bor), [korinadi, resolve, nutq]);
  const pasayish = useMemo(() => computeDuckingIntervals(korinadi, resolve, toMediaUrl, nutq.bor), [korinadi, resolve, nutq]);

  const otishKlip = s.otish === null ? undefined : joriy.kliplar.find((k) => k.id === s.otish);
  const [otishKuzat, setOtishKuzat] = useState(true);
  const otishOraligi = otishKlip && otishKuzat ? transitionLoopSpan(otishKlip.boshlanish, otishKlip.otish?.davomiylik ?? 0) : null;
  const ijro = usePlayback(jami, ovoz, otishOraligi);

  const tahrir = s.tahrir;
  const ayt = useCallback((x: Said) => (x.ogoh ? ogohlantir : setXabar)(x.matn), []);
  // A result that finished while no editor held the project (music, a scene picture) is laid once this one holds.
  // A waiting line whose file another page laid meanwhile says so.
  const xabarMatni = useRef<string | null>(null);
  xabarMatni.current = xabar?.matn ?? null;
  usePendingPlacements(p.papka, tahrir, !faqatKorish, ayt, (nom) => {
    if (xabarMatni.current === uiText('montaj.joylashKutadi', { nom })) setXabar(uiText('montaj.joylashBoshqada', { nom }));
  });
  const jonli = useCallback((f: Edit | null) => s.vaqtincha(f === null ? null : f(joriy)), [joriy]);

  const tanlangan = s.tanlov.length > 0 ? (korinadi.kliplar.find((k) => k.id === s.tanlov[0]) ?? null) : null;
  const yangiYozuv = uiText('montaj.yangiYozuv');
  const yozuvYolagi = uiText('yolakTur.matn');
  const yozuvShabloni = kanal.yozuvShabloni;

  const sigdir = () => {
    s.setZoom(fitZoom(taymlaynEni, jami));
    setSigdirish((n) => n + 1);
  };

  useEditorKeys({
    joriy,
    tahrir,
    amal: s.amal,
    qaytar: s.qaytar,
    takrorla: s.takrorla,
    tanlov: s.tanlov,
    setTanlov: s.setTanlov,
    otish: s.otish,
    setOtish: s.setOtish,
    pleyhedOl: ijro.soat.get,
    setPleyhed: ijro.setPleyhed,
    setTezlik: ijro.setTezlik,
    setZoom: s.setZoom,
    sigdir,
    setYopishish: s.setYopishish,
    tolaEkran,
    setTolaEkran,
    yordam,
    setYordam,
    dialogOchiq: dialog !== null,
    faqatKorish,
    yangiYozuv,
    yozuvYolagi,
    yozuvShabloni,
  });

  // The conversation and its running job live here, above the right panel's tabs.
  const chat = useChat({
    papka: p.papka,
    loyiha: joriy,
    tahrir,
    amal: s.amal,
    hozir: s.hozir,
    pleyhedOl: ijro.soat.get,
    setPleyhed: ijro.setPleyhed,
    tanlanganKlip: tanlangan?.id ?? null,
    klipYoli: (k) => resolve(k)?.yol ?? null,
    yangila,
  });

  // Selecting a transition stops playback, so that the playhead may follow it.
  useEffect(() => {
    if (s.otish !== null) ijro.setTezlik(0);
  }, [s.otish]);

  // Leaving hands over the project as saved, with the changes that arrived during the save.
  const chiqish = async () => {
    ijro.setTezlik(0);
    if (await saqlash.hozir()) p.yop(s.hozir());
  };

  const tasodifiy = useMemo(() => makeRandomPicker(listTransitions(elementCatalogue).map((o) => o.id)), []);
  const tashlaTexts = { yangiYozuv, yozuvYolagi, shaklYolagi: uiText('yolakTur.matn'), tasodifiy };
  const tashla = (yuk: PanelPayload, yolakId: string | null, ms: number) => {
    // A random transition's kind is picked once, so that a replay of the drop picks the same.
    const aniq: DropPayload = yuk.tur === 'otish' && yuk.id === 'tasodifiy' ? { tur: 'otish', id: tasodifiy() } : yuk;
    const r = s.amal((l) => applyDrop(l, aniq, yolakId, ms, tashlaTexts), named('tashla', aniq, yolakId, ms, yangiYozuv, yozuvYolagi, tashlaTexts.shaklYolagi));
    if (r.xabar) (r.xabar.ogoh ? ogohlantir : setXabar)(uiText(r.xabar.kalit, r.xabar.qiymatlar));
  };

  const faylQosh = async () => {
    try {
      const yollar = await invokeFayllarTanla(uiText('media.qoshSarlavha'));
      if (yollar.length === 0) return;
      // The files are served for measuring only once granted, as a drop grants them.
      await invokeMediaRuxsat(yollar);
      const fayllar = await Promise.all(yollar.map(async (yol) => ({ yol, uzunlik: await measureMedia(yol, getMediaKind(yol)) })));
      const r = s.amal((l) => addMediaFiles(l, fayllar));
      if (r.rad.length > 0) ogohlantir(uiText('media.rad', { nomlar: r.rad.join(', ') }));
    } catch (x) {
      ogohlantir(errorText(x));
    }
  };

  // Placed on the project as it is when called: a synthesis that ran for minutes keeps every edit
  // made meanwhile.
  const diktorQosh = (items: NarratorItem[], skript: string): NarratorApply => {
    const r = s.amal((l) => {
      const o = placeAudioOnTracks(l, items, { diktor: uiText('yolakTur.ovoz'), musiqa: uiText('yolakTur.musiqa') });
      return o.qulf ? { loyiha: l, qulf: true } : { loyiha: setProjectScript(o.loyiha, skript), qulf: false };
    });
    return r.qulf ? { xato: uiText('diktor.qulf') } : { loyiha: r.loyiha };
  };

  const subtitrYarat = (hujjat: WordTimingDoc, o: SubtitleChoice): string | null => {
    const n = hujjat.natija;
    if (n === null) return uiText('subtitr.bosh');
    const nutq = (yol: string) => hujjat.tahlil.find((t) => t.yol === yol)?.oraliq;
    const look = o.korinish === null ? undefined : findLook(o.korinish);
    const r = s.amal((l) => {
      const variant = look ? { element: look.element, uslub: lookSettings(look, l.nisbat) } : { element: yozuvShabloni };
      const x = placeAutoSubtitles(l, n, nutq, { uzunlik: o.uzunlik, ...variant, nom: uiText('srt.yolak') });
      return x.xato === null ? x : { ...x, loyiha: l };
    });
    if (r.xato !== null) return uiText(r.xato === 'qulf' ? 'subtitr.qulf' : 'subtitr.bosh');
    const hisobot = narrationSubtitleReport(r);
    (hisobot.ogoh ? ogohlantir : setXabar)(hisobot.matn);
    return null;
  };

  const sahnalarniMoslash = async (hujjat: WordTimingDoc): Promise<string | null> => {
    const n = hujjat.natija;
    if (n === null) return uiText('subtitr.bosh');
    const nutq = (yol: string) => hujjat.tahlil.find((t) => t.yol === yol)?.oraliq;
    const oldin = s.hozir();
    const uzunliklar = await measureClipSources(oldin, async (k) => {
      const m = resolve(k);
      return m === null ? null : measureMedia(m.yol, 'video');
    });
    const r = s.amal((l) => {
      const x = matchScenesToNarration(l, n, nutq, uzunliklar);
      return { ...x, loyiha: x.xato === null ? x.loyiha : l, ochirildi: scenesDeletedSince(oldin, l) };
    });
    if (r.xato !== null) return uiText(retimeErrorText[r.xato]);
    const qatorlar = [uiText('sahnaMoslash.natija', { son: r.son })];
    if (r.topilmadi.length > 0) qatorlar.push(uiText('sahnaMoslash.topilmadi', { royxat: r.topilmadi.join(', ') }));
    if (r.ochirildi.length > 0) qatorlar.push(uiText('sahnaMoslash.ochirildi', { royxat: r.ochirildi.join(', ') }));
    if (r.sekinlashdi.length > 0) qatorlar.push(uiText('sahnaMoslash.sekin', { royxat: r.sekinlashdi.join(', ') }));
    if (r.yetmaydi.length > 0) qatorlar.push(uiText('sahnaMoslash.yetmaydi', { royxat: r.yetmaydi.join(', ') }));
    (qatorlar.length > 1 ? ogohlantir : setXabar)(qatorlar.join(' '));
    return null;
  };

  const jimlikKes = async (o: SilenceSettings, nutq: SpeechByPath): Promise<{ qatorlar: string[] } | { xato: string }> => {
    const hujjat = readWordTimingDoc(await invokeSozlarOqi(p.papka).catch(() => null)).hujjat;
    const uzunliklar = await measureClipSources(s.hozir(), async (k) => {
      const m = resolve(k);
      return m === null ? null : measureMedia(m.yol, 'video');
    });
    const r = s.amal((l) => {
      const x = runSilenceCut(l, nutq, o, hujjat, uiText('srt.yolak'), uzunliklar);
      return x.xato === null ? x : { ...x, loyiha: l };
    });
    if (r.xato !== null) return { xato: uiText(r.xato === 'qulf' ? 'jimlik.qulf' : 'jimlik.yoq') };
    const qatorlar = [uiText('jimlik.natija', { son: r.son, vaqt: (r.qisqardi / 1000).toFixed(1) })];
    if (r.subtitr !== null) qatorlar.push(uiText(r.subtitr === 'yangi' ? 'jimlik.subtitr' : 'jimlik.subtitrEski'));
    if (r.sahna !== null) qatorlar.push(uiText(r.sahna === 'yangi' ? 'jimlik.sahna' : 'jimlik.sahnaEski'));
    if (r.qolda > 0) qatorlar.push(uiText('jimlik.qolda', { son: r.qolda }));
    (r.subtitr === 'eski' || r.sahna === 'eski' || r.qolda > 0 ? ogohlantir : setXabar)(qatorlar.join(' '));
    return { qatorlar };
  };

  const sahnaChiz = async (sahna: string): Promise<void> => {
    try {
      const r = await drawOneScenePicture(sahna, {
        papka: p.papka,
        loyiha: joriy,
        promptlar: async () => (await invokePapkaHolati(p.papka)).promptlar,
        io: imageDrawIo,
        kutish: (soniya) => setXabar(uiText('rasmAi.kutish', { soniya })),
      });
      if ('xabar' in r) return setXabar(r.xabar);
      yangila();
      // The hold may have moved while it was drawn: the picture then waits for the editor that holds.
      layOrKeep(p.papka, r.joy, tahrir, ayt);
    } catch (x) {
      const matn = errorText(x);
      if (matn !== 'bekor') ogohlantir(matn);
    }
  };

  const transformJonli = (id: string, qism: Partial<ClipTransform>) => s.vaqtincha(setClipTransform(joriy, id, qism, ijro.soat.get()));
  const transformTugat = (id: string, qism: Partial<ClipTransform> | null) => {
    s.vaqtincha(null);
    if (qism) tahrir((l) => setClipTransform(l, id, qism, ijro.soat.get()));
  };

  const [panelSudrov, setPanelSudrov] = useState(false);
  const [mediaTab, setMediaTab] = useState<{ tab: 'ovoz' } | null>(null);
  const subStepOch = (q: MontageSubStep | 'seo') => {
    if (q === 'musiqa') setMediaTab({ tab: 'ovoz' });
    else dialogOch(q === 'ovoz' ? 'diktor' : q);
  };

  const panelUslubi = { ['--chap-en' as string]: `${olcham.chap}px`, ['--ong-en' as string]: `${olcham.ong}px`, ['--taymlayn-boyi' as string]: `${olcham.taymlayn}px` } as CSSProperties;
  const ajrat = (qaysi: 'chap' | 'ong' | 'taymlayn', sinf: string) => (
    <button type="button" className={`m-ajrat ${sinf}${faol === qaysi ? ' faol' : ''}`} title={uiText('montaj.ajratgich')} aria-label={uiText('montaj.ajratgich')} {...ajratgich(qaysi)} />
  );

  return (
    <ReadOnlyView.Provider value={faqatKorish}>
    <div
      className={faqatKorish ? 'montaj faqat-korish' : 'montaj'}
      data-montaj=""
      data-tutish={tutish.holat.holat}
      style={panelUslubi}
      onInput={(e) => maydonmi(e) && setMaydonda(true)}
      onBlur={(e) => maydonmi(e) && setMaydonda(false)}
    >
      <EditorToolbar
        nom={joriy.nom}
        holat={maydonda && saqlash.holat.holat === 'tayyor' ? 'kutilmoqda' : saqlash.holat.holat}
        chiqish={() => void chiqish()}
        qaytarBor={s.tarix.oldingi.length > 0}
        takrorlaBor={s.tarix.keyingi.length > 0}
        qaytar={s.qaytar}
        takrorla={s.takrorla}
        bolish={() => {
          const ms = ijro.soat.get();
          const l = s.hozir();
          tahrir((x) => splitAtPlayhead(x, s.tanlov, ms), splitStep(l, splitAtPlayhead(l, s.tanlov, ms), ms) ?? undefined);
        }}
        yopishish={s.yopishish}
        yopishishAlmashtir={() => s.setYopishish((v) => !v)}
        magnit={joriy.magnit}
        magnitAlmashtir={() => tahrir(toggleMagnet, named('magnit', !s.hozir().magnit))}
        yozuvQosh={() => {
          const ms = ijro.soat.get();
          const r = s.amal((l) => addTextAtPlayhead(l, yangiYozuv, ms, yozuvShabloni, yozuvYolagi));
          if (r.id !== null) s.setTanlov([r.id]);
        }}
        shaklQosh={(element) => tashla({ tur: 'shakl', element }, null, ijro.soat.get())}
        yordam={() => setYordam(true)}
        aiYordamchi={() => setOngTab('chat')}
        eksport={desktop ? () => setDialog('eksport') : null}
        nashr={desktop ? () => setDialog('seo') : null}
        tillar={desktop && p.loyihaOch ? () => setDialog('tillar') : null}
        rasmNavbat={desktop ? () => dialogOch('rasmNavbat') : null}
        yordamchi={desktop ? () => void invokeYordamchiOch(p.papka).catch((x: unknown) => ogohlantir(errorText(x))) : null}
        diktor={desktop ? () => dialogOch('diktor') : null}
        yigish={desktop ? () => dialogOch('yigish') : null}
        aqlli={desktop ? () => dialogOch('aqlli') : null}
        shorts={desktop && p.loyihaOch ? () => setDialog('shorts') : null}
        vertikal={joriy.nisbat === '9:16'}
      />
      {desktop &&
        p.qadamChizigi?.({
          loyiha: joriy,
          oyna: (w) => {
            const d = editorDialogs.find((x) => x === w);
            return d === undefined ? null : () => dialogOch(d);
          },
          ochilmas: (w) => {
            const d = editorDialogs.find((x) => x === w);
            return d === undefined ? null : ochilmas(d);
          },
        })}
      {desktop && <MontageSubSteps papka={p.papka} loyiha={joriy} och={subStepOch} ochilmas={(q) => (q === 'musiqa' ? null : ochilmas(q === 'ovoz' ? 'diktor' : q))} xato={ogohlantir} />}
      <HoldLine h={tutish.holat} ol={tutish.ol} />
      {saqlash.holat.holat === 'xato' && (
        <p className="m-xato" role="alert">
          {uiText('montaj.saqlashXato', { xato: saqlash.holat.xato ?? '' })}
        </p>
      )}
      {xabar !== null && (
        <p className={xabar.ogoh ? 'm-xabar ogoh' : 'm-xabar'} role="status">
          <span data-xabar="">{xabar.matn}</span>
          {xabar.ogoh && (
            <button type="button" className="m-xabar-yop" title={uiText('mq.yop')} aria-label={uiText('mq.yop')} onClick={xabarYop}>
              ×
            </button>
          )}
        </p>
      )}
      <div className="m-yuqori">
        <MediaPanel
          loyiha={joriy}
          royxat={royxat}
          paketRoyxati={paketRoyxati}
          zoom={s.zoom}
          eni={olcham.chap}
          qosh={(yuk) => tashla(yuk, null, ijro.soat.get())}
          tashla={tashla}
          faylQosh={desktop ? () => void faylQosh() : null}
          ovozBolimi={(tutqich) => (
            <div className="mp-ovoz">
              <fieldset className="m-xus-qobiq" disabled={faqatKorish}>
              <MusicPanel
                papka={p.papka}
                loyiha={joriy}
                tahrir={tahrir}
                xabar={setXabar}
                ogohlantir={ogohlantir}
                yoqiq={desktop}
                shablon={kanal.kanalMusiqa?.shablon ?? null}
                balandlik={kanal.kanalMusiqa?.balandlik ?? null}
              />
              <AutoSfxPanel loyiha={joriy} tahrir={tahrir} amal={s.amal} xabar={setXabar} />
              </fieldset>
              <LibraryPanel papka={kutubxona} qosh={(yuk) => tashla(yuk, null, ijro.soat.get())} tutqich={tutqich} />
            </div>
          )}
          tabOch={mediaTab}
          sudrov={setPanelSudrov}
          subtitrBolimi={
            <fieldset className="m-xus-qobiq" disabled={faqatKorish}>
              <SubtitlePanel papka={p.papka} loyiha={joriy} tahrir={tahrir} amal={s.amal} xabar={setXabar} kanalSubtitr={kanalSubtitr} yoqiq={desktop} />
            </fieldset>
          }
        />
        {ajrat('chap', 'eni')}
        <PlayerPanel
          loyiha={korinadi}
          resolve={resolve}
          pleyhed={ijro.pleyhed}
          soat={ijro.soat}
          jami={jami}
          tezlik={ijro.tezlik}
          ovozOqilmadi={ijro.ovozOqilmadi}
          ijroAlmashtir={() => ijro.setTezlik((v) => (v === 0 ? 1 : 0))}
          tolaEkran={tolaEkran}
          setTolaEkran={setTolaEkran}
          tanlangan={tanlangan}
          tanla={(id) => s.setTanlov(id === null ? [] : [id])}
          jonli={transformJonli}
          tugat={transformTugat}
          faqatKorish={faqatKorish}
          nomlar={s.nomlar}
          suv={korinadi.suv ? kanal.kanalSuvi : null}
          klipNomi={klipNomi}
        />
        {ajrat('ong', 'eni')}
        <aside className={ongTab === 'chat' ? 'm-xususiyat chat' : 'm-xususiyat'} data-xususiyat="">
          <div className="m-xus-tablar" role="tablist">
            {(['xususiyat', 'chat'] as const).map((t) => (
              <button key={t} type="button" role="tab" aria-selected={ongTab === t} className={ongTab === t ? 'faol' : ''} data-ong-tab={t} onClick={() => setOngTab(t)}>
                {uiText(t === 'chat' ? 'montaj.tabChat' : 'montaj.tabXususiyat')}
              </button>
            ))}
          </div>
          {ongTab === 'chat' ? (
            <fieldset className="m-xus-qobiq" disabled={faqatKorish}>
              <ChatPanel c={chat} loyiha={joriy} pleyhed={ijro.pleyhed} setPleyhed={ijro.setPleyhed} />
            </fieldset>
          ) : s.otish !== null && tanlangan === null ? (
            <fieldset className="m-xus-qobiq" disabled={faqatKorish}>
              <TransitionPanel loyiha={korinadi} klipId={s.otish} tahrir={tahrir} kuzat={otishKuzat} setKuzat={setOtishKuzat} />
            </fieldset>
          ) : (
          <InspectorTabs
            klip={tanlangan}
            kalit={tanlangan === null ? '' : s.kalit(tanlangan.id)}
            tanlanganSoni={s.tanlov.length}
            loyiha={korinadi}
            pleyhed={ijro.pleyhed}
            pleyhedOl={ijro.soat.get}
            setPleyhed={ijro.setPleyhed}
            tahrir={tahrir}
            jonli={jonli}
            klipNomi={klipNomi}
            royxat={royxat}
            faylYoli={(k) => resolve(k)?.yol ?? null}
            sahnaChiz={desktop ? sahnaChiz : null}
          />
          )}
        </aside>
      </div>
      {ajrat('taymlayn', 'boyi')}
      <div className="m-taymlayn">
        <div className="m-tasboblar">
          <select
            className="m-yolak-qosh"
            aria-label={uiText('montaj.yolakQosh')}
            title={uiText('montaj.yolakQosh')}
            value=""
            data-yolak-qosh=""
            disabled={faqatKorish}
            onChange={(e) => {
              const tur = e.target.value as TrackKind;
              if (!tur) return;
              const nom = `${uiText(`yolakTur.${tur}`)} ${s.hozir().yolaklar.filter((y) => y.tur === tur).length + 1}`;
              const r = s.amal((l) => addTrack(l, tur, nom), named('yolakQosh', tur, nom));
              s.setQoshilgan((q) => new Set([...q, r.id]));
            }}
          >
            <option value="">{uiText('montaj.yolakQoshQisqa')}</option>
            {trackKinds.map((t) => (
              <option key={t} value={t}>
                {uiText(`yolakTur.${t}`)}
              </option>
            ))}
          </select>
          <span className="izoh">{getBaseName(p.papka)}</span>
          <div className="m-oxiri">
            <button type="button" className="ik-tugma" title={uiText('montaj.kichraytir')} aria-label={uiText('montaj.kichraytir')} onClick={() => s.setZoom(zoomOut)}>
              <Minus />
            </button>
            <input
              type="range"
              aria-label={uiText('montaj.masshtab')}
              title={uiText('montaj.masshtab')}
              min={sliderMin}
              max={sliderMax}
              step={sliderStep}
              value={zoomToSlider(s.zoom)}
              onChange={(e) => s.setZoom(sliderToZoom(Number(e.target.value)))}
            />
            <button type="button" className="ik-tugma" title={uiText('montaj.kattalashtir')} aria-label={uiText('montaj.kattalashtir')} onClick={() => s.setZoom(zoomIn)}>
              <Plus />
            </button>
            <button type="button" className="ik-tugma" title={uiText('montaj.sigdir')} aria-label={uiText('montaj.sigdir')} onClick={sigdir}>
              <Scan />
            </button>
          </div>
        </div>
        <Timeline
          loyiha={korinadi}
          zoom={s.zoom}
          soat={ijro.soat}
          tanlov={s.tanlov}
          otish={s.otish}
          yopishish={s.yopishish}
          qoshilganYolaklar={s.qoshilgan}
          nomlar={s.nomlar}
          panelSudrov={panelSudrov}
          pasayish={pasayish}
          setTanlov={s.setTanlov}
          setOtish={s.setOtish}
          setPleyhed={ijro.setPleyhed}
          setZoom={s.setZoom}
          sigdirish={sigdirish}
          vaqtincha={s.vaqtincha}
          saqla={tahrir}
          yolakOzgar={(id, m) => tahrir((l) => updateTrack(l, id, m))}
          yolakOchir={(id) => {
            tahrir((l) => removeTrack(l, id), named('yolakOchir', id));
            s.setQoshilgan((q) => new Set([...q].filter((x) => x !== id)));
          }}
          klipNomi={klipNomi}
          rasmUrl={(k) => {
            const m = resolve(k);
            return m && m.turi === 'rasm' ? toMediaUrl(m.yol) : null;
          }}
          videoUrl={(k) => {
            const m = resolve(k);
            return m && m.turi === 'video' ? toMediaUrl(m.yol) : null;
          }}
          ovozUrl={(k) => {
            const m = resolve(k);
            return m && m.turi === 'ovoz' ? toMediaUrl(m.yol) : null;
          }}
          eniOzgar={setTaymlaynEni}
          magnitTutdi={() => setXabar(uiText('taymlayn.magnitTutdi'))}
        />
      </div>
      {yordam && <KeyboardHelp yop={() => setYordam(false)} />}
      {dialog === 'yigish' && (
        <AssemblyDialog
          papka={p.papka}
          loyiha={joriy}
          subtitrElementi={yozuvShabloni}
          klipYoli={(k) => resolve(k)?.yol ?? null}
          qollash={s.amal}
          yop={() => setDialog(null)}
        />
      )}
      {dialog === 'aqlli' && (
        <AqlliMontajDialog
          papka={p.papka}
          loyiha={joriy}
          klipYoli={(k) => resolve(k)?.yol ?? null}
          qollash={s.amal}
          setPleyhed={ijro.setPleyhed}
          yop={() => setDialog(null)}
        />
      )}
      {dialog === 'shorts' && p.loyihaOch && (
        <ShortsDialog
          loyiha={joriy}
          papka={p.papka}
          tanlangan={s.tanlov}
          pleyhedOl={ijro.soat.get}
          klipFayli={(k) => resolve(k)}
          subtitrNom={uiText('srt.yolak')}
          yop={() => setDialog(null)}
          och={p.loyihaOch}
        />
      )}
      {dialog === 'seo' && (
        <PublishWindow papka={p.papka} loyiha={joriy} pleyhedOl={ijro.soat.get} klipFayli={resolve} paket={paketRoyxati} yop={() => setDialog(null)} />
      )}
      {dialog === 'tillar' && p.loyihaOch && <LanguageCopyWindow papka={p.papka} loyiha={joriy} yop={() => setDialog(null)} och={p.loyihaOch} />}
      {dialog === 'rasmNavbat' && (
        <RasmNavbatiDialog
          papka={p.papka}
          loyiha={joriy}
          tahrir={tahrir}
          qoyilmadi={(sahna, nom) => {
            keepPlacement(p.papka, { tur: 'sahna', sahna, nom });
            return uiText('montaj.joylashKutadi', { nom });
          }}
          yangila={yangila}
          yop={() => setDialog(null)}
        />
      )}
      {dialog === 'diktor' && (
        <NarratorDialog
          loyiha={joriy}
          papka={p.papka}
          qosh={diktorQosh}
          subtitr={subtitrYarat}
          sahnalar={sahnalarniMoslash}
          korinish={{
            bosh: currentOrRecommendedLook(joriy, kanalSubtitr),
            maydon: (qiymat, ozgar, disabled) => (
              <SubtitleLookSelect qiymat={qiymat} tavsiya={defaultSubtitlePreset({ kanalSubtitr, nisbat: joriy.nisbat })} ozgar={ozgar} disabled={disabled} />
            ),
          }}
          jimlik={(ozgardi, band) => <SilenceCutPanel loyiha={joriy} ozgardi={ozgardi} dialogBand={band} faylYoli={(k) => resolve(k)?.yol ?? null} kes={jimlikKes} />}
          yop={() => setDialog(null)}
          skriptQoldi={() => ogohlantir(uiText('diktor.skriptQoldi'))}
        />
      )}
      {dialog === 'eksport' && (
        <EksportDialog
          loyiha={joriy}
          jami={getProjectLength(joriy)}
          resolve={resolve}
          papka={p.papka}
          suv={kanal.kanalSuvi}
          suvOqi={async () => (await readChannelLook(s.hozir().kanalId)).kanalSuvi}
          yop={() => setDialog(null)}
          suvAlmashtir={faqatKorish ? null : () => tahrir((l) => ({ ...l, suv: !l.suv }))}
          klipNomi={klipNomi}
          nutqOraliqlari={nutq.ol}
        />
      )}
    </div>
    </ReadOnlyView.Provider>
  );
}
