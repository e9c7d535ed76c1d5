// The smart-montage window: mark types and pass settings, the request plan, the run (AI or by hand),
// the apply-from-saved and remove actions, and the list of placed marks.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { aiTextServices, isAiServiceReady, pickAiService, type AiTextService } from '../../ai/sozlamaModeli';
import { changeWorkText } from '../../kopruk/ishHujjati';
import { errorText, invokePapkaHolati, invokeSozlarOqi } from '../../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import { invokeAqlliOqi } from '../../kopruk/buyruqlar/loyiha';
import type { AiSettings, KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { invokeNusxaYoz } from '../../kopruk/buyruqlar/yadro';
import { uiText } from '../../matnlar';
import { formatDuration } from '../../project/nomlar';
import { smartCameraLevels, smartShotRange } from '../../project/tahrir/aqlliKamera';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { Operation } from '../useEditorState';
import { readWordTimingDoc, type WordTimingDoc } from '../../ovoz/sozlarHujjati';
import { LoadingDialog, ModalDialog } from '../../ui/ModalDialog';
import { probeMediaDuration } from '../../ui/mediaPrevyu';
import { StopOrClose } from '../../ui/ToxtatYopish';
import { useEscapeKey } from '../../ui/useEscapeKey';
import { readSilenceChoice } from '../avto/jimlik';
import { narrationSpeech } from '../avto/ovozNutqi';
import { chatFileName, parseSmartChat } from '../chat/hujjat';
import { measureClipSources } from '../yigish/yigish';
import { groupScenesForMarks, marksSystemPrompt, parseMarksReply, sceneDescriptions } from './bolimlar';
import { boxFormatFor, layMarks, laySmartPass, mergeSectionMarks, objectsToLocate, planMarkRequests, runSmartMontage, shownScenes, type MarksInput, type Progress, type SmartIo, type SmartPassReport, type SmartProject } from './ish';
import { isSmartMark, removeSmartMarks } from './joylash';
import { assignCandidateIds, densities, isNewerSmartMarks, markTypes, parseSmartMarks, smartMarksFile, type SmartMarksDoc, type SmartSettings } from './natija';
import { markSmartApplied, scenePicture, stillLikePredicate } from './tashqi';

type Service = AiTextService | 'qolda';
const services: readonly Service[] = [...aiTextServices, 'qolda'];
const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

export interface AqlliMontajDialogProps {
  papka: string;
  loyiha: ProjectDoc;
  /** A clip's file on disk, for pictures and source lengths. */
  klipYoli: (k: Clip) => string | null;
  /** Runs an operation on the project as it is then, as one edit, and answers its report. */
  qollash: <R extends { loyiha: ProjectDoc }>(f: Operation<R>) => R;
  setPleyhed: (ms: number) => void;
  yop: () => void;
}

interface Loaded {
  fayl: SmartMarksDoc;
  vaqt: WordTimingDoc | null;
  kalitlar: KeyPresence;
  ai: AiSettings;
  tavsiflar: Map<string, string>;
  rasmlar: string[];
  videolar: string[];
  korsatmalar: string[];
  /** The stored marks document was written by a newer program: nothing here writes over it. */
  yangiroq: boolean;
}

/** Sets the run's stop flag and cancels the AI request under way. */
function stopRun(toxta: { current: boolean }): void {
  toxta.current = true;
  void invokeAiBekor().catch(() => {});
}

const serviceLabel = (x: Service) => (x === 'qolda' ? uiText('ai.qolda') : uiText(`kalit.${x}`));
const messageOf = (x: unknown) => errorText(x).replace(/^Error: /, '');

export function AqlliMontajDialog(p: AqlliMontajDialogProps): ReactElement {
  const [yuklandi, setYuklandi] = useState<Loaded | null>(null);
  const [yuklashXato, setYuklashXato] = useState<string | null>(null);
  const [sozlama, setSozlama] = useState<SmartSettings | null>(null);
  const [xizmat, setXizmat] = useState<Service>('qolda');
  const [holat, setHolat] = useState<string | null>(null);
  const [qatorlar, setQatorlar] = useState<string[]>([]);
  const [ogohlar, setOgohlar] = useState<string[]>([]);
  // The report is written under the settings: bring it into sight when a run fills it.
  const hisobotRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (qatorlar.length > 0 || ogohlar.length > 0) hisobotRef.current?.scrollIntoView({ block: 'nearest' });
  }, [qatorlar, ogohlar]);
  const [xato, setXato] = useState<string | null>(null);
  const [javoblar, setJavoblar] = useState<Record<string, string>>({});
  const [nusxa, setNusxa] = useState<string | null>(null);
  const toxta = useRef(false);
  const tirik = useRef(true);
  const loyihaRef = useRef(p.loyiha);
  loyihaRef.current = p.loyiha;

  useEffect(() => {
    tirik.current = true;
    void (async () => {
      try {
        const [natija, sozlar, kalitlar, ai, papka, chat] = await Promise.all([
          invokeAqlliOqi(p.papka, smartMarksFile).catch(() => null),
          invokeSozlarOqi(p.papka).catch(() => null),
          invokeKalitHolati().catch(() => noKeys),
          invokeAiSozlamaOqi().catch(() => defaultAiSettings),
          invokePapkaHolati(p.papka),
          invokeAqlliOqi(p.papka, chatFileName).catch(() => null),
        ]);
        if (!tirik.current) return;
        const fayl = parseSmartMarks(natija);
        const vaqt = readWordTimingDoc(sozlar).hujjat;
        setSozlama(fayl.sozlama);
        setXizmat(pickAiService(kalitlar, ai) ?? 'qolda');
        setYuklandi({
          fayl,
          vaqt,
          kalitlar,
          ai,
          tavsiflar: sceneDescriptions(papka.promptlar),
          rasmlar: papka.rasm,
          videolar: papka.video,
          korsatmalar: parseSmartChat(chat).korsatmalar,
          yangiroq: isNewerSmartMarks(natija),
        });
      } catch (x) {
        if (tirik.current) setYuklashXato(messageOf(x));
      }
    })();
    return () => {
      tirik.current = false;
    };
  }, [p.papka]);

  const ishlayapti = holat !== null;
  useEscapeKey(() => {
    if (!ishlayapti) p.yop();
  });
  // Closing the window during a run stops it as «To'xtatish» does: no further paid request goes out.
  const ishlayaptiRef = useRef(false);
  ishlayaptiRef.current = ishlayapti;
  useEffect(
    () => () => {
      if (ishlayaptiRef.current) stopRun(toxta);
    },
    [],
  );

  const bolimlar = useMemo(
    () => (yuklandi ? groupScenesForMarks(p.loyiha, (n) => uiText('aqlli.qism', { n }), yuklandi.tavsiflar) : []),
    [yuklandi, p.loyiha],
  );
  const belgilar = p.loyiha.kliplar.filter(isSmartMark).sort((a, b) => a.boshlanish - b.boshlanish);

  if (yuklandi === null || sozlama === null) {
    return <LoadingDialog sarlavha={uiText('aqlli.sarlavha')} klass="aq-oyna" belgi="aqlli" xato={yuklashXato} yop={p.yop} />;
  }

  const kirish: MarksInput = { sarlavha: p.loyiha.nom, bolimlar, sozlama, korsatmalar: yuklandi.korsatmalar, til: yuklandi.vaqt?.til ?? null };
  const reja = planMarkRequests({ ...yuklandi.fayl, sozlama }, kirish, false);
  const sorovlar = reja.filter((r) => r.kerak).length;
  const rasmSorov = objectsToLocate({ ...yuklandi.fayl, sozlama }).size;
  const sahnaYoq = bolimlar.length === 0;
  const tayyor = (x: Service) => x === 'qolda' || isAiServiceReady(x, yuklandi.kalitlar[x], yuklandi.ai);
  const sozVaqtBor = yuklandi.vaqt?.natija != null;
  const ozgar = (q: Partial<SmartSettings>) => setSozlama({ ...sozlama, ...q });

  const io: SmartIo = {
    oqi: () => invokeAqlliOqi(p.papka, smartMarksFile),
    ozgartir: (f) => changeWorkText(p.papka, smartMarksFile, f),
    ai: (sorov, kutish) => invokeAiYoz(p.papka, sorov, kutish),
    rasm: (sahna, x, model) =>
      scenePicture({ loyiha: loyihaRef.current, papka: p.papka, klipYoli: p.klipYoli, rasmlar: yuklandi.rasmlar, videolar: yuklandi.videolar }, sahna, x, model),
  };

  // How the run reaches the project: measured as the editor shows it, laid through the one edit path.
  const loyihaga: SmartProject = {
    hozir: () => loyihaRef.current,
    qollash: p.qollash,
    tirik: () => tirik.current,
    olcha: async (l) => ({
      uzunliklar: sozlama.jimlik
        ? await measureClipSources(l, async (k) => {
            const yol = p.klipYoli(k);
            return yol === null ? null : probeMediaDuration(yol, 'video');
          })
        : new Map<string, number>(),
      nutq: sozlama.jimlik ? await narrationSpeech(l, p.klipYoli) : () => null,
      rasmmi: await stillLikePredicate(l, p.klipYoli),
    }),
  };
  const passSozlama = () => ({ sozlama, vaqt: yuklandi.vaqt, jimlik: readSilenceChoice(), tavsifBor: yuklandi.tavsiflar.size > 0 });

  /** Shows the pass's report once it is laid. */
  const passDone = async (r: SmartPassReport | null) => {
    if (r === null) return;
    await markSmartApplied(p.papka).catch(() => {});
    if (!tirik.current) return;
    setQatorlar(r.loyiha.kliplar.some(isSmartMark) ? [...r.qismlar, uiText('aqlli.tayyor')] : r.qismlar);
    setOgohlar(r.ogoh);
  };

  const run = async (yangidan: boolean) => {
    if (xizmat === 'qolda') return;
    toxta.current = false;
    setXato(null);
    setQatorlar([]);
    setOgohlar([]);
    setHolat(uiText('aqlli.boshlanmoqda'));
    const model = yuklandi.ai[xizmat] ?? '';
    const kuzat = (x: Progress) => {
      if (!tirik.current) return;
      if ('sahna' in x) setHolat(uiText('aqlli.rasmHolat', { sahna: x.sahna }));
      else setHolat(uiText('aqlli.holat', { nom: x.nom, n: x.bob, jami: x.jami }) + (x.soniya > 0 ? ` ${uiText('aqlli.soniya', { soniya: x.soniya })}` : ''));
    };
    try {
      const m = { io, kirish, xizmat, model, yangidan, rasm: { xizmat, model, format: boxFormatFor(xizmat, yuklandi.ai) }, holat: kuzat, toxtadimi: () => toxta.current };
      const { belgilar, pass } = await runSmartMontage(loyihaga, m, passSozlama(), {
        belgilar: (b) => {
          setYuklandi({ ...yuklandi, fayl: b.fayl });
          setHolat(uiText('aqlli.jimlikHolat'));
        },
      });
      if (!tirik.current) return;
      if (belgilar.toxtadi) {
        setYuklandi({ ...yuklandi, fayl: belgilar.fayl });
        setQatorlar(belgilar.qismlar);
        setOgohlar([...belgilar.xatolar, uiText('aqlli.toxtadi')]);
        return;
      }
      await passDone(pass);
      if (tirik.current) setOgohlar((eski) => [...belgilar.xatolar, ...eski]);
    } catch (x) {
      if (tirik.current) setXato(messageOf(x));
    } finally {
      if (tirik.current) setHolat(null);
    }
  };

  const applySaved = async () => {
    setXato(null);
    setQatorlar([]);
    setOgohlar([]);
    try {
      const korsatilgan = shownScenes(loyihaRef.current);
      const fayl = await layMarks(io, (now) => ({ ...now, sozlama }));
      if (!tirik.current) return;
      setYuklandi({ ...yuklandi, fayl });
      setHolat(uiText('aqlli.jimlikHolat'));
      await passDone(await laySmartPass(loyihaga, passSozlama(), fayl, [], korsatilgan));
    } catch (x) {
      if (tirik.current) setXato(messageOf(x));
    } finally {
      if (tirik.current) setHolat(null);
    }
  };

  const remove = () => {
    const r = p.qollash((l) => removeSmartMarks(l));
    if (r.qulf) {
      setOgohlar([uiText('aqlli.qulf')]);
      return;
    }
    setQatorlar([uiText('aqlli.olindi', { soni: r.soni })]);
    setOgohlar([]);
  };

  const stop = () => stopRun(toxta);

  const copyPrompt = async (nom: string, matn: string) => {
    await invokeNusxaYoz(`${marksSystemPrompt}\n---\n${matn}`).catch(() => {});
    if (tirik.current) setNusxa(nom);
  };

  const acceptReply = async (i: number) => {
    const r = reja[i];
    const javob = parseMarksReply(javoblar[r.bolim.nom] ?? '', r.bolim, sozlama, r.til);
    if ('muammo' in javob) {
      setOgohlar([uiText('aqlli.bobXato', { nom: r.bolim.nom, xato: uiText(`aqlli.muammo.${javob.muammo.kod}`) })]);
      return;
    }
    try {
      // The section's answer goes into the file as it is now: a section written meanwhile elsewhere stays.
      const fayl = await layMarks(io, (eski) => {
        const g = mergeSectionMarks(eski.guruhlar.find((x) => x.nom === r.bolim.nom), r.bolim.nom, r.izi, javob.tayyor.nomzodlar, false);
        const guruhlar = [...eski.guruhlar.filter((x) => x.nom !== r.bolim.nom), g].sort(
          (a, b) => bolimlar.findIndex((x) => x.nom === a.nom) - bolimlar.findIndex((x) => x.nom === b.nom),
        );
        return assignCandidateIds({ ...eski, sozlama, guruhlar });
      });
      if (!tirik.current) return;
      setYuklandi({ ...yuklandi, fayl });
      setJavoblar((j) => ({ ...j, [r.bolim.nom]: '' }));
      setQatorlar([uiText('aqlli.qabul', { nom: r.bolim.nom, soni: javob.tayyor.nomzodlar.length, tashlandi: javob.tayyor.tashlandi })]);
      setOgohlar([]);
    } catch (x) {
      if (tirik.current) setXato(messageOf(x));
    }
  };

  const band = ishlayapti;
  const yozilmaydi = band || sahnaYoq || yuklandi.yangiroq;
  // With nothing left to ask, the pass over the saved answers (camera, transitions, sounds need none) is the main action.
  const sorovKerak = sorovlar + rasmSorov;
  const faqatQollash = xizmat === 'qolda' || sorovKerak === 0;
  const [minShot, maxShot] = smartShotRange;
  return (
    <ModalDialog sarlavha={uiText('aqlli.sarlavha')} klass="aq-oyna" yop={p.yop}>
      <div className="ustun" data-aqlli="">
        <p className="izoh">{uiText('aqlli.izoh')}</p>

        <fieldset className="aq-sozlama" disabled={band}>
          <legend>{uiText('aqlli.nimalar')}</legend>
          <div className="aq-turlar">
            {markTypes.map((t) => (
              <label key={t}>
                <input type="checkbox" data-aqlli-tur={t} checked={sozlama.turlar[t]} onChange={(e) => ozgar({ turlar: { ...sozlama.turlar, [t]: e.target.checked } })} />
                {uiText(`aqlli.tur.${t}`)}
              </label>
            ))}
          </div>
          {yuklandi.tavsiflar.size === 0 && (sozlama.turlar.strelka || sozlama.turlar.doira) && <p className="izoh">{uiText('aqlli.tavsifYoq')}</p>}
          <div className="maydon">
            <span>{uiText('aqlli.zichlik')}</span>
            <div className="segment" role="radiogroup" aria-label={uiText('aqlli.zichlik')}>
              {densities.map((d) => (
                <button key={d} type="button" role="radio" aria-checked={sozlama.zichlik === d} className={sozlama.zichlik === d ? 'faol' : undefined} onClick={() => ozgar({ zichlik: d })}>
                  {uiText(`aqlli.zichlik.${d}`)}
                </button>
              ))}
            </div>
          </div>
          <label className="maydon">
            <span>{uiText('ssenariy.xizmat')}</span>
            <select value={xizmat} data-aqlli-xizmat="" onChange={(e) => setXizmat(e.target.value as Service)}>
              {services.map((x) => (
                <option key={x} value={x} disabled={!tayyor(x)}>
                  {tayyor(x) ? serviceLabel(x) : `${serviceLabel(x)} — ${uiText('ai.tayyorEmas')}`}
                </option>
              ))}
            </select>
          </label>
        </fieldset>

        <fieldset className="aq-sozlama" disabled={band}>
          <legend>{uiText('aqlli.uslub')}</legend>
          <div className="maydon" title={uiText('aqlli.kameraIzoh')}>
            <span>{uiText('aqlli.kamera')}</span>
            <div className="segment" role="radiogroup" aria-label={uiText('aqlli.kamera')}>
              {smartCameraLevels.map((d) => (
                <button key={d} type="button" role="radio" aria-checked={sozlama.kamera === d} className={sozlama.kamera === d ? 'faol' : undefined} data-aqlli-kamera={d} onClick={() => ozgar({ kamera: d })}>
                  {uiText(`aqlli.kamera.${d}`)}
                </button>
              ))}
            </div>
          </div>
          <div className="aq-turlar">
            <label title={uiText('aqlli.bolishIzoh')}>
              <input type="checkbox" data-aqlli-bolish="" checked={sozlama.bolish} onChange={(e) => ozgar({ bolish: e.target.checked })} />
              {uiText('aqlli.bolish')}
            </label>
            <label>
              {uiText('aqlli.kadrMax')}
              <input
                type="number"
                className="aq-son"
                min={minShot / 1000}
                max={maxShot / 1000}
                step={0.5}
                disabled={!sozlama.bolish}
                value={sozlama.kadrMax / 1000}
                onChange={(e) => {
                  const v = Number(e.target.value);
                  if (Number.isFinite(v) && v > 0) ozgar({ kadrMax: Math.round(Math.min(maxShot, Math.max(minShot, v * 1000))) });
                }}
              />
              {uiText('aqlli.soniya', { soniya: '' }).trim()}
            </label>
            <label title={uiText('aqlli.otishIzoh')}>
              <input type="checkbox" data-aqlli-otish="" checked={sozlama.otish} onChange={(e) => ozgar({ otish: e.target.checked })} />
              {uiText('aqlli.otish')}
            </label>
            <label title={uiText('aqlli.sfxIzoh')}>
              <input type="checkbox" data-aqlli-sfx="" checked={sozlama.avtoSfx} onChange={(e) => ozgar({ avtoSfx: e.target.checked })} />
              {uiText('aqlli.sfx')}
            </label>
            <label title={uiText('aqlli.jimlikIzoh')}>
              <input type="checkbox" data-aqlli-jimlik="" checked={sozlama.jimlik} onChange={(e) => ozgar({ jimlik: e.target.checked })} />
              {uiText('aqlli.jimlik')}
            </label>
          </div>
          {sozlama.jimlik && <p className="ogoh-matn">{uiText('aqlli.jimlikOgoh')}</p>}
        </fieldset>

        {sahnaYoq ? (
          <p className="ogoh-matn" data-aqlli-sahnayoq="">
            {uiText('aqlli.sahnaYoq')}
          </p>
        ) : (
          <p className="izoh" data-aqlli-reja="">
            {uiText('aqlli.reja', { boblar: bolimlar.length, sorov: sorovlar })}
            {rasmSorov > 0 && <> {uiText('aqlli.rejaRasm', { soni: rasmSorov })}</>}
          </p>
        )}
        {yuklandi.yangiroq && (
          <p className="ogoh-matn" data-aqlli-yangiroq="">
            {uiText('aqlli.yangiroq')}
          </p>
        )}
        {!sozVaqtBor && <p className="izoh">{uiText('aqlli.sozVaqtYoq')}</p>}
        {yuklandi.korsatmalar.length > 0 && <p className="izoh">{uiText('aqlli.korsatmalar', { soni: yuklandi.korsatmalar.length })}</p>}

        {xizmat === 'qolda' && !sahnaYoq && (
          <div className="aq-qolda" data-aqlli-qolda="">
            <p className="izoh">{uiText('aqlli.qoldaIzoh')}</p>
            {reja.map((r, i) => (
              <div key={r.bolim.nom} className="aq-bob">
                <div className="aq-qator">
                  <strong className="aq-matn">{r.bolim.nom}</strong>
                  <button type="button" className="tugma" onClick={() => void copyPrompt(r.bolim.nom, r.matn)}>
                    {nusxa === r.bolim.nom ? uiText('aqlli.nusxalandi') : uiText('aqlli.nusxala')}
                  </button>
                </div>
                <div className="aq-javob">
                  <textarea
                    value={javoblar[r.bolim.nom] ?? ''}
                    placeholder={uiText('aqlli.javobJoy')}
                    aria-label={uiText('aqlli.javobJoy')}
                    onChange={(e) => setJavoblar((j) => ({ ...j, [r.bolim.nom]: e.target.value }))}
                  />
                  <button type="button" className="tugma" disabled={yuklandi.yangiroq || (javoblar[r.bolim.nom] ?? '').trim() === ''} onClick={() => void acceptReply(i)}>
                    {uiText('aqlli.javobniOl')}
                  </button>
                </div>
              </div>
            ))}
          </div>
        )}

        {holat !== null && (
          <p className="aq-kutish" role="status" data-aqlli-holat="">
            {holat}
          </p>
        )}
        {(qatorlar.length > 0 || ogohlar.length > 0) && (
          <div className="ustun" data-aqlli-hisobot="" ref={hisobotRef}>
            {qatorlar.map((m, i) => (
              <p key={`q${i}`} className="izoh">
                {m}
              </p>
            ))}
            {ogohlar.map((m, i) => (
              <p key={`o${i}`} className="ogoh-matn" data-aqlli-ogoh="">
                {m}
              </p>
            ))}
          </div>
        )}
        {xato !== null && (
          <p className="xato" role="alert">
            {xato}
          </p>
        )}

        <details data-aqlli-belgilar="">
          <summary>{uiText('aqlli.royxat', { soni: belgilar.length })}</summary>
          {belgilar.length === 0 ? (
            <p className="izoh">{uiText('aqlli.royxatBosh')}</p>
          ) : (
            <div className="aq-royxat">
              {belgilar.map((k) => (
                <button key={k.id} type="button" className="aq-belgi" data-aqlli-belgi={k.id} onClick={() => p.setPleyhed(k.boshlanish)}>
                  <span className="aq-vaqt">{formatDuration(k.boshlanish)}</span>
                  <span>{String(k.sozlama.aqlliSahna ?? '')}</span>
                  <span>{uiText(`aqlli.tur.${String(k.sozlama.aqlliTur)}`)}</span>
                  <span className="aq-matn">{k.matn.replace(/\n/g, ' · ') || String(k.sozlama.aqlliObyekt ?? '')}</span>
                  {k.sozlama.aqlliTaxminiy === 1 && <span className="izoh">{uiText('aqlli.taxminiy')}</span>}
                  {k.sozlama.aqlliTekshir === 1 && <span className="ogoh-matn">{uiText('aqlli.tekshir')}</span>}
                </button>
              ))}
            </div>
          )}
        </details>
      </div>
      <div className="ek-amallar aq-tugmalar">
        <StopOrClose ishlayapti={ishlayapti} toxtat={stop} yop={p.yop} belgi="data-aqlli-toxtat" />
        <button type="button" className="tugma" data-aqlli-olib="" disabled={band || belgilar.length === 0} onClick={remove}>
          {uiText('aqlli.olibTashla')}
        </button>
        {xizmat !== 'qolda' && (
          <button type="button" className="tugma" data-aqlli-yangidan="" title={uiText('aqlli.yangidanIzoh')} disabled={yozilmaydi} onClick={() => void run(true)}>
            {uiText('aqlli.yangidan')}
          </button>
        )}
        <button
          type="button"
          className={faqatQollash ? 'tugma asosiy-tugma' : 'tugma'}
          data-aqlli-qoy=""
          title={uiText('aqlli.qoyIzoh')}
          disabled={yozilmaydi}
          onClick={() => void applySaved()}
        >
          {uiText('aqlli.qoy')}
        </button>
        {!faqatQollash && (
          <button type="button" className="tugma asosiy-tugma" data-aqlli-boshla="" disabled={yozilmaydi} onClick={() => void run(false)}>
            {uiText('aqlli.boshla', { soni: sorovKerak })}
          </button>
        )}
      </div>
    </ModalDialog>
  );
}
