// The speech-synthesis panel of the narrator dialog: the script read chunk by chunk by Gemini or
// ElevenLabs, cached chunks counted, progress and stop, the made files handed to the dialog; a spent
// quota re-reads the whole text with the other service.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { elevenCategoryName, findVoiceStyle, narrationLanguages, voiceStyleByGenre, voiceStyles } from '../katalog';
import { errorText, invokeMediaRuxsat, isCancelled, toMediaUrl } from '../kopruk/buyruqlar';
import { invokeKalitHolati } from '../kopruk/buyruqlar/ai';
import { invokeTtsBekor, invokeTtsHolat, invokeTtsOvozlar, invokeTtsYarat } from '../kopruk/buyruqlar/ovoz';
import type { SpeechRequest, VoiceEntry } from '../kopruk/buyruqlar/turlar';
import { readChannels } from '../kutubxona';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project/turlar';
import { probeMediaDuration } from '../ui/mediaPrevyu';
import { useTirik } from '../ui/useTirik';
import {
  buildTtsRequests,
  chooseTtsService,
  defaultGeminiVoice,
  expectedSpeechMs,
  fallbackVoice,
  isValidVoiceId,
  otherTtsService,
  planNarration,
  runNarration,
  sampleText,
  serviceNames,
  splitLimitPrefix,
  splitTextForTts,
  ttsModels,
  type KeyStatusOf,
  type NarrationIo,
  type NarrationRunResult,
  type SpeechService,
} from './sintez';
import { geminiVoices } from './studio';
import { fallbackOfferTexts, narrationOutcomeLines } from './sintezXabarlari';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { TurnButton } from '../ui/TurnButton';
import type { TypingSettled } from '../ui/useTypingSettled';

export interface TtsPanelProps {
  loyiha: ProjectDoc;
  papka: string;
  skript: string;
  setBand: (band: boolean) => void;
  /** The dialog is still measuring files, or finding word times: no run may start. */
  kutish: boolean;
  /** Places the made chunks on the voice track; an error text, or null. */
  qosh: (fayllar: { yol: string; uzunlik: number }[], skript: string) => string | null;
  /** The script field's typing guard: a run reads the script once its last keys have landed. */
  tinch: TypingSettled;
}

type ElevenList = { holat: 'yoq' } | { holat: 'tayyor'; royxat: VoiceEntry[] } | { holat: 'xato'; xato: string };

const holatKechikish = 300;
const noKeys: KeyStatusOf = { gemini: false, elevenlabs: false };

const minutes = (belgi: number) => (expectedSpeechMs(belgi) / 60000).toFixed(1);

export function TtsPanel(p: TtsPanelProps): ReactElement {
  const tirik = useTirik();
  const [xizmat, setXizmat] = useState<SpeechService>('gemini');
  const [ovozlar, setOvozlar] = useState<Record<SpeechService, string>>({ gemini: defaultGeminiVoice, elevenlabs: '' });
  const [modellar, setModellar] = useState<Record<SpeechService, string>>({ gemini: ttsModels.gemini[0].id, elevenlabs: ttsModels.elevenlabs[0].id });
  const [til, setTil] = useState('uz');
  const [uslub, setUslub] = useState<string | null>(null);
  const [avto, setAvto] = useState(false);
  // Null until the key read answers: no line says a key is missing before it is known.
  const [kalitHolati, setKalitlar] = useState<KeyStatusOf | null>(null);
  const kalitlar = kalitHolati ?? noKeys;
  const [eleven, setEleven] = useState<ElevenList>({ holat: 'yoq' });
  const [tayyor, setTayyor] = useState<number | null>(null);
  const [ish, setIsh] = useState<{ matn: string; ulush: number | null } | null>(null);
  const [toxtatilmoqda, setToxtatilmoqda] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const [ogoh, setOgoh] = useState<string | null>(null);
  const [natija, setNatija] = useState<string[]>([]);
  const [taklif, setTaklif] = useState<NonNullable<NarrationRunResult['taklif']> | null>(null);
  const [namuna, setNamuna] = useState<string | null>(null);
  const bekor = useRef<AbortController | null>(null);
  const natijaRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (natija.length > 0) natijaRef.current?.scrollIntoView({ block: 'nearest' });
  }, [natija]);

  useEffect(() => {
    void (async () => {
      const k = await invokeKalitHolati().then((x) => ({ gemini: x.gemini, elevenlabs: x.elevenlabs }), () => noKeys);
      const kanal = (await readChannels().catch(() => null))?.kanallar.find((c) => c.id === p.loyiha.kanalId);
      if (!tirik.current) return;
      setKalitlar(k);
      const x = chooseTtsService(kanal?.ovozManba, k);
      setXizmat(x);
      if (kanal === undefined) return;
      setTil(kanal.til);
      setUslub(kanal.ovozUslubi ?? (voiceStyleByGenre(kanal.shablon) || null));
      setAvto(kanal.zaxiraAvto);
      if (kanal.ovozManba === 'gemini' || kanal.ovozManba === 'elevenlabs') {
        const boshqa = otherTtsService(kanal.ovozManba);
        setOvozlar((o) => ({
          ...o,
          ...(kanal.ovozNomi !== '' ? { [kanal.ovozManba]: kanal.ovozNomi } : {}),
          ...(kanal.zaxiraOvoz !== '' ? { [boshqa]: kanal.zaxiraOvoz } : {}),
        }));
      }
    })();
  }, [p.loyiha.kanalId]);

  const elevenKerak = xizmat === 'elevenlabs' && kalitlar.elevenlabs && eleven.holat === 'yoq';
  useEffect(() => {
    if (!elevenKerak) return;
    void invokeTtsOvozlar().then(
      (royxat) => tirik.current && setEleven(royxat.length > 0 ? { holat: 'tayyor', royxat } : { holat: 'xato', xato: '' }),
      (e) => tirik.current && setEleven({ holat: 'xato', xato: errorText(e) }),
    );
  }, [elevenKerak]);

  const bolaklar = useMemo(() => splitTextForTts(p.skript), [p.skript]);
  const ovoz = ovozlar[xizmat].trim();
  const requestsFor = (x: SpeechService, v: string) => (isValidVoiceId(v) ? buildTtsRequests({ xizmat: x, model: modellar[x], ovoz: v, til, uslub }, bolaklar) : []);
  const sorovlar = useMemo(() => requestsFor(xizmat, ovoz), [bolaklar, xizmat, modellar, ovoz, til, uslub]);
  const belgi = bolaklar.reduce((s, b) => s + b.length, 0);
  const zaxira = fallbackVoice(xizmat, kalitlar, ovozlar);

  useEffect(() => {
    setTayyor(null);
    if (sorovlar.length === 0) return;
    const t = setTimeout(() => {
      void invokeTtsHolat(p.papka, sorovlar).then(
        (r) => tirik.current && setTayyor(r.filter(Boolean).length),
        () => undefined,
      );
    }, holatKechikish);
    return () => clearTimeout(t);
  }, [sorovlar, p.papka, ish === null]);

  const ishlayapti = ish !== null;
  const mumkin = kalitlar[xizmat] && !p.kutish && !ishlayapti && sorovlar.length > 0;

  const start = async (ishi: (signal: AbortSignal) => Promise<void>) => {
    // A press that waited for the script's last keys finds the run another press started meanwhile.
    if (bekor.current !== null) return;
    const c = new AbortController();
    c.signal.addEventListener('abort', () => void invokeTtsBekor().catch(() => undefined));
    bekor.current = c;
    setXato(null);
    setOgoh(null);
    setNatija([]);
    setTaklif(null);
    setToxtatilmoqda(false);
    p.setBand(true);
    try {
      await ishi(c.signal);
    } catch (e) {
      if (tirik.current && !isCancelled(e) && !c.signal.aborted) setXato(splitLimitPrefix(errorText(e)).matn);
    } finally {
      bekor.current = null;
      p.setBand(false);
      if (tirik.current) {
        setIsh(null);
        setToxtatilmoqda(false);
      }
    }
  };

  const kutishda = (s: number) => tirik.current && setIsh((i) => ({ matn: uiText('tts.kutilmoqda', { s }), ulush: i?.ulush ?? null }));

  const namunaYarat = () =>
    start(async () => {
      setNamuna(null);
      setIsh({ matn: uiText('tts.namunaYaratilmoqda'), ulush: null });
      const [sorov] = buildTtsRequests({ xizmat, model: modellar[xizmat], ovoz, til, uslub }, [sampleText(p.skript)]);
      const r = await invokeTtsYarat(p.papka, sorov, kutishda);
      await invokeMediaRuxsat([r.yol]).catch(() => []);
      if (tirik.current) setNamuna(r.yol);
    });

  const io = (skript: string): NarrationIo => ({
    yarat: (s: SpeechRequest, k) => invokeTtsYarat(p.papka, s, k),
    ruxsat: async (yollar) => void (await invokeMediaRuxsat(yollar)),
    uzunlik: (yol) => probeMediaDuration(yol, 'ovoz'),
    qosh: (fayllar) => p.qosh(fayllar, skript),
    holat: (h) => {
      if (!tirik.current) return;
      if ('kutish' in h) kutishda(h.kutish);
      else setIsh({ matn: uiText('tts.yaratilmoqda', { n: h.n, jami: h.jami }), ulush: h.ulush });
    },
  });

  const show = (r: NarrationRunResult) => {
    if (r.tur !== 'tayyor') {
      const q = narrationOutcomeLines(r);
      setOgoh(q.ogoh);
      setXato(q.xato);
      setTaklif(r.taklif);
    } else {
      const q = [uiText('tts.natija', { jami: r.jami })];
      if (r.zaxiraIshladi) q.push(uiText('tts.zaxiraIshladi', { xizmat: serviceNames[r.xizmat] }));
      if (r.qisqa.length > 0) q.push(uiText('tts.qisqa', { raqamlar: r.qisqa.join(', ') }));
      setNatija(q);
    }
  };

  const yarat = (zaxiraRun: boolean) =>
    start(async (signal) => {
      const skript = p.skript;
      const z = fallbackVoice(xizmat, kalitlar, ovozlar);
      const reja = planNarration({ xizmat, sorovlar, zaxira: z === null ? null : { xizmat: z.xizmat, sorovlar: requestsFor(z.xizmat, z.ovoz) }, avto }, zaxiraRun);
      const r = await runNarration(reja, io(skript), signal, zaxiraRun);
      if (!tirik.current) return;
      if (r.zaxiraIshladi && r.xizmat !== xizmat) setXizmat(r.xizmat);
      show(r);
    });

  const toxtat = () => {
    setToxtatilmoqda(true);
    bekor.current?.abort();
  };

  const voiceTrackHasClips = p.loyiha.kliplar.some((k) => p.loyiha.yolaklar.some((y) => y.id === k.yolakId && y.tur === 'ovoz'));
  const tanlanganUslub = findVoiceStyle(uslub);
  const ovozTanlov = xizmat === 'gemini' || eleven.holat === 'tayyor';
  const ovozVariantlar: { id: string; matn: string }[] =
    xizmat === 'gemini'
      ? geminiVoices.map((v) => ({ id: v as string, matn: v as string }))
      : eleven.holat === 'tayyor'
        ? eleven.royxat.map((v) => ({ id: v.id, matn: v.tur === '' ? v.nom : `${v.nom} · ${elevenCategoryName(v.tur)}` }))
        : [];
  if (ovozTanlov && ovoz !== '' && !ovozVariantlar.some((v) => v.id === ovoz)) ovozVariantlar.unshift({ id: ovoz, matn: ovoz });

  return (
    <section className="dk-tts karta ustun" data-tts="">
      <h3>{uiText('tts.sarlavha')}</h3>
      <div className="dk-tts-tanlov">
        <label className="dk-til">
          {uiText('tts.xizmat')}
          <select value={xizmat} disabled={ishlayapti} data-tts-xizmat="" onChange={(e) => setXizmat(e.target.value as SpeechService)}>
            {(['gemini', 'elevenlabs'] as const).map((x) => (
              <option key={x} value={x}>
                {serviceNames[x]}
              </option>
            ))}
          </select>
        </label>
        <label className="dk-til">
          {uiText('tts.model')}
          <select value={modellar[xizmat]} disabled={ishlayapti} data-tts-model="" onChange={(e) => setModellar({ ...modellar, [xizmat]: e.target.value })}>
            {ttsModels[xizmat].map((m) => (
              <option key={m.id} value={m.id}>
                {m.nom}
              </option>
            ))}
          </select>
        </label>
        {ovozTanlov ? (
          <label className="dk-til">
            {uiText('tts.ovoz')}
            <select value={ovoz} disabled={ishlayapti} data-tts-ovoz="" onChange={(e) => setOvozlar({ ...ovozlar, [xizmat]: e.target.value })}>
              {ovoz === '' && <option value="">{uiText('tts.ovozTanla')}</option>}
              {ovozVariantlar.map((v) => (
                <option key={v.id} value={v.id}>
                  {v.matn}
                </option>
              ))}
            </select>
          </label>
        ) : (
          <label className="dk-til">
            {uiText('tts.ovozId')}
            <input
              value={ovozlar.elevenlabs}
              disabled={ishlayapti}
              data-tts-ovoz-id=""
              spellCheck={false}
              onChange={(e) => {
                const v = e.target.value;
                setOvozlar((o) => ({ ...o, elevenlabs: v }));
              }}
            />
          </label>
        )}
        <label className="dk-til">
          {uiText('tts.til')}
          <select value={til} disabled={ishlayapti} data-tts-til="" onChange={(e) => setTil(e.target.value)}>
            <LanguageOptions kodlar={narrationLanguages} />
          </select>
        </label>
        <label className="dk-til" title={uiText('tts.uslubIzoh')}>
          {uiText('tts.uslub')}
          <select value={uslub ?? ''} disabled={ishlayapti} data-tts-uslub="" onChange={(e) => setUslub(e.target.value === '' ? null : e.target.value)}>
            <option value="">{uiText('tts.uslubsiz')}</option>
            {voiceStyles.map((s) => (
              <option key={s.id} value={s.id}>
                {s.nom}
              </option>
            ))}
          </select>
        </label>
      </div>

      <p className="izoh" data-tts-hisob="">
        {bolaklar.length === 0
          ? uiText('tts.matnYoq')
          : `${uiText('tts.hisob', { belgi, bolak: bolaklar.length, daqiqa: minutes(belgi) })}${tayyor === null ? '' : ' ' + uiText('tts.hisobTolov', { tayyor, yangi: bolaklar.length - tayyor })}`}
      </p>
      {elevenKerak && <p className="izoh" role="status" data-tts-ovoz-yuklanmoqda="">{uiText('tts.ovozYuklanmoqda')}</p>}
      <p className="izoh">{uiText(`tts.izoh.${xizmat}`)}</p>
      <p className="izoh">{tanlanganUslub === null ? uiText('tts.uslubsizIzoh') : tanlanganUslub.izoh}</p>
      {kalitHolati !== null && !kalitHolati[xizmat] && (
        <p className="ogoh-matn" data-tts-kalit-yoq="">
          {uiText(`tts.kalitYoq.${xizmat}`)}
        </p>
      )}
      {xizmat === 'elevenlabs' && eleven.holat === 'xato' && eleven.xato !== '' && <p className="ogoh-matn">{uiText('tts.ovozlarXato', { xato: eleven.xato })}</p>}
      {/* After a run the clips on the voice track are its own: the result speaks instead. */}
      {voiceTrackHasClips && natija.length === 0 && <p className="ogoh-matn">{uiText('tts.klipBor')}</p>}
      {zaxira !== null ? (
        <>
          <p className="izoh" data-tts-zaxira="">
            {uiText('tts.zaxira', { xizmat: serviceNames[zaxira.xizmat], ovoz: zaxira.ovoz })}
          </p>
          <label className="dk-til">
            <input type="checkbox" checked={avto} disabled={ishlayapti} data-tts-avto="" onChange={(e) => setAvto(e.target.checked)} />
            {uiText('tts.zaxiraAvto')}
          </label>
        </>
      ) : (
        kalitHolati !== null && (
          <p className="izoh" data-tts-zaxira="">
            {uiText('tts.zaxiraYoq', { xizmat: serviceNames[otherTtsService(xizmat)] })}
          </p>
        )
      )}

      {ish !== null && (
        <div className="ustun" data-tts-ish="">
          {ish.ulush !== null && <progress max={1} value={ish.ulush} />}
          <small className="izoh">{toxtatilmoqda ? uiText('tts.toxtatilmoqda') : ish.matn}</small>
        </div>
      )}
      <div className="dk-tugmalar dk-tanlov">
        {ishlayapti ? (
          <TurnButton className="tugma xavfli" data-tts-toxtat="" onClick={toxtat}>
            {uiText('sozVaqti.toxtat')}
          </TurnButton>
        ) : (
          <>
            <TurnButton className="tugma" data-tts-namuna="" title={uiText('tts.namunaIzoh')} disabled={!mumkin} onMouseDown={p.tinch.onMouseDown} onClick={p.tinch.harakat('namuna', () => void namunaYarat())}>
              {uiText('tts.namuna')}
            </TurnButton>
            <TurnButton className="tugma asosiy-tugma" data-tts-yarat="" disabled={!mumkin} onMouseDown={p.tinch.onMouseDown} onClick={p.tinch.harakat('yarat', () => void yarat(false))}>
              {uiText('tts.yarat')}
            </TurnButton>
          </>
        )}
      </div>
      {namuna !== null && <audio controls autoPlay src={toMediaUrl(namuna) ?? undefined} data-tts-namuna-audio="" />}
      {ogoh !== null && (
        <p className="ogoh-matn" data-tts-ogoh="">
          {ogoh}
        </p>
      )}
      {xato !== null && (
        <p className="xato" role="alert" data-tts-xato="">
          {xato}
        </p>
      )}
      {taklif !== null && !ishlayapti && (
        <div className="ustun" data-tts-taklif="">
          <p className="ogoh-matn">{fallbackOfferTexts(xizmat, taklif, belgi).matn}</p>
          <button type="button" className="tugma" data-tts-zaxiraga="" disabled={p.kutish} onClick={() => void yarat(true)}>
            {fallbackOfferTexts(xizmat, taklif, belgi).tugma}
          </button>
        </div>
      )}
      {natija.length > 0 && (
        <div data-tts-natija="" ref={natijaRef}>
          {natija.map((q) => (
            <p key={q} className="izoh">
              {q}
            </p>
          ))}
        </div>
      )}
    </section>
  );
}
