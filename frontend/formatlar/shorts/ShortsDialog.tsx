// "Shorts yasash": a part of this project (the best sentences or one time range) becomes a new
// vertical project beside it; this project is left as it is.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { aiTextServices, isAiServiceReady, pickAiService, type AiTextService } from '../../ai/sozlamaModeli';
import { errorText, isCancelled } from '../../kopruk/buyruqlar/asos';
import { invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import type { AiSettings, KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { uiText } from '../../matnlar';
import { getProjectLength } from '../../project/hujjat';
import { formatDuration } from '../../project/nomlar';
import type { Clip, MediaKind, ProjectDoc } from '../../project/turlar';
import { ModalDialog } from '../../ui/ModalDialog';
import { useEscapeKey } from '../../ui/useEscapeKey';
import { useTirik } from '../../ui/useTirik';
import '../shorts.css';
import { buildShortsPickPrompt, parseShortsPickReply, shortsPickSystem } from './aiTanlov';
import { collectNarrationSentences, cutsLength, orderShortRanges, pickDefaultShortSentences, shortMaxMs, shortMinMs, shortRangesToCuts, type ShortCut, type ShortSelection } from './gaplar';
import { SentenceList } from './GapRoyxati';
import { defaultShortRange } from './kesish';
import { cropSharePercent, sampleScale, specialFormatOf } from './loyiha';
import { createShort, type CreateStep, type ShortCreated } from './yaratish';

export interface ShortsDialogProps {
  loyiha: ProjectDoc;
  papka: string;
  tanlangan: readonly string[];
  /** The playhead now: the default range starts where it is when the window opens. */
  pleyhedOl: () => number;
  klipFayli: (klip: Clip) => { yol: string; turi: MediaKind } | null;
  subtitrNom: string;
  yop: () => void;
  /** Leaves this project for the created Short. */
  och: (papka: string) => void;
}

type Mode = 'bolak' | 'oraliq';
type AiState = { tur: 'ishlayapti'; soniya: number; kutish: number | null } | null;

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
const seconds = (ms: number) => Math.round(ms / 100) / 10;

/** One end of the range, entered in seconds and kept within 0..max milliseconds. */
function RangeEnd(p: { uch: 'bosh' | 'oxir'; ms: number; max: number; band: boolean; set: (ms: number) => void }): ReactElement {
  return (
    <label>
      {uiText(`shorts.${p.uch}`)}{' '}
      <input
        type="number"
        min={0}
        max={seconds(p.max)}
        step={0.1}
        value={seconds(p.ms)}
        disabled={p.band}
        {...{ [`data-sh-${p.uch}`]: '' }}
        onChange={(e) => p.set(Math.min(p.max, Math.max(0, Math.round(Number(e.target.value) * 1000) || 0)))}
      />
    </label>
  );
}

export function ShortsDialog(p: ShortsDialogProps): ReactElement {
  const tirik = useTirik();
  const E = getProjectLength(p.loyiha);
  const { gaplar, manba } = useMemo(() => collectNarrationSentences(p.loyiha), [p.loyiha]);
  const [rejim, setRejim] = useState<Mode>(gaplar.length > 0 && p.tanlangan.length === 0 ? 'bolak' : 'oraliq');
  const [tanlov, setTanlov] = useState<ShortSelection>(() => pickDefaultShortSentences(gaplar));
  const [oraliq, setOraliq] = useState<ShortCut>(() => defaultShortRange(p.loyiha, p.tanlangan, p.pleyhedOl()));
  const [kattalik, setKattalik] = useState(0);
  const maxsus = specialFormatOf(p.loyiha);
  const [davom, setDavom] = useState(maxsus === null);
  const [ai, setAi] = useState<AiState>(null);
  const [aiXato, setAiXato] = useState<string | null>(null);
  const [sabab, setSabab] = useState<string | null>(null);
  const [sorildi, setSorildi] = useState(false);
  const [kalitlar, setKalitlar] = useState<KeyPresence | null>(null);
  const [sozlama, setSozlama] = useState<AiSettings | null>(null);
  const [xizmat, setXizmat] = useState<AiTextService | null>(null);
  const [bosqich, setBosqich] = useState<CreateStep | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [natija, setNatija] = useState<ShortCreated | null>(null);
  const taymer = useRef<ReturnType<typeof setInterval> | null>(null);

  useEffect(() => {
    void Promise.all([invokeKalitHolati().catch(() => noKeys), invokeAiSozlamaOqi().catch(() => null)]).then(([k, s]) => {
      if (!tirik.current) return;
      setKalitlar(k);
      setSozlama(s);
      setXizmat(s ? pickAiService(k, s) : null);
    });
    return () => {
      if (taymer.current) clearInterval(taymer.current);
    };
  }, []);

  const band = ai !== null || bosqich !== null;
  useEscapeKey(() => {
    if (!band) p.yop();
  });

  const kesimlar = rejim === 'bolak' ? shortRangesToCuts(gaplar, tanlov) : [oraliq];
  const jami = cutsLength(kesimlar);
  const muammo = jami > shortMaxMs ? 'shorts.uzun' : jami < shortMinMs ? 'shorts.qisqa' : null;
  const tayyor = (x: AiTextService) => sozlama !== null && isAiServiceReady(x, (kalitlar ?? noKeys)[x], sozlama);

  const aiTanla = async () => {
    if (xizmat === null || sozlama === null) return;
    setAiXato(null);
    setSabab(null);
    const boshlandi = Date.now();
    setAi({ tur: 'ishlayapti', soniya: 0, kutish: null });
    taymer.current = setInterval(() => {
      if (tirik.current) setAi((a) => a && { ...a, soniya: Math.round((Date.now() - boshlandi) / 1000) });
    }, 1000);
    try {
      const matn = buildShortsPickPrompt({ sarlavha: p.loyiha.nom, gaplar, max: shortMaxMs, boblar: p.loyiha.boblar.map((b) => b.nom) });
      const javob = await invokeAiYoz(
        p.papka,
        { xizmat, model: sozlama[xizmat] || undefined, tizim: shortsPickSystem, matn, qidiruv: false, yangidan: sorildi },
        (s) => tirik.current && setAi((a) => a && { ...a, kutish: s }),
      );
      if (!tirik.current) return;
      setSorildi(true);
      const r = parseShortsPickReply(javob.matn, gaplar, shortMaxMs);
      if ('muammo' in r) setAiXato(uiText(`shorts.ai.muammo.${r.muammo.kod}`));
      else {
        setTanlov({ belgi: r.tayyor.belgi, hook: r.tayyor.hook });
        setSabab(r.tayyor.sabab);
      }
    } catch (e) {
      if (tirik.current && !isCancelled(e)) setAiXato(errorText(e));
    } finally {
      if (taymer.current) clearInterval(taymer.current);
      taymer.current = null;
      if (tirik.current) setAi(null);
    }
  };

  const yarat = async () => {
    setXato(null);
    try {
      const r = await createShort({
        papka: p.papka,
        loyiha: p.loyiha,
        kesimlar,
        kattalik,
        subtitrNom: p.subtitrNom,
        klipFayli: p.klipFayli,
        bosqich: (b) => tirik.current && setBosqich(b),
      });
      if (tirik.current) setNatija(r);
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
    } finally {
      if (tirik.current) setBosqich(null);
    }
  };

  const sarlavha = uiText('shorts.sarlavha');
  if (!davom && maxsus !== null) {
    return (
      <ModalDialog sarlavha={uiText(`shorts.maxsus.${maxsus}.sarlavha`)} klass="sh-oyna" yop={p.yop}>
        <p data-sh-maxsus="">{uiText(`shorts.maxsus.${maxsus}.izoh`)}</p>
        <p className="izoh">{uiText(`shorts.maxsus.${maxsus}.tavsiya`)}</p>
        <div className="seo-tugmalar">
          <button type="button" className="tugma" onClick={p.yop}>
            {uiText('shorts.maxsus.yop')}
          </button>
          <button type="button" className="tugma asosiy-tugma" data-sh-davom="" onClick={() => setDavom(true)}>
            {uiText('shorts.maxsus.davom')}
          </button>
        </div>
      </ModalDialog>
    );
  }

  if (natija !== null) {
    return (
      <ModalDialog sarlavha={sarlavha} klass="sh-oyna" yop={p.yop}>
        <div className="sh-natija" data-sh-natija="">
          <p className="xabar" role="status">
            {uiText('shorts.tayyor', { papka: natija.papka })}
          </p>
          <ul className="izoh">
            <li>{uiText('shorts.natija.kliplar', { soni: natija.kliplar, nusxa: natija.nusxa })}</li>
            <li>{uiText('shorts.natija.toldirildi', { soni: natija.toldirildi })}</li>
            {natija.olchamsiz > 0 && <li className="ogoh-matn">{uiText('shorts.natija.olchamsiz', { soni: natija.olchamsiz })}</li>}
            <li>{natija.subtitr > 0 ? uiText('shorts.natija.subtitr', { soni: natija.subtitr }) : uiText('shorts.natija.subtitrYoq')}</li>
            {natija.aqlliOlindi > 0 && <li>{uiText('shorts.natija.aqlli', { soni: natija.aqlliOlindi })}</li>}
          </ul>
          {natija.xatolar.length > 0 && (
            <div className="xabar xato" role="alert">
              <p>{uiText('shorts.natija.xato', { soni: natija.xatolar.length })}</p>
              <ul>
                {natija.xatolar.map((x) => (
                  <li key={x}>{x}</li>
                ))}
              </ul>
            </div>
          )}
          <div className="seo-tugmalar">
            <button type="button" className="tugma asosiy-tugma" data-sh-och="" onClick={() => p.och(natija.papka)}>
              {uiText('shorts.och')}
            </button>
          </div>
        </div>
      </ModalDialog>
    );
  }

  const qism = rejim === 'bolak' ? orderShortRanges(tanlov, gaplar.length).length : 1;
  const foiz = cropSharePercent(kattalik / 100);
  const kop = sampleScale(kattalik / 100);
  return (
    <ModalDialog sarlavha={sarlavha} klass="sh-oyna" yop={p.yop} yopiq={band}>
      <div data-sh-oyna="">
        <p className="izoh">{uiText('shorts.izoh')}</p>
        {maxsus !== null && <p className="xabar ogoh">{uiText(`shorts.maxsus.${maxsus}.izoh`)}</p>}
        <div className="sh-rejim" role="radiogroup">
          {(['bolak', 'oraliq'] as const).map((r) => (
            <label key={r} className="belgilash">
              <input type="radio" name="sh-rejim" checked={rejim === r} disabled={band || (r === 'bolak' && gaplar.length === 0)} onChange={() => setRejim(r)} data-sh-rejim={r} />
              {uiText(`shorts.rejim.${r}`)}
            </label>
          ))}
        </div>
        {gaplar.length === 0 && <p className="izoh">{uiText('shorts.bolak.yoq')}</p>}
        {rejim === 'bolak' ? (
          <>
            <div className="sh-ai">
              <select
                aria-label={uiText('ssenariy.xizmat')}
                value={xizmat ?? ''}
                disabled={band}
                onChange={(e) => setXizmat(e.target.value as AiTextService)}
                data-sh-xizmat=""
              >
                {xizmat === null && <option value="">{uiText('ai.tayyorEmas')}</option>}
                {aiTextServices.map((x) => (
                  <option key={x} value={x} disabled={!tayyor(x)}>
                    {tayyor(x) ? uiText(`kalit.${x}`) : `${uiText(`kalit.${x}`)} — ${uiText('ai.tayyorEmas')}`}
                  </option>
                ))}
              </select>
              {ai === null ? (
                <button type="button" className="tugma" disabled={band || xizmat === null} onClick={() => void aiTanla()} data-sh-ai="">
                  {uiText(sorildi ? 'shorts.ai.qayta' : 'shorts.ai.tanla')}
                </button>
              ) : (
                <>
                  <span className="izoh" role="status">
                    {ai.kutish !== null ? uiText('shorts.ai.kutish', { soniya: ai.kutish }) : uiText('shorts.ai.ishlayapti', { soniya: ai.soniya })}
                  </span>
                  <button type="button" className="tugma" onClick={() => void invokeAiBekor().catch(() => {})}>
                    {uiText('shorts.ai.bekor')}
                  </button>
                </>
              )}
            </div>
            <p className="izoh">{uiText('shorts.ai.izoh')}</p>
            {sabab && <p className="izoh" data-sh-sabab="">{uiText('shorts.ai.sabab', { sabab })}</p>}
            {aiXato && (
              <p className="xabar xato" role="alert">
                {aiXato}
              </p>
            )}
            <SentenceList gaplar={gaplar} manba={manba} tanlov={tanlov} setTanlov={setTanlov} band={band} />
            <p className="izoh" data-sh-jami="">
              {uiText('shorts.bolak.jami', { uz: formatDuration(jami), qism, max: formatDuration(shortMaxMs) })}
            </p>
          </>
        ) : (
          <div className="sh-oraliq">
            <RangeEnd uch="bosh" ms={oraliq.bosh} max={E} band={band} set={(ms) => setOraliq((o) => ({ ...o, bosh: ms }))} />{' '}
            <RangeEnd uch="oxir" ms={oraliq.oxir} max={E} band={band} set={(ms) => setOraliq((o) => ({ ...o, oxir: ms }))} />
            <p className="izoh" data-sh-jami="">
              {uiText('shorts.uzunlik', { uz: formatDuration(jami), bosh: formatDuration(oraliq.bosh), oxir: formatDuration(oraliq.oxir) })}
            </p>
          </div>
        )}
        {muammo && (
          <p className="xabar xato" data-sh-muammo="">
            {uiText(muammo)}
          </p>
        )}
        <div className="sh-kadr">
          <div className="sh-namuna" aria-hidden="true">
            {kattalik < 100 && <div className="sh-namuna-fon" />}
            <div className="sh-namuna-rasm" style={{ left: `${(-(kop - 1) / 2) * 100}%`, right: `${(-(kop - 1) / 2) * 100}%` }} />
          </div>
          <label className="sh-kattalik">
            {uiText('shorts.kattalik', { foiz })}
            <input type="range" min={0} max={100} step={5} value={kattalik} disabled={band} data-sh-kattalik="" onChange={(e) => setKattalik(Number(e.target.value))} />
            <span className="izoh">
              {uiText(kattalik === 0 ? 'shorts.kattalik.toliq' : kattalik === 100 ? 'shorts.kattalik.toldir' : 'shorts.kattalik.qisman')}
            </span>
          </label>
        </div>
        <ul className="izoh sh-qoidalar">
          <li>{uiText('shorts.qoida.subtitr')}</li>
          <li>{uiText('shorts.qoida.aqlli')}</li>
          <li>{uiText('shorts.qoida.fayl')}</li>
        </ul>
        {bosqich && (
          <p className="izoh" role="status" data-sh-bosqich="">
            {uiText(`shorts.${bosqich}`)}
          </p>
        )}
        {xato && (
          <p className="xabar xato" role="alert">
            {xato}
          </p>
        )}
        <div className="seo-tugmalar">
          <button type="button" className="tugma asosiy-tugma" disabled={band || muammo !== null || kesimlar.length === 0} onClick={() => void yarat()} data-sh-yasa="">
            {uiText('shorts.yasa')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
