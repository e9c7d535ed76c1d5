// The word-timing panel of the narrator dialog: the recogniser model (downloaded when missing), the
// runner over the voice track's files, what the stored result says, and the subtitle and
// scene-retiming actions.
import { useEffect, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { narrationLanguages } from '../katalog/tillar';
import { normalizeChannelsDoc } from '../kutubxona';
import type { ProjectDoc } from '../project/turlar';
import { getBaseName } from '../project/nomlar';
import { errorText, invokeKanallarOqi, invokeModelHolati, invokeModelYukla, invokeSozlarOqi, invokeTtsVaqt, invokeWhisperBekor, isCancelled } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { runWordTiming } from './sozVaqti';
import { filesWithoutMatches, isTimingCurrent, leftOutFiles, readWordTimingDoc, wordTimingReadFailure, voiceFilePathsInOrder, type WordTimingDoc } from './sozlarHujjati';
import { LineLengthSelect, type LineLength } from '../ui/SatrUzunligi';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { TurnButton } from '../ui/TurnButton';

const mbOf = (baytlar: number) => Math.round(baytlar / 1048576);
const lowMatchShare = 0.4;

export interface WordTimingPanelProps {
  loyiha: ProjectDoc;
  papka: string;
  setBand: (band: boolean) => void;
  /** Files are still being measured, or the dialog synthesises: nothing here may start. */
  kutish: boolean;
  /** Applies the dialog's pending changes first: the project they make, or the error text. */
  oldin: () => ProjectDoc | string;
  ozgardi: boolean;
  subtitr: (hujjat: WordTimingDoc, o: SubtitleChoice) => string | null;
  /** Retimes the scenes to the narration: null on success, else the error text. */
  sahnalar?: (hujjat: WordTimingDoc) => Promise<string | null>;
  /** The subtitle look to start with and the field that chooses one. */
  korinish?: SubtitleLookField;
}

export interface SubtitleChoice {
  uzunlik: LineLength;
  /** The chosen ready look, when the panel offers looks. */
  korinish: string | null;
}

export interface SubtitleLookField {
  bosh: string;
  maydon: (qiymat: string, ozgar: (id: string) => void, disabled: boolean) => ReactNode;
}

function resultLines(hujjat: WordTimingDoc, skript: string, yollar: readonly string[]): string[] {
  const n = hujjat.natija;
  if (n === null) return [uiText('sozVaqti.izoh')];
  if (!isTimingCurrent(n, skript, yollar)) return [uiText('sozVaqti.eskirgan')];
  const qatorlar: string[] = [];
  const jami = n.sozlar.length;
  if (n.usul === 'whisper') {
    qatorlar.push(uiText('sozVaqti.tayyor', { moslandi: n.moslandi, jami, fayl: n.fayllar.length }));
    if (n.moslandi / Math.max(1, jami) < lowMatchShare) qatorlar.push(uiText('sozVaqti.kam'));
  } else if (n.usul === 'zaxira') qatorlar.push(uiText('sozVaqti.zaxiraNatija', { jami }));
  else qatorlar.push(uiText(n.til === 'uz' ? 'sozVaqti.skriptsizUz' : 'sozVaqti.skriptsiz', { jami }));
  const chetda = leftOutFiles(n).filter((y) => yollar.includes(y));
  if (chetda.length > 0) qatorlar.push(uiText('sozVaqti.kanallarKop', { fayl: chetda.map(getBaseName).join(', ') }));
  const begona = filesWithoutMatches(n);
  if (begona.length > 0) qatorlar.push(uiText('sozVaqti.begona', { nomlar: begona.map(getBaseName).join(', ') }));
  const dtwsiz = hujjat.tahlil.filter((t) => n.fayllar.includes(t.yol) && t.model === 'small-q5' && !t.dtw).length;
  if (dtwsiz > 0) qatorlar.push(uiText('sozVaqti.dtwsiz', { son: dtwsiz }));
  return qatorlar;
}

export function WordTimingPanel(p: WordTimingPanelProps): ReactElement {
  const [hujjat, setHujjat] = useState<WordTimingDoc | null>(null);
  const [til, setTil] = useState('uz');
  const [model, setModel] = useState<{ bor: boolean; hajm: number } | null>(null);
  const [avx2, setAvx2] = useState(false);
  const [elevenHammasi, setElevenHammasi] = useState(false);
  const [ish, setIsh] = useState<{ matn: string; ulush: number } | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [uzunlik, setUzunlik] = useState<LineLength>('orta');
  const [korinish, setKorinish] = useState<string | null>(p.korinish?.bosh ?? null);
  const [moslanmoqda, setMoslanmoqda] = useState(false);
  const bekor = useRef<AbortController | null>(null);

  const yollar = voiceFilePathsInOrder(p.loyiha);

  const oqi = async () => {
    // A document that cannot be read shows as none, and says why.
    const qiymat = await invokeSozlarOqi(p.papka).catch((x: unknown) => {
      setXato(wordTimingReadFailure(x));
      return null;
    });
    const h = readWordTimingDoc(qiymat).hujjat;
    setHujjat(h);
    return h;
  };
  const modelOqi = () =>
    invokeModelHolati().then(setModel, (x) => {
      setModel(null);
      setXato(errorText(x));
    });

  useEffect(() => {
    void (async () => {
      const h = await oqi();
      let t = h.til;
      if (t === null) {
        const kanal = normalizeChannelsDoc(await invokeKanallarOqi().catch(() => null)).kanallar.find((k) => k.id === p.loyiha.kanalId);
        t = kanal?.til ?? 'uz';
      }
      setTil(t);
    })();
    void modelOqi();
  }, []);

  const tayyorModel = model !== null && model.bor && !avx2;
  const yollarKalit = yollar.join('\n');
  useEffect(() => {
    if (tayyorModel || yollar.length === 0) {
      setElevenHammasi(false);
      return;
    }
    let tirik = true;
    void Promise.all(yollar.map((y) => invokeTtsVaqt(p.papka, y).then((v) => v !== null, () => false))).then((h) => tirik && setElevenHammasi(h.every(Boolean)));
    return () => {
      tirik = false;
    };
  }, [tayyorModel, yollarKalit]);

  const boshla = async (whisper: boolean) => {
    setXato(null);
    const natija = p.oldin();
    if (typeof natija === 'string') {
      setXato(natija);
      return;
    }
    const fayllar = voiceFilePathsInOrder(natija);
    if (fayllar.length === 0) {
      setXato(uiText('sozVaqti.faylYoq'));
      return;
    }
    if (!whisper && !elevenHammasi && natija.skript.trim() === '') {
      setXato(uiText('sozVaqti.skriptKerak'));
      return;
    }
    const b = new AbortController();
    bekor.current = b;
    p.setBand(true);
    setIsh({ matn: uiText('sozVaqti.boshlanmoqda'), ulush: 0 });
    try {
      // A file left out is named by the stored result's lines.
      await runWordTiming({ papka: p.papka, yollar: fayllar, skript: natija.skript, til, whisper, bekor: b.signal, holat: setIsh, chetda: () => undefined });
    } catch (x) {
      const matn = errorText(x).replace(/^Error: /, '');
      if (!isCancelled(matn)) {
        setXato(matn);
        if (matn.includes('AVX2')) setAvx2(true);
      }
    } finally {
      bekor.current = null;
      setIsh(null);
      p.setBand(false);
      await oqi();
    }
  };

  const yukla = async () => {
    setXato(null);
    p.setBand(true);
    const jami = model?.hajm ?? 0;
    setIsh({ matn: uiText('sozVaqti.yuklanmoqda', { bor: 0, jami: mbOf(jami) }), ulush: 0 });
    try {
      await invokeModelYukla((baytlar) => setIsh({ matn: uiText('sozVaqti.yuklanmoqda', { bor: mbOf(baytlar), jami: mbOf(jami) }), ulush: jami > 0 ? baytlar / jami : 0 }));
    } catch (x) {
      if (!isCancelled(x)) setXato(errorText(x).replace(/^Error: /, ''));
    } finally {
      setIsh(null);
      p.setBand(false);
      await modelOqi();
    }
  };

  const toxtat = () => {
    bekor.current?.abort();
    void invokeWhisperBekor().catch(() => undefined);
  };

  const sahnaMatniBor = p.loyiha.sahnalar.some((s) => s.matn.trim() !== '');
  const sahnaMoslash = async (f: (h: WordTimingDoc) => Promise<string | null>) => {
    if (hujjat === null) return;
    setXato(null);
    setMoslanmoqda(true);
    p.setBand(true);
    try {
      const x = await f(hujjat);
      if (x !== null) setXato(x);
    } catch (e) {
      setXato(errorText(e));
    } finally {
      setMoslanmoqda(false);
      p.setBand(false);
    }
  };

  const joriy = hujjat !== null && hujjat.natija !== null && isTimingCurrent(hujjat.natija, p.loyiha.skript, yollar);
  const mb = mbOf(model?.hajm ?? 0);
  const aniqlash = tayyorModel || elevenHammasi;

  return (
    <section className="dk-vaqt" data-soz-vaqti="">
      <div className="dk-sarlavha">
        <h3>{uiText('sozVaqti.sarlavha')}</h3>
        <label className="dk-til">
          <select value={til} disabled={ish !== null} data-soz-til="" onChange={(e) => setTil(e.target.value)}>
            <LanguageOptions kodlar={narrationLanguages} />
          </select>
        </label>
      </div>
      {hujjat !== null && (
        <div data-soz-natija="">
          {resultLines(hujjat, p.loyiha.skript, yollar).map((q) => (
            <p key={q} className="izoh">
              {q}
            </p>
          ))}
        </div>
      )}
      {model !== null && !aniqlash && <p className="izoh">{uiText('sozVaqti.modelKerak', { mb })}</p>}
      {ish !== null && (
        <div className="ustun" data-soz-ish="">
          <progress max={1} value={ish.ulush} />
          <small className="izoh">{ish.matn}</small>
        </div>
      )}
      <div className="dk-tugmalar dk-tanlov">
        {ish !== null ? (
          <TurnButton className="tugma xavfli" data-soz-toxtat="" onClick={toxtat}>
            {uiText('sozVaqti.toxtat')}
          </TurnButton>
        ) : aniqlash ? (
          <TurnButton className="tugma asosiy-tugma" data-soz-aniqla="" disabled={p.kutish} onClick={() => void boshla(tayyorModel)}>
            {uiText('sozVaqti.aniqla')}
          </TurnButton>
        ) : (
          <>
            {model !== null && !avx2 && (
              <button type="button" className="tugma asosiy-tugma" data-model-yukla="" disabled={p.kutish} onClick={() => void yukla()}>
                {uiText('sozVaqti.yukla', { mb })}
              </button>
            )}
            <TurnButton className="tugma" data-soz-taxminiy="" disabled={p.kutish} title={uiText('sozVaqti.taxminiyIzoh')} onClick={() => void boshla(false)}>
              {uiText('sozVaqti.taxminiy')}
            </TurnButton>
          </>
        )}
      </div>
      {xato !== null && (
        <p className="xato" role="alert" data-soz-xato="">
          {xato}
        </p>
      )}
      {joriy && ish === null && hujjat !== null && (
        <div className="dk-subtitr" data-subtitr-qism="">
          <label className="dk-til">
            {uiText('subtitr.uzunlik')}
            <LineLengthSelect qiymat={uzunlik} ozgar={setUzunlik} />
          </label>
          {p.korinish !== undefined && korinish !== null && (
            <label className="dk-til">
              {uiText('subtitr.shablon')}
              {p.korinish.maydon(korinish, setKorinish, moslanmoqda)}
            </label>
          )}
          <button
            type="button"
            className="tugma asosiy-tugma"
            data-subtitr-yarat=""
            disabled={p.ozgardi || moslanmoqda || p.kutish}
            title={p.ozgardi ? uiText('subtitr.saqlang') : uiText('subtitr.izoh')}
            onClick={() => {
              const x = p.subtitr(hujjat, { uzunlik, korinish });
              if (x !== null) setXato(x);
            }}
          >
            {uiText('subtitr.tugma')}
          </button>
          {p.sahnalar !== undefined && (
            <button
              type="button"
              className="tugma"
              data-sahna-moslash=""
              disabled={p.ozgardi || moslanmoqda || p.kutish || !sahnaMatniBor}
              title={p.ozgardi ? uiText('subtitr.saqlang') : sahnaMatniBor ? uiText('sahnaMoslash.izoh') : uiText('sahnaMoslash.sahnaYoq')}
              onClick={() => void sahnaMoslash(p.sahnalar!)}
            >
              {uiText('sahnaMoslash.tugma')}
            </button>
          )}
        </div>
      )}
    </section>
  );
}
