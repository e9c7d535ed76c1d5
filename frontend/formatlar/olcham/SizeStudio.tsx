// The size-comparison studio: list settings and the object list, edited by hand, checked by the
// program and confirmed; edits are stored 600 ms after the last one and when the screen closes.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { useKeyPresence } from '../../ai/KalitlarKartasi';
import { isAiServiceReady, pickAiService, supportsWebSearch, type AiTextService } from '../../ai/sozlamaModeli';
import { languageName } from '../../ui/TilTanlovlari';
import { errorText } from '../../kopruk/buyruqlar';
import { invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz } from '../../kopruk/buyruqlar/ai';
import { uiText } from '../../matnlar';
import { formatDuration } from '../../project';
import { formatMetricLength } from '../../render/olcham/birlik';
import { useTirik } from '../../ui/useTirik';
import { useOnePress } from '../../ui/useOnePress';
import { useReportBusy } from '../../ui/bandHisobot';
import { ScreenEdits } from '../jobRebase';
import { mergeDocuments } from '../../project/birlashtirish';
import { setStageStyle, withService } from './hujjat';
import { ObjectRow, problemText } from './ObjectRow';
import { SizePictures } from './SizePictures';
import { runSizePipeline, sizeStepKey, type SizeAction, type SizePipelineResult, type SizeStep } from './quvur';
import { sizeHolds, sizeMontageItems, sizeNarrationPieces, sizeNarrationStats, sizeScreenTexts, type VoiceMap } from './montaj';
import { ManualVoicePanel } from '../ManualVoicePanel';
import { StudioNotOpened } from '../StudioOchilmadi';
import type { VoiceMatch } from '../ovozPapka';
import { musicMoods } from '../../montaj/musiqa/sintez';
import { buildSizeScene } from './sahna';
import { buildAndSaveSizeMontage, measureSizeVoices, openSizeDoc, placeSizeMusic, readSizeProjectState, sizeDocAsRead, sizeMusicMood, sizeMusicNeeded, watchSizeDoc, writeSizeDoc, putSizeDraft } from './studioIsh';
import {
  addEmptySizeObject,
  canAddSizeObject,
  confirmAllSizeObjects,
  confirmedSizeObjects,
  editSizeObject,
  removeSizeObject,
  sortSizeList,
} from './tahrir';
import { seriousUnconfirmed, sizeProblems, uncheckedSizeObjects } from './tekshiruv';
import { sizeDirections, sizeLimits, sizeSceneBackgrounds, sizeTypes, type SizeDoc, type SizeSettings } from './turlar';
import { LimitedInput, LimitedTextarea } from '../../ui/LimitedText';
import { NarrationLanguageSelect, TextSelect } from '../Tanlovlar';
import { TurnButton } from '../../ui/TurnButton';
import { useCloseFlush } from '../../ui/yopilishdaSaqlash';

export interface SizeStudioProps {
  papka: string;
  /** Start writing the list at once (a project just made by the wizard). */
  yozishBilan?: boolean;
  /** Opens the montage editor on the project. */
  montajOch: () => void;
  orqaga: () => void;
}

/** The studio's line for a finished AI run. */
function resultText(r: SizePipelineResult): string {
  if (r.ok) {
    const jiddiy = seriousUnconfirmed(r.ish).length;
    const soni = r.ish.obyektlar.length;
    return jiddiy > 0 ? uiText('ol.tayyorKamchilik', { soni, jiddiy }) : uiText('ol.tayyor', { soni });
  }
  switch (r.sabab) {
    case 'toxtadi':
      return uiText('ol.toxtatildi');
    case 'sorovsiz':
      return uiText('ol.sorovsiz');
    case 'buzuq': {
      const k = sizeStepKey(r.joy);
      return uiText('qz.buzuq', { joy: uiText(k.kalit, k.qiymatlar) });
    }
    case 'xato':
      return uiText('av.xato', { xato: r.xato });
  }
}

const saveDelay = 600;

/** Scrolls the studio's card of that name into view. */
function goToCard(karta: string): void {
  document.querySelector(`[data-olcham-studio] [data-karta="${karta}"]`)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
}

export function SizeStudio(p: SizeStudioProps): ReactElement {
  const { papka } = p;
  const [doc, setDoc] = useState<SizeDoc | null>(null);
  const [yangiroq, setYangiroq] = useState(false);
  const [xabar, setXabar] = useState<string | null>(null);
  const [xabarXato, setXabarXato] = useState(false);
  /** Shows a line, red when it reports a failure. */
  const sayXabar = (m: string | null, xato = false) => {
    setXabar(m);
    setXabarXato(xato);
  };
  const [sozlamaOchiq, setSozlamaOchiq] = useState(false);
  const [ish, setIsh] = useState<{ qadam: SizeStep; kutish: number; bosh: number } | null>(null);
  const [, setTik] = useState(0);
  const [almashtirSorov, setAlmashtirSorov] = useState(false);
  const [loyihaHolat, setLoyihaHolat] = useState<{ nisbat: string; montaj: boolean; suv: boolean }>({ nisbat: '16:9', montaj: false, suv: false });
  const [qaytaSorov, setQaytaSorov] = useState(false);
  const [sahnaXabar, setSahnaXabar] = useState<string | null>(null);
  const [sahnaXabarXato, setSahnaXabarXato] = useState(false);
  /** Shows a line, red when it reports a failure. */
  const saySahna = (m: string | null, xato = false) => {
    setSahnaXabar(m);
    setSahnaXabarXato(xato);
  };
  const [yigish, setYigish] = useState(false);
  const [ovozsizTaklif, setOvozsizTaklif] = useState(false);
  const [ovozHolat, setOvozHolat] = useState<{ m: VoiceMatch; papka: string } | null>(null);
  const yigToxta = useRef<AbortController | null>(null);
  const { kalitlar } = useKeyPresence();
  const toxta = useRef(false);
  const boshlandi = useRef(false);
  const tirik = useTirik();
  const docRef = useRef<SizeDoc | null>(null);
  docRef.current = doc;
  const show = (d: SizeDoc) => {
    if (!tirik.current) return;
    docRef.current = d;
    setDoc(d);
  };
  const edits = useMemo(
    () =>
      new ScreenEdits<SizeDoc>({
        write: (base, mine) => writeSizeDoc(papka, base, mine),
        show: (d) => show(d),
        failed: (e) => tirik.current && sayXabar(errorText(e), true),
        delay: saveDelay,
        asRead: sizeDocAsRead,
        shown: () => docRef.current,
      }),
    [papka],
  );
  // A page that goes puts what waits as a draft at once; the next page writes it.
  useCloseFlush(
    () => edits.flush(),
    () => {
      putSizeDraft(papka, edits.pending());
      void edits.flush();
    },
  );

  // The document is opened, then followed: what this page's jobs and other pages store shows here.
  useEffect(() => {
    let stop: (() => void) | null = null;
    let live = true;
    void openSizeDoc(papka).then(
      (r) => {
        if (!tirik.current || !live) return;
        setYangiroq(r.yangiroq);
        docRef.current = r.ish;
        setDoc(r.ish);
        if (r.ish !== null && !r.yangiroq) stop = watchSizeDoc(papka, (d) => edits.heard(d));
      },
      (e) => sayXabar(errorText(e), true),
    );
    void readSizeProjectState(papka).then((r) => tirik.current && setLoyihaHolat(r), () => {});
    return () => {
      live = false;
      stop?.();
    };
  }, [papka]);

  const flush = () => edits.flush();

  useReportBusy(ish !== null || yigish);
  const aiRef = useRef(false);
  aiRef.current = ish !== null;
  // Whatever is still waiting is written when the screen closes; music being made and a running AI job stop.
  useEffect(
    () => () => {
      void flush();
      yigToxta.current?.abort();
      if (!aiRef.current) return;
      toxta.current = true;
      void invokeAiBekor().catch(() => {});
    },
    [],
  );

  const save = (d: SizeDoc) => {
    const before = docRef.current;
    if (d === before || ish !== null || before === null) return;
    docRef.current = d;
    setDoc(d);
    edits.edit(before, d);
  };

  // The fields show the texts as typed; checks, counts, pictures and the scene read them as stored.
  const asStored = useMemo(() => (doc ? sizeDocAsRead(doc) : null), [doc]);
  const problems = useMemo(() => (asStored ? sizeProblems(asStored) : []), [asStored]);
  const pieces = useMemo(() => (asStored ? sizeNarrationPieces(asStored) : []), [asStored]);

  // The elapsed seconds of a running step are redrawn every second.
  useEffect(() => {
    if (ish === null) return;
    const t = setInterval(() => setTik((n) => n + 1), 1000);
    return () => clearInterval(t);
  }, [ish !== null]);

  // A job (the list asked, checked or rewritten, the montage built) is starting or running: a second
  // press starts none. The guard answers at the press; `band` shows it only after settings are read.
  const { once } = useOnePress();
  const runAi = (amal: SizeAction) => once(() => runAiNow(amal));
  const runAiNow = async (amal: SizeAction) => {
    if (!doc || ish !== null) return;
    sayXabar(null);
    setAlmashtirSorov(false);
    try {
      const sozlama = await invokeAiSozlamaOqi();
      const own = doc.sozlama.xizmat;
      const xizmat: AiTextService | null =
        own !== 'qolda' && isAiServiceReady(own, kalitlar[own], sozlama) ? own : pickAiService(kalitlar, sozlama);
      if (xizmat === null) {
        sayXabar(uiText('ol.aiKerak'), true);
        return;
      }
      // The job starts from what is stored: not while an edit of the screen failed to save.
      if (!(await flush())) return;
      // What the job last wrote: its next write lays only its own changes since onto the document.
      let base = sizeDocAsRead(docRef.current ?? doc);
      const land = (d: SizeDoc) => {
        const oldin = base;
        const now = mergeDocuments(base, d, docRef.current ?? base);
        base = d;
        docRef.current = now;
        setDoc(now);
        return oldin;
      };
      const start = xizmat === own ? base : withService(base, xizmat);
      toxta.current = false;
      setIsh({ qadam: { qadam: 'royxat', id: '' }, kutish: 0, bosh: Date.now() });
      const r = await runSizePipeline({
        io: {
          aiYoz: async (sorov, kutish) => (await invokeAiYoz(papka, sorov, kutish)).matn,
          // A job that outlives the studio writes nothing: the studio read afresh may hold newer edits.
          ishYoz: async (d) => {
            if (tirik.current) await writeSizeDoc(papka, land(d), d);
          },
        },
        ish: start,
        amal,
        xizmat,
        qidiruvBor: supportsWebSearch(xizmat),
        holat: (qadam, kutish) => tirik.current && setIsh((h) => ({ qadam, kutish, bosh: h?.bosh ?? Date.now() })),
        toxtadimi: () => toxta.current,
        sana: () => new Date().toISOString(),
      });
      if (!tirik.current) return;
      land(r.ish);
      sayXabar(resultText(r));
    } catch (e) {
      if (tirik.current && errorText(e) !== 'bekor') sayXabar(errorText(e), true);
    } finally {
      if (tirik.current) setIsh(null);
    }
  };

  const stop = () => {
    toxta.current = true;
    void invokeAiBekor().catch(() => {});
  };

  useEffect(() => {
    if (!p.yozishBilan || !doc || boshlandi.current || doc.obyektlar.length > 0) return;
    boshlandi.current = true;
    void runAi({ tur: 'yoz' });
  }, [doc]);

  if (yangiroq) return <StudioNotOpened xabar={uiText('ol.yangiroq')} orqaga={p.orqaga} />;
  if (!doc || !asStored) return <StudioNotOpened xabar={xabar} orqaga={p.orqaga} />;

  const s = doc.sozlama;
  const setS = (patch: Partial<SizeSettings>) => save({ ...doc, sozlama: { ...s, ...patch } });
  const sized = doc.obyektlar.filter((o) => o.olcham > 0).map((o) => o.olcham);
  const oraliq = sized.length > 0 ? { min: Math.min(...sized), max: Math.max(...sized) } : null;
  const tasdiq = confirmedSizeObjects(asStored).length;
  const jiddiy = seriousUnconfirmed(asStored).length;
  const tekshirilmagan = asStored.tekshiruv === null ? asStored.obyektlar.length : uncheckedSizeObjects(asStored).length;
  const hammasiTasdiq = doc.obyektlar.length > 0 && doc.obyektlar.every((o) => o.tasdiq || !(o.olcham > 0));
  const umumiy = problems.filter((m) => m.id === '');
  const settingsOpen = sozlamaOchiq || doc.obyektlar.length === 0;
  const band = ish !== null;
  const stepLine = (() => {
    if (ish === null) return '';
    const k = sizeStepKey(ish.qadam);
    const parts = [uiText(k.kalit, k.qiymatlar)];
    if (ish.kutish > 0) parts.push(uiText('ssenariy.band', { soniya: ish.kutish }));
    parts.push(uiText('aqlli.soniya', { soniya: Math.floor((Date.now() - ish.bosh) / 1000) }));
    return parts.join(' — ');
  })();
  const items = sizeMontageItems(asStored);
  const jami = tasdiq;
  const stats = sizeNarrationStats(pieces);
  const estimated = (() => {
    if (items.length === 0) return 0;
    const guess: VoiceMap = s.diktor ? Object.fromEntries(pieces.map((x) => [x.id, { yol: '', uzunlik: Math.round(([...x.matn].length / 14) * 1000) }])) : null;
    const h = sizeHolds(items, { turish: s.turish, matnlar: sizeScreenTexts(asStored), ovozlar: guess });
    return buildSizeScene(items, loyihaHolat.nisbat, { turish: h.turishlar, oxir: h.oxir }, s.yonalish).davomiylik;
  })();
  /** Measures the voices (unless `ovozsiz`), lays the scene, then the music; a stop keeps what is saved. */
  const assemble = (ovozsiz = false) => once(() => assembleNow(ovozsiz));
  const assembleNow = async (ovozsiz: boolean) => {
    if (yigish) return;
    setYigish(true);
    setOvozsizTaklif(false);
    const toxtatish = new AbortController();
    yigToxta.current = toxtatish;
    const stopped = () => {
      if (!toxtatish.signal.aborted) return false;
      if (tirik.current) saySahna(uiText('ol.s.toxtadi'));
      return true;
    };
    try {
      if (!(await flush())) return;
      const d = sizeDocAsRead(docRef.current!);
      let ovozlar: VoiceMap = null;
      if (d.sozlama.diktor && !ovozsiz) {
        saySahna(uiText('ol.s.olchash'));
        const m = await measureSizeVoices(ovozHolat?.papka ?? '', pieces, ovozHolat?.m.bor ?? {});
        if ('yoq' in m) {
          const royxat = m.yoq.slice(0, 8).join(', ') + (m.yoq.length > 8 ? ' ' + uiText('ol.s.yetishmaydi', { n: m.yoq.length - 8 }) : '');
          if (tirik.current) {
            saySahna(uiText('ol.s.ovozYoq', { soni: m.yoq.length, royxat }), true);
            setOvozsizTaklif(true);
          }
          return;
        }
        ovozlar = m.ovozlar;
      }
      if (stopped()) return;
      saySahna(uiText('ol.s.yigilmoqda'));
      const r = await buildAndSaveSizeMontage(papka, d, ovozlar);
      if (!tirik.current) return;
      if (!r.ok) {
        saySahna(uiText(`ol.s.sabab.${r.sabab}`), true);
        return;
      }
      setLoyihaHolat((h) => ({ ...h, montaj: true }));
      const lines = [uiText('ol.s.yigildi', { soni: r.soni, uzunlik: formatDuration(r.sahna.davomiylik) })];
      const mood = sizeMusicMood(d);
      if (mood !== null && sizeMusicNeeded(r.loyiha, mood, r.sahna.davomiylik)) {
        if (stopped()) return;
        saySahna(uiText('ol.s.musiqa', { nom: uiText(`musiqa.kayfiyat.${mood}`) }));
        try {
          await placeSizeMusic(papka, r.loyiha, mood, r.sahna.davomiylik, r.kanal, toxtatish.signal);
          lines.push(uiText('ol.s.musiqaQoyildi'));
        } catch (e) {
          if (stopped()) return;
          lines.push(uiText('ol.s.musiqaXato', { xato: errorText(e) }));
        }
      }
      if (tirik.current) saySahna(lines.join(' '));
    } catch (e) {
      if (tirik.current) saySahna(errorText(e), true);
    } finally {
      yigToxta.current = null;
      if (tirik.current) setYigish(false);
    }
  };
  const write = () => {
    if (doc.obyektlar.length > 0 && !almashtirSorov) {
      setAlmashtirSorov(true);
      return;
    }
    void runAi({ tur: 'yoz' });
  };

  return (
    <div className="qz-studio" data-olcham-studio="">
      <div className="sarlavha">
        <div>
          <h1>{uiText('ol.tugma')}</h1>
          <p className="izoh">{uiText('ol.sozlamaQisqa', { tur: uiText(`ol.tur.${s.tur}`), soni: s.soni, til: languageName(s.til) })}</p>
        </div>
        <button
          type="button"
          className="tugma"
          onClick={() => {
            void edits.leave(p.orqaga);
          }}
        >
          {uiText('loyiha.orqaga')}
        </button>
      </div>

      <section className="qz-panel" data-karta="sozlama">
        <h2>{uiText('ol.sozlama')}</h2>
        {settingsOpen ? (
          <>
            <div className="qz-maydonlar">
              <TextSelect label={uiText('ol.tur')} value={s.tur} choices={sizeTypes} nom={(c) => uiText(`ol.tur.${c}`)} onChange={(v) => setS({ tur: v })} data="tur" />
              <NarrationLanguageSelect value={s.til} onChange={(til) => setS({ til })} />
              <label className="maydon">
                <span>{uiText('ol.soni')}</span>
                <input
                  type="number"
                  min={sizeLimits.soniMin}
                  max={sizeLimits.soniMax}
                  value={s.soni}
                  onChange={(e) => setS({ soni: Math.min(sizeLimits.soniMax, Math.max(sizeLimits.soniMin, Math.round(Number(e.target.value) || 0))) })}
                  data-soni=""
                />
              </label>
            </div>
            <label className="maydon">
              <span>{uiText('ol.mavzu')}</span>
              <LimitedTextarea rows={2} value={doc.mavzu} limit={sizeLimits.mavzu} onText={(mavzu) => save({ ...doc, mavzu })} data-mavzu="" />
            </label>
            <label className="maydon">
              <span>{uiText('ol.sarlavha')}</span>
              <LimitedInput value={doc.sarlavha} limit={sizeLimits.sarlavha} placeholder={uiText('ol.sarlavhaMisol')} onText={(sarlavha) => save({ ...doc, sarlavha })} data-sarlavha="" />
            </label>
            <p className="izoh">{uiText('ol.sarlavhaIzoh')}</p>
            <label className="qz-belgi">
              <input type="checkbox" checked={s.tekshirAvto} onChange={(e) => setS({ tekshirAvto: e.target.checked })} data-tekshir-avto="" />
              {uiText('ol.tekshirAvto')}
            </label>
            <fieldset className="qz-mavzu-tanlov">
              <legend>{uiText('ol.r.sahnaUslub')}</legend>
              {(['real', 'soya'] as const).map((u) => (
                <label key={u}>
                  <input type="radio" name="ol-sahna-uslub" checked={s.sahnaUslub === u} onChange={() => save({ ...doc, sozlama: setStageStyle(s, u) })} data-sahna-uslub={u} />
                  {uiText(`ol.sahnaUslub.${u}`)}
                </label>
              ))}
            </fieldset>
            {s.sahnaUslub === 'soya' && <p className="izoh">{uiText('ol.r.soyaIzoh')}</p>}
            {doc.obyektlar.length > 0 && (
              <button type="button" className="tugma" onClick={() => setSozlamaOchiq(false)}>{uiText('qz.sozlamaYop')}</button>
            )}
          </>
        ) : (
          <>
            {doc.mavzu && <p className="izoh">{[...doc.mavzu].slice(0, 80).join('')}</p>}
            <button type="button" className="tugma" onClick={() => setSozlamaOchiq(true)} data-sozlama-och="">{uiText('qz.sozlamaOch')}</button>
          </>
        )}
      </section>

      <section className="qz-panel" data-karta="royxat">
        <h2>{uiText('ol.royxat')}</h2>
        {doc.obyektlar.length === 0 ? (
          <>
            <p className="qz-bosh">{uiText('ol.bosh')}</p>
            <p className="izoh">{uiText('ol.boshIzoh')}</p>
          </>
        ) : (
          <>
            <p className="izoh" data-olcham-hisob="">
              {[
                uiText('ol.tasdiqSoni', { tasdiq, soni: doc.obyektlar.length }),
                uiText('qz.jiddiySoni', { soni: jiddiy }),
                tekshirilmagan > 0 ? uiText('ol.tekshirilmagan', { soni: tekshirilmagan }) : uiText('qz.tekshirildi'),
                oraliq ? `${formatMetricLength(oraliq.min, s.til)} → ${formatMetricLength(oraliq.max, s.til)}` : '',
              ]
                .filter(Boolean)
                .join(' · ')}
            </p>
            {umumiy.length > 0 && (
              <ul className="qz-belgilar" data-umumiy-muammolar="">
                {umumiy.map((m, i) => (
                  <li key={i} className={m.jiddiy ? 'xato' : 'izoh'} data-kod={m.kod}>
                    <b>{uiText(`ol.k.${m.kod}`)}</b> {problemText(m)}
                    {m.kod === 'tartib' && (
                      <button type="button" className="tugma" onClick={() => save(sortSizeList(doc))} data-tartibla="">{uiText('ol.tartibla')}</button>
                    )}
                  </li>
                ))}
              </ul>
            )}
            <ol className="qz-royxat">
              {doc.obyektlar.map((o, i) => (
                <ObjectRow
                  key={o.id}
                  n={i + 1}
                  obyekt={o}
                  til={s.til}
                  oraliq={oraliq}
                  muammolar={problems.filter((m) => m.id === o.id)}
                  band={band}
                  ozgar={(f) => save(editSizeObject(doc, o.id, f))}
                  ochir={() => save(removeSizeObject(doc, o.id))}
                  qayta={() => void runAi({ tur: 'qayta', id: o.id })}
                />
              ))}
            </ol>
          </>
        )}
        {almashtirSorov && !band && (
          <p className="xato" role="alert" data-almashtir-sorov="">{uiText('ol.almashtirSorov', { soni: doc.obyektlar.length })}</p>
        )}
        <div className="qz-amallar">
          <TurnButton className="tugma asosiy-tugma" disabled={band} onClick={write} data-ai-yoz="">
            {uiText(doc.obyektlar.length > 0 ? 'ol.qaytaYoz' : 'ol.yoz')}
          </TurnButton>
          {doc.obyektlar.length > 0 && (
            <>
              <TurnButton className="tugma" disabled={band || doc.obyektlar.length >= sizeLimits.saqlanadi} onClick={() => void runAi({ tur: 'yana' })} data-ai-yana="">
                {uiText('ol.yana', { soni: sizeLimits.qoshimcha })}
              </TurnButton>
              <TurnButton className="tugma" disabled={band} onClick={() => void runAi({ tur: 'tekshir' })} data-ai-tekshir="">
                {uiText('ol.tekshir')}
              </TurnButton>
              {jiddiy > 0 && (
                <TurnButton className="tugma" disabled={band} onClick={() => void runAi({ tur: 'tuzat' })} data-ai-tuzat="">
                  {uiText('qz.tuzat', { soni: jiddiy })}
                </TurnButton>
              )}
            </>
          )}
          <button type="button" className="tugma" disabled={band || !canAddSizeObject(doc)} onClick={() => save(addEmptySizeObject(doc).ish)} data-obyekt-qosh="">
            {uiText('ol.qolda')}
          </button>
          {doc.obyektlar.length > 0 && (
            <button type="button" className="tugma" disabled={band} onClick={() => save(confirmAllSizeObjects(doc, !hammasiTasdiq))} data-hammasini-tasdiqla="">
              {uiText(hammasiTasdiq ? 'ol.tasdiqBekor' : 'ol.hammasiniTasdiqla')}
            </button>
          )}
        </div>
        {band && (
          <p className="izoh qz-ish" role="status" data-ai-holat="">
            {stepLine}{' '}
            <TurnButton className="tugma" onClick={stop} data-ai-toxtat="">{uiText('ssenariy.toxtat')}</TurnButton>
          </p>
        )}
        {tasdiq > 0 && (
          <p className="izoh" data-tasdiq-izoh="">
            {uiText('ol.tasdiqIzoh', { soni: tasdiq })}{' '}
            <button type="button" className="ol-otish" onClick={() => goToCard('rasmlar')} data-otish="rasmlar">
              {uiText('ol.keyingi')}
            </button>
          </p>
        )}
        {xabar !== null && <p className={xabarXato ? 'xabar xato' : 'xabar qz-holat'} role="status" data-olcham-xabar="">{xabar}</p>}
      </section>

      <SizePictures
        papka={papka}
        doc={asStored}
        band={band}
        sahnagaOtish={items.length > 0 ? () => goToCard('sahna') : null}
        tahrir={(f) => {
          if (docRef.current) save(f(docRef.current));
        }}
      />

      {items.length > 0 && (
        <section className="qz-panel" data-karta="sahna">
          <h2>{uiText('ol.s.sarlavha')}</h2>
          <p className="izoh">{uiText('ol.s.izoh')}</p>
          <div className="qz-maydonlar">
            <label className="maydon">
              <span>{uiText('ol.s.turish', { soniya: (s.turish / 1000).toFixed(1).replace('.', ',') })}</span>
              <input type="range" min={sizeLimits.turishMin} max={sizeLimits.turishMax} step={250} value={s.turish} onChange={(e) => setS({ turish: Number(e.target.value) })} data-turish="" />
            </label>
            <TextSelect label={uiText('ol.s.yonalish')} value={s.yonalish} choices={sizeDirections} nom={(c) => uiText(`ol.s.yonalish.${c}`)} onChange={(v) => setS({ yonalish: v })} data="yonalish" />
            <TextSelect label={uiText('ol.s.fon')} value={s.sahnaFon} choices={sizeSceneBackgrounds} nom={(c) => uiText(`olg.fon.${c}`)} onChange={(v) => setS({ sahnaFon: v })} data="sahna-fon" />
          </div>
          <div className="qz-amallar">
            {(
              [
                ['sir', 'ol.s.sir'],
                ['chizgich', 'ol.s.chizgich'],
                ['sfx', 'ol.s.sfx'],
                ...(s.sahnaUslub === 'soya' ? [['ramka', 'ol.s.ramka'], ['bosqichlar', 'ol.s.bosqichlar']] : []),
              ] as [keyof SizeSettings, string][]
            ).map(([k, kalit]) => (
              <label key={k} className="qz-belgi">
                <input type="checkbox" checked={s[k] === true} onChange={(e) => setS({ [k]: e.target.checked })} data-sahna-sozlama={k} />
                {uiText(kalit)}
              </label>
            ))}
          </div>
          {s.sahnaUslub === 'soya' && s.ramka && !loyihaHolat.suv && <p className="izoh" data-suv-yoq="">{uiText('ol.s.suvBelgiYoq')}</p>}
          <fieldset className="qz-mavzu-tanlov">
            <legend>{uiText('ol.s.diktor')}</legend>
            {([true, false] as const).map((on) => (
              <label key={String(on)}>
                <input type="radio" name="ol-diktor" checked={s.diktor === on} disabled={yigish} onChange={() => setS({ diktor: on })} data-diktor={on ? 'ha' : 'yoq'} />
                {uiText(on ? 'ol.s.ovoz' : 'ol.s.diktorsiz')}
              </label>
            ))}
          </fieldset>
          <label className="maydon">
            <span>{uiText('ol.s.musiqaYasash')}</span>
            <select
              value={s.musiqa ? s.kayfiyat : ''}
              onChange={(e) => setS(e.target.value === '' ? { musiqa: false } : { musiqa: true, kayfiyat: e.target.value })}
              data-kayfiyat=""
            >
              <option value="">{uiText('ol.s.musiqasiz')}</option>
              {musicMoods.map((m) => (
                <option key={m} value={m}>{uiText(`musiqa.kayfiyat.${m}`)}</option>
              ))}
            </select>
          </label>
          <p className="izoh" data-sahna-hisob="">
            {[
              uiText('ol.s.hisob', { tayyor: items.length, jami, uzunlik: formatDuration(estimated) }),
              ...(s.diktor ? [uiText('ol.s.ovozHisob', { bolak: stats.bolaklar, belgi: stats.belgi })] : []),
              ...(s.diktor && ovozHolat !== null ? [uiText('ol.s.diktorBor', { bor: Object.keys(ovozHolat.m.bor).length, jami: pieces.length })] : []),
            ].join(' · ')}
          </p>
          {s.diktor && (
            <ManualVoicePanel
              papka={papka}
              bolaklar={pieces}
              joy="olcham"
              sarlavha={uiText('ol.s.faylSarlavha')}
              izoh={uiText('ol.s.qoldaIzoh')}
              tashlaIzoh={uiText('ol.s.tashlaIzoh')}
              holatga={(m, f) => setOvozHolat({ m, papka: f })}
            />
          )}
          <div className="qz-maydonlar" data-sahna-matnlar="">
            <label className="maydon">
              <span>{uiText('ol.s.intro')}</span>
              <LimitedInput value={doc.sarlavha} limit={sizeLimits.sarlavha} placeholder={uiText('ol.sarlavhaMisol')} onText={(sarlavha) => save({ ...doc, sarlavha })} data-intro-matn="" />
            </label>
            <label className="maydon">
              <span>{uiText('ol.s.outro')}</span>
              <LimitedInput value={doc.outro} limit={sizeLimits.outro} onText={(outro) => save({ ...doc, outro })} data-outro-matn="" />
            </label>
          </div>
          <p className="izoh">{uiText('ol.s.matnIzoh')}</p>
          <details className="qz-korish">
            <summary>{uiText('ol.s.matnlar')}</summary>
            <ol className="qz-korish-royxat">
              {pieces.map((x) => (
                <li key={x.id} data-diktor-bolak={x.id}>
                  <b>{x.id === 'intro' ? uiText('ol.s.intro') : x.id === 'outro' ? uiText('ol.s.outro') : x.id}</b>
                  <pre>{x.matn}</pre>
                </li>
              ))}
            </ol>
          </details>
          {items.length < jami && <p className="izoh">{uiText('ol.s.kesikKam', { soni: jami - items.length })}</p>}
          <div className="qz-amallar">
            <TurnButton
              className="tugma asosiy-tugma"
              disabled={band || yigish}
              onClick={() => {
                if (loyihaHolat.montaj) setQaytaSorov(true);
                else void assemble();
              }}
              data-yig=""
            >
              {uiText(loyihaHolat.montaj ? 'ol.s.qaytaYig' : 'ol.s.yig')}
            </TurnButton>
            {ovozsizTaklif && !yigish && (
              <TurnButton className="tugma" onClick={() => void assemble(true)} data-ovozsiz-yig="">{uiText('ol.s.ovozsizYig')}</TurnButton>
            )}
            {yigish && (
              <TurnButton className="tugma" onClick={() => yigToxta.current?.abort()} data-yig-toxtat="">{uiText('ssenariy.toxtat')}</TurnButton>
            )}
            {loyihaHolat.montaj && !yigish && (
              <button type="button" className="tugma" onClick={() => void edits.leave(p.montajOch)} data-montaj-och="">{uiText('ol.s.keyingi')}</button>
            )}
          </div>
          {qaytaSorov && !yigish && (
            <div className="qz-amallar" role="alert" data-qayta-yig-sorov="">
              <span>{uiText('ol.s.zaxira')}</span>
              <button
                type="button"
                className="tugma"
                onClick={() => {
                  setQaytaSorov(false);
                  void assemble();
                }}
                data-qayta-yig-ha=""
              >
                {uiText('ol.s.zaxiraHa')}
              </button>
              <button type="button" className="tugma" onClick={() => setQaytaSorov(false)}>{uiText('umumiy.bekor')}</button>
            </div>
          )}
          {sahnaXabar !== null && <p className={sahnaXabarXato ? 'xabar xato' : 'xabar qz-holat'} role="status" data-sahna-xabar="">{sahnaXabar}</p>}
        </section>
      )}
    </div>
  );
}
