// The narrator dialog: recordings picked or dropped, each with a role, ordered and matched to the
// script's blocks, measured and placed on the voice and music tracks; the narration script typed or
// read from text files or the project's prompt package; the studio narration and word-timing panels.
import { ArrowDown, ArrowUp } from 'lucide-react';
import { useEffect, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { cleanScriptText } from '../project/skriptMatni';
import { formatDuration, getBaseName } from '../project/nomlar';
import type { ProjectDoc } from '../project/turlar';
import { errorText, invokeMediaRuxsat, invokeOvozTanla, invokePaketOqi, invokeSkriptOqi, invokeSkriptTanla, toMediaUrl } from '../kopruk/buyruqlar';
import { hasTooManyChannels } from '../render/dekod/ovozFayl';
import { useFilesDropped } from '../ui/useFilesDropped';
import { uiText } from '../matnlar';
import { ModalDialog } from '../ui/ModalDialog';
import { probeMediaDuration } from '../ui/mediaPrevyu';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useTypingSettled } from '../ui/useTypingSettled';
import { putFormEntry, readFormEntry } from '../ui/qoralama';
import { addNarratorFiles, addSynthesisedFiles, applyBlockMatching, countWords, narrationBlockBadges, readScriptFiles, type NarratorItem, type NarratorRole, type ScriptBlock } from './diktor';
import { StudioVoicePanel } from './StudioVoicePanel';
import { TtsPanel } from './TtsPanel';
import type { WordTimingDoc } from './sozlarHujjati';
import { WordTimingPanel, type SubtitleChoice, type SubtitleLookField } from './WordTimingPanel';

export type NarratorApply = { loyiha: ProjectDoc } | { xato: string };

export interface NarratorDialogProps {
  loyiha: ProjectDoc;
  papka: string;
  /** Places the items and stores the script as one edit. */
  qosh: (items: NarratorItem[], skript: string) => NarratorApply;
  subtitr: (hujjat: WordTimingDoc, o: SubtitleChoice) => string | null;
  /** Retimes the scenes to the narration: null on success, else the error text. */
  sahnalar?: (hujjat: WordTimingDoc) => Promise<string | null>;
  /** The subtitle look offered in the word-timing panel. */
  korinish?: SubtitleLookField;
  /** The editor's silence-cut panel, told whether the dialog holds unapplied changes and whether a run is on. */
  jimlik?: (ozgardi: boolean, band: boolean) => ReactNode;
  yop: () => void;
  /** The dialog was closed from outside (the editor stopped holding) with a typed script kept for its next opening. */
  skriptQoldi?: () => void;
}

/**
 * By project folder: the script typed in a dialog closed from outside before «Saqlash», kept in the
 * page's storage and shown again, not saved, when the project's dialog opens next.
 */
const keptScript = (papka: string) => `diktor/${papka}`;

const scriptFile = /\.(txt|md)$/i;
const audioFile = /\.(mp3|wav|m4a|aac|ogg|flac)$/i;

export function NarratorDialog({ loyiha, papka, qosh, subtitr, sahnalar, korinish, jimlik, yop: yopish, skriptQoldi }: NarratorDialogProps): ReactElement {
  const [items, setItems] = useState<NarratorItem[]>([]);
  const [kept] = useState(() => {
    const e = readFormEntry<string>(keptScript(papka));
    return typeof e?.mine === 'string' ? e.mine : null;
  });
  const [skript, setSkript] = useState(kept ?? loyiha.skript);
  const tinch = useTypingSettled();
  const [bloklar, setBloklar] = useState<ScriptBlock[]>([]);
  const [ogoh, setOgoh] = useState<string | null>(() => (kept !== null ? uiText('diktor.skriptQaytdi') : null));
  const [xato, setXato] = useState<string | null>(null);
  // Each panel's run holds its own flag: one run ending never frees the dialog while another goes on.
  const [bandlar, setBandlar] = useState({ tts: false, soz: false });
  const band = bandlar.tts || bandlar.soz;
  const [tashlangan, setTashlangan] = useState<{ yollar: string[]; n: number } | null>(null);
  // Recordings refused because their sound has more channels than this engine hands over.
  const [kopKanalli, setKopKanalli] = useState<ReadonlySet<string>>(new Set());
  const joriy = useRef({ items, loyiha, bloklar, skript });
  joriy.current = { items, loyiha, bloklar, skript };

  // Closed by its own buttons, the typed script is saved or given up; closed from outside, it is kept.
  const ozYopdi = useRef(false);
  const yop = () => {
    ozYopdi.current = true;
    yopish();
  };
  const qoldi = useRef(skriptQoldi);
  qoldi.current = skriptQoldi;
  useEffect(() => {
    putFormEntry(keptScript(papka), null);
    return () => {
      const { skript: matn, loyiha: l } = joriy.current;
      if (ozYopdi.current || matn.trim() === l.skript) return;
      putFormEntry(keptScript(papka), { base: l.skript, mine: matn });
      qoldi.current?.();
    };
  }, [papka]);

  useEscapeKey(() => !band && yop());

  const olchanmoqda = items.some((i) => !i.olchandi && i.joy !== 'yoq');
  const ozgardi = items.some((i) => i.joy !== 'yoq') || skript.trim() !== loyiha.skript;

  const filesAdd = async (yollar: string[]) => {
    const { items: oldin, loyiha: l, bloklar: b } = joriy.current;
    const r = addNarratorFiles(l, yollar, oldin);
    if (r.yangi.length === 0) return;
    setItems(applyBlockMatching(r.items, r.yangi, b));
    await invokeMediaRuxsat(r.yangi.map((i) => i.yol)).catch(() => []);
    await Promise.all(
      r.yangi.map(async (yangi) => {
        const olchov = await probeMediaDuration(yangi.yol, 'ovoz');
        const url = olchov === null ? null : toMediaUrl(yangi.yol);
        const kop = url !== null && (await hasTooManyChannels(url));
        if (kop) setKopKanalli((eski) => new Set(eski).add(yangi.yol));
        const ms = kop ? null : olchov;
        setItems((royxat) => royxat.map((i) => (i.yol === yangi.yol ? { ...i, uzunlik: ms, olchandi: true, joy: ms === null ? 'yoq' : i.joy } : i)));
      }),
    );
  };

  const scriptFromFiles = async (yollar: string[]) => {
    const fayllar = await Promise.all(yollar.map(async (yol) => ({ nom: getBaseName(yol), baytlar: await invokeSkriptOqi(yol) })));
    const r = readScriptFiles(fayllar);
    setSkript(r.matn);
    setOgoh(r.eskiKodlash ? uiText('diktor.kodlash') : null);
  };

  const dropped = useRef<(yollar: string[]) => void>(() => {});
  dropped.current = (yollar) => {
    const rad = yollar.filter((y) => !audioFile.test(y) && !scriptFile.test(y));
    setOgoh(rad.length > 0 ? uiText('diktor.rad', { nomlar: rad.map(getBaseName).join(', ') }) : null);
    const matnlar = yollar.filter((y) => scriptFile.test(y));
    if (matnlar.length > 0) void scriptFromFiles(matnlar).catch((x) => setXato(errorText(x)));
    const ovozlar = yollar.filter((y) => audioFile.test(y));
    if (ovozlar.length === 0) return;
    void filesAdd(ovozlar);
    setTashlangan((t) => ({ yollar: ovozlar, n: (t?.n ?? 0) + 1 }));
  };
  useFilesDropped((yollar) => dropped.current(yollar));

  const run = async (ish: () => Promise<void>) => {
    setXato(null);
    try {
      await ish();
    } catch (x) {
      setXato(errorText(x));
    }
  };

  const tanla = () => run(async () => filesAdd(await invokeOvozTanla(uiText('diktor.tanlaSarlavha'))));
  const fayldan = () =>
    run(async () => {
      const yollar = await invokeSkriptTanla(uiText('diktor.fayldanSarlavha'));
      if (yollar.length > 0) await scriptFromFiles(yollar);
    });
  const paketdan = () =>
    run(async () => {
      if (loyiha.manba === null) return;
      const paket = await invokePaketOqi(loyiha.manba.papka);
      if (paket.skript === null) {
        setOgoh(uiText('diktor.paketYoq'));
        return;
      }
      setSkript(cleanScriptText(paket.skript, '01-skript.md'));
      setOgoh(null);
    });

  const qollash = (): NarratorApply => {
    const r = qosh(items, skript);
    if ('loyiha' in r) setItems([]);
    return r;
  };

  const asosiy = () => {
    const r = qollash();
    if ('xato' in r) setXato(r.xato);
    else yop();
  };

  const joyOzgar = (yol: string, joy: NarratorRole) => setItems((r) => r.map((i) => (i.yol === yol ? { ...i, joy } : i)));
  const kochir = (i: number, d: number) =>
    setItems((r) => {
      const j = i + d;
      if (j < 0 || j >= r.length) return r;
      const yangi = [...r];
      [yangi[i], yangi[j]] = [yangi[j], yangi[i]];
      return yangi;
    });

  const diktorlar = items.filter((i) => i.joy === 'diktor');
  const jamiMs = diktorlar.reduce((s, i) => s + (i.uzunlik ?? 0), 0);
  const oqilmagan = items.filter((i) => i.olchandi && i.uzunlik === null && !kopKanalli.has(i.yol)).length;
  const kopKanalliNomlar = items.filter((i) => kopKanalli.has(i.yol)).map((i) => i.nom);
  const belgilar = narrationBlockBadges(items, bloklar);
  const qoshiladi = items.some((i) => i.joy !== 'yoq');

  return (
    <ModalDialog sarlavha={uiText('diktor.sarlavha')} klass="dk-oyna" yop={band ? undefined : yop}>
      <div className="ustun" data-diktor="">
        <div className="dk-sarlavha">
          <h3>{uiText('diktor.fayllar')}</h3>
          <button type="button" className="tugma" data-diktor-tanla="" disabled={band} onClick={() => void tanla()}>
            {uiText('diktor.tanla')}
          </button>
        </div>
        {items.length === 0 ? (
          <p className="izoh">{uiText('diktor.boshRoyxat')}</p>
        ) : (
          <>
            <ol className="dk-royxat" data-diktor-royxat="">
              {items.map((it, i) => {
                const belgi = belgilar.get(it);
                return (
                  <li key={it.yol} className="dk-qator" data-fayl={it.nom} data-joy={it.joy}>
                    <span className="dk-raqam">{i + 1}</span>
                    <span className="dk-nom" title={it.yol}>
                      {it.nom}
                    </span>
                    <span className={it.olchandi && it.uzunlik === null ? 'dk-holat xato' : 'dk-holat'} data-uzunlik="">
                      {!it.olchandi
                        ? uiText('diktor.olchanmoqda')
                        : kopKanalli.has(it.yol)
                          ? uiText('diktor.kanallarKop')
                          : it.uzunlik === null
                            ? uiText('diktor.oqilmadi')
                            : formatDuration(it.uzunlik)}
                    </span>
                    {belgi !== undefined && (
                      <span
                        className={belgi.kutilgan === null ? 'dk-holat' : 'dk-holat xato'}
                        data-blok-belgi=""
                        title={belgi.kutilgan === null ? undefined : uiText('diktor.blokKutilgan', { vaqt: formatDuration(belgi.kutilgan) })}
                      >
                        {belgi.kutilgan === null ? uiText('diktor.blok', { n: belgi.n }) : uiText('diktor.blokMosEmas', { n: belgi.n, vaqt: formatDuration(belgi.kutilgan) })}
                      </span>
                    )}
                    {it.bor && <span className="dk-holat">{uiText('diktor.bor')}</span>}
                    <select
                      value={it.joy}
                      aria-label={uiText('diktor.joyIzoh')}
                      title={uiText('diktor.joyIzoh')}
                      disabled={it.olchandi && it.uzunlik === null}
                      onChange={(e) => joyOzgar(it.yol, e.target.value as NarratorRole)}
                    >
                      {(['diktor', 'musiqa', 'yoq'] as const).map((j) => (
                        <option key={j} value={j}>
                          {uiText(`diktor.joy.${j}`)}
                        </option>
                      ))}
                    </select>
                    <button type="button" className="ik-tugma" aria-label={uiText('diktor.yuqoriga')} title={uiText('diktor.yuqoriga')} disabled={i === 0} onClick={() => kochir(i, -1)}>
                      <ArrowUp size={14} />
                    </button>
                    <button type="button" className="ik-tugma" aria-label={uiText('diktor.pastga')} title={uiText('diktor.pastga')} disabled={i === items.length - 1} onClick={() => kochir(i, 1)}>
                      <ArrowDown size={14} />
                    </button>
                  </li>
                );
              })}
            </ol>
            <p className="izoh" data-diktor-jami="">
              {uiText('diktor.jami', { son: diktorlar.length, vaqt: formatDuration(jamiMs), musiqa: items.filter((i) => i.joy === 'musiqa').length })}
            </p>
            {oqilmagan > 0 && <p className="ogoh-matn">{uiText('diktor.oqilmadiOgoh', { son: oqilmagan })}</p>}
            {kopKanalliNomlar.length > 0 && (
              <p className="ogoh-matn" data-diktor-kanallar-kop="">
                {uiText('diktor.kanallarKopOgoh', { fayl: kopKanalliNomlar.join(', ') })}
              </p>
            )}
          </>
        )}

        <div className="dk-sarlavha">
          <h3>{uiText('diktor.skript')}</h3>
          <div className="dk-tugmalar">
            <button type="button" className="tugma" data-fayldan="" title={uiText('diktor.fayldanIzoh')} disabled={band} onClick={() => void fayldan()}>
              {uiText('diktor.fayldan')}
            </button>
            {loyiha.manba !== null && (
              <button type="button" className="tugma" data-paketdan="" title={uiText('diktor.paketdanIzoh')} disabled={band} onClick={() => void paketdan()}>
                {uiText('diktor.paketdan')}
              </button>
            )}
          </div>
        </div>
        <textarea className="dk-skript" data-diktor-skript="" value={skript} aria-label={uiText('diktor.skript')} onKeyDown={tinch.onKeyDown} onChange={(e) => setSkript(e.target.value)} />
        <p className="izoh">
          {uiText('diktor.skriptSozlar', { son: countWords(skript) })} · {uiText('diktor.skriptIzoh')}
        </p>
        {ogoh !== null && (
          <p className="ogoh-matn" data-diktor-ogoh="">
            {ogoh}
          </p>
        )}

        <TtsPanel
          loyiha={loyiha}
          papka={papka}
          skript={skript}
          tinch={tinch}
          setBand={(tts) => setBandlar((b) => ({ ...b, tts }))}
          kutish={olchanmoqda || bandlar.soz}
          qosh={(fayllar, matn) => {
            const r = qosh(addSynthesisedFiles(joriy.current.loyiha, fayllar, joriy.current.items), matn);
            if ('xato' in r) return r.xato;
            setItems([]);
            return null;
          }}
        />

        <StudioVoicePanel loyiha={loyiha} papka={papka} skript={skript} qosh={(yollar) => void filesAdd(yollar)} bloklar={setBloklar} tashlangan={tashlangan} />

        <WordTimingPanel
          loyiha={loyiha}
          papka={papka}
          setBand={(soz) => setBandlar((b) => ({ ...b, soz }))}
          kutish={olchanmoqda || bandlar.tts}
          ozgardi={ozgardi}
          oldin={() => {
            if (!ozgardi) return joriy.current.loyiha;
            const r = qollash();
            return 'xato' in r ? r.xato : r.loyiha;
          }}
          subtitr={(h, o) => {
            const x = subtitr(h, o);
            if (x === null) yop();
            return x;
          }}
          {...(sahnalar !== undefined
            ? {
                sahnalar: async (h: WordTimingDoc) => {
                  const x = await sahnalar(h);
                  if (x === null) yop();
                  return x;
                },
              }
            : {})}
          {...(korinish !== undefined ? { korinish } : {})}
        />

        {jimlik?.(ozgardi, band)}

        {xato !== null && (
          <p className="xato" role="alert" data-diktor-xato="">
            {xato}
          </p>
        )}
      </div>
      <div className="ek-amallar">
        <button type="button" className="tugma" disabled={band} onClick={yop}>
          {ozgardi ? uiText('diktor.bekor') : uiText('diktor.yopish')}
        </button>
        <button type="button" className="tugma asosiy-tugma" data-diktor-qosh="" disabled={band || olchanmoqda || !ozgardi} onClick={asosiy}>
          {qoshiladi ? uiText('diktor.qosh') : uiText('diktor.saqlash')}
        </button>
      </div>
    </ModalDialog>
  );
}
