// The one-step assembly window: what the folder offers, the choices, the running steps and the report.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { narrationLanguages } from '../../katalog/tillar';
import { errorText, invokeAqlliOqi, invokeMediaRuxsat, invokeModelHolati, invokePapkaHolati, invokeSozlarOqi } from '../../kopruk/buyruqlar';
import { channelsDocument } from '../../kutubxona/hujjatlar';
import { uiText } from '../../matnlar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { Operation } from '../useEditorState';
import type { NarratorItem, NarratorRole } from '../../ovoz/diktor';
import { runWordTiming } from '../../ovoz/sozVaqti';
import { readWordTimingDoc } from '../../ovoz/sozlarHujjati';
import { LoadingDialog, ModalDialog } from '../../ui/ModalDialog';
import { probeMediaDurationBounded } from '../../ui/mediaPrevyu';
import { useEscapeKey } from '../../ui/useEscapeKey';
import { entriesOf, settled, useFollowedDocument } from '../../ui/useFollowedDocument';
import { LanguageOptions } from '../../ui/TilTanlovlari';
import { allCandidates, parseSmartMarks, smartMarksFile, type Candidate } from '../aqlli/natija';
import type { FolderStatus } from '../../kopruk/buyruqlar/turlar';
import { SceneMatchPanel } from './SceneMatchPanel';
import { retimeErrorText } from './moslash';
import type { LineLength } from '../subtitr/satrlar';
import { lineLengths } from '../../ui/SatrUzunligi';
import {
  countSceneSoundNames,
  formatMissingSounds,
  measureClipSources,
  runAssembly,
  surveyAssemblyInputs,
  type AssemblyInputs,
  type AssemblyIo,
  type AssemblyResult,
  type AssemblyStep,
} from './yigish';
import { TurnButton } from '../../ui/TurnButton';

export interface AssemblyDialogProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The subtitle template of the project's channel. */
  subtitrElementi: string;
  /** A clip's file, for measuring video sources. */
  klipYoli: (k: Clip) => string | null;
  /** Runs the assembly's operation on the project as it is when the work ends, as one edit. */
  qollash: <R extends { loyiha: ProjectDoc }>(f: Operation<R>) => R;
  yop: () => void;
}

const roles: readonly NarratorRole[] = ['diktor', 'musiqa', 'yoq'];
const listedMissing = 8;

interface Loaded {
  reja: AssemblyInputs;
  holat: FolderStatus;
  model: boolean;
  /** The language the stored word timing was made in: the default ahead of the channel's. */
  hujjatTili: string | null;
  /** Stored smart-mark candidates of switched-on types. */
  belgilar: Candidate[];
}

function enabledCandidates(matn: string | null): Candidate[] {
  const d = parseSmartMarks(matn);
  return allCandidates(d).filter((c) => d.sozlama.turlar[c.tur]);
}

interface Report {
  eslatma: string[];
  ogoh: string[];
}

function buildReport(r: AssemblyResult, ozgardi: boolean): Report {
  const eslatma: string[] = [];
  const ogoh: string[] = [];
  if (r.sahnalar > 0) eslatma.push(uiText('yigish.n.sahna', { soni: r.sahnalar }));
  if (r.ovozlar > 0) eslatma.push(uiText('yigish.n.ovoz', { soni: r.ovozlar }));
  if (r.moslandi !== null) eslatma.push(uiText('yigish.n.moslandi', { soni: r.moslandi }));
  if (r.subtitr > 0) eslatma.push(uiText('yigish.n.subtitr', { soni: r.subtitr }));
  if (r.kotarildi > 0) eslatma.push(uiText('subtitr.kotarildi', { son: r.kotarildi }));
  if (r.aqlli > 0) eslatma.push(uiText('yigish.n.aqlli', { soni: r.aqlli }));
  if (r.sfx > 0) eslatma.push(uiText('yigish.n.sfx', { soni: r.sfx }));
  if (!ozgardi) eslatma.push(uiText('yigish.n.hechNarsa'));
  else eslatma.push(uiText('yigish.n.qaytarish'));
  if (r.qulf) ogoh.push(uiText('diktor.qulf'));
  if (r.oqilmadi.length > 0) ogoh.push(uiText('yigish.n.oqilmadi', { royxat: r.oqilmadi.join(', ') }));
  if (r.sozKanallarKop.length > 0) ogoh.push(uiText('sozVaqti.kanallarKop', { fayl: r.sozKanallarKop.join(', ') }));
  if (r.sozVaqti === 'xato') ogoh.push(uiText('yigish.n.sozXato', { xato: r.sozXato }));
  if (r.moslashXato !== null) ogoh.push(uiText(retimeErrorText[r.moslashXato]));
  if (r.topilmadi.length > 0) ogoh.push(uiText('sahnaMoslash.topilmadi', { royxat: r.topilmadi.join(', ') }));
  if (r.ochirildi.length > 0) ogoh.push(uiText('sahnaMoslash.ochirildi', { royxat: r.ochirildi.join(', ') }));
  if (r.aqlliTaxminiy > 0) ogoh.push(uiText('aqlli.taxminiySoni', { soni: r.aqlliTaxminiy }));
  if (r.aqlliQulf) ogoh.push(uiText('aqlli.qulf'));
  if (r.sfxQulf) ogoh.push(uiText('yigish.n.sfxQulf'));
  if (r.sfxTopilmadi.length > 0) ogoh.push(uiText('yigish.n.sfxTopilmadi', { soni: r.sfxTopilmadi.length, royxat: formatMissingSounds(r.sfxTopilmadi) }));
  return { eslatma, ogoh };
}

export function AssemblyDialog(p: AssemblyDialogProps): ReactElement {
  const [yuklandi, setYuklandi] = useState<Loaded | null>(null);
  const [yuklashXato, setYuklashXato] = useState<string | null>(null);
  const [sahnalar, setSahnalar] = useState(false);
  const [items, setItems] = useState<NarratorItem[]>([]);
  const [sozVaqti, setSozVaqti] = useState(true);
  // The language the user picked in this dialog; until then the default shows, following the channel.
  const [tanlanganTil, setTil] = useState<string | null>(null);
  const [subtitr, setSubtitr] = useState<LineLength | null>(null);
  const [paketSfx, setPaketSfx] = useState(false);
  const [aqlli, setAqlli] = useState(false);
  const [ish, setIsh] = useState<{ qadam: AssemblyStep; matn?: string; ulush?: number } | null>(null);
  const [hisobot, setHisobot] = useState<Report | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  /** The run's edit is on the project: a second run would lay the same recordings again. */
  const [qollandi, setQollandi] = useState(false);
  const bekor = useRef<AbortController | null>(null);
  const tirik = useRef(true);
  const loyiha = p.loyiha;
  // The project's channel as stored now: its language changed in another section or page becomes
  // the default without reopening the dialog.
  const kanallar = useFollowedDocument(channelsDocument);
  const kanalTili = loyiha.kanalId === null ? null : (entriesOf(kanallar).find((k) => k.id === loyiha.kanalId)?.til ?? null);

  useEffect(() => {
    tirik.current = true;
    void (async () => {
      try {
        const [holat, model, sozlar, belgilar] = await Promise.all([
          invokePapkaHolati(p.papka),
          invokeModelHolati().then((m) => m.bor, () => false),
          invokeSozlarOqi(p.papka).catch(() => null),
          invokeAqlliOqi(p.papka, smartMarksFile).then(enabledCandidates, () => []),
        ]);
        if (!tirik.current) return;
        const reja = surveyAssemblyInputs(loyiha, { papka: p.papka, rasm: holat.rasm, video: holat.video, ovoz: holat.ovoz });
        setSahnalar(!reja.sahna.bor && !reja.sahna.yolakYoq && reja.sahna.soni > 0);
        setItems([...reja.ovozlar, ...reja.boshqa]);
        setPaketSfx(countSceneSoundNames(loyiha) > 0);
        setAqlli(belgilar.length > 0);
        setYuklandi({ reja, holat, model, hujjatTili: readWordTimingDoc(sozlar).hujjat.til, belgilar });
      } catch (x) {
        if (tirik.current) setYuklashXato(errorText(x).replace(/^Error: /, ''));
      }
    })();
    return () => {
      tirik.current = false;
      bekor.current?.abort();
    };
  }, []);

  const ishlayapti = ish !== null;
  useEscapeKey(() => {
    if (!ishlayapti) p.yop();
  });

  // The channel's language is a default: the dialog opens with it read.
  if (yuklandi === null || (loyiha.kanalId !== null && !settled(kanallar))) {
    return <LoadingDialog sarlavha={uiText('yigish.sarlavha')} klass="yg-oyna" belgi="yigish" xato={yuklashXato} yop={p.yop} />;
  }

  const { reja } = yuklandi;
  const til = tanlanganTil ?? yuklandi.hujjatTili ?? kanalTili ?? 'uz';
  const sahnaMumkin = !reja.sahna.bor && !reja.sahna.yolakYoq && reja.sahna.soni > 0;
  const ovozlar = items.slice(0, reja.ovozlar.length);
  const boshqa = items.slice(reja.ovozlar.length);
  const voiceTracks = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  const diktorBor = items.some((i) => i.joy === 'diktor') || loyiha.kliplar.some((k) => voiceTracks.has(k.yolakId) && k.manba?.tur === 'fayl');
  const skriptBor = reja.skript.trim() !== '';
  const sozMumkin = diktorBor && skriptBor;
  const sozTanlandi = sozVaqti && sozMumkin;
  const sfxNomlar = countSceneSoundNames(loyiha);
  const aqlliBor = yuklandi.belgilar.length > 0;
  const ozgaradi = (sahnalar && sahnaMumkin) || items.some((i) => i.joy !== 'yoq') || sozTanlandi || (paketSfx && sfxNomlar > 0) || (aqlli && aqlliBor);

  /** The folder read again after loose files were copied into scenes. */
  const papkaYangila = () =>
    void invokePapkaHolati(p.papka).then(
      (holat) => {
        if (!tirik.current) return;
        const yangi = surveyAssemblyInputs(loyiha, { papka: p.papka, rasm: holat.rasm, video: holat.video, ovoz: holat.ovoz });
        setYuklandi((y) => (y === null ? y : { ...y, holat, reja: { ...y.reja, sahna: yangi.sahna } }));
      },
      (x: unknown) => tirik.current && setXato(errorText(x)),
    );

  const joyOzgar = (yol: string, joy: NarratorRole) => setItems((eski) => eski.map((i) => (i.yol === yol ? { ...i, joy } : i)));

  const boshla = async () => {
    setXato(null);
    const b = new AbortController();
    bekor.current = b;
    const io: AssemblyIo = {
      ruxsat: invokeMediaRuxsat,
      uzunlik: (yol) => probeMediaDurationBounded(yol, 'ovoz'),
      sozVaqti: async ({ yollar, skript, holat }) => {
        const kanallarKop: string[] = [];
        const h = await runWordTiming({
          papka: p.papka,
          yollar,
          skript,
          til,
          whisper: yuklandi.model,
          bekor: b.signal,
          holat: (x) => holat(x.matn, x.ulush),
          chetda: (nom) => kanallarKop.push(nom),
        });
        return { natija: h.natija, tahlil: h.tahlil, kanallarKop };
      },
      nomzodlar: async () => yuklandi.belgilar,
      klipUzunliklari: (l) =>
        measureClipSources(l, async (k) => {
          const yol = p.klipYoli(k);
          return yol === null ? null : probeMediaDurationBounded(yol, 'video');
        }),
    };
    setIsh({ qadam: 'sahnalar' });
    let ozgardi = false;
    try {
      const r = await runAssembly({
        l: loyiha,
        reja,
        tanlov: {
          sahnalar: sahnalar && sahnaMumkin,
          ovozlar: items,
          sozVaqti: sozTanlandi,
          subtitr: sozTanlandi && subtitr !== null ? { uzunlik: subtitr, element: p.subtitrElementi } : null,
          aqlli: aqlli && aqlliBor,
          paketSfx: paketSfx && sfxNomlar > 0,
        },
        io,
        nomlar: { ovoz: uiText('yolakTur.ovoz'), musiqa: uiText('yolakTur.musiqa'), subtitr: uiText('srt.yolak'), aqlli: uiText('aqlli.yolak'), paketSfx: uiText('paketSfx.yolak') },
        holat: (qadam, matn, ulush) => tirik.current && setIsh({ qadam, matn, ulush }),
        bekormi: () => b.signal.aborted,
        // Laid on the project as it is when the work ends, as one edit.
        qolla: (f) => {
          const x = p.qollash((l) => {
            const y = f(l);
            ozgardi = y.loyiha !== l;
            return y;
          });
          if (tirik.current) setQollandi(true);
          return x;
        },
      });
      if (r === null || !tirik.current) return;
      setHisobot(buildReport(r, ozgardi));
    } catch (x) {
      const matn = errorText(x).replace(/^Error: /, '');
      if (tirik.current && matn !== 'bekor') setXato(matn);
    } finally {
      bekor.current = null;
      if (tirik.current) setIsh(null);
    }
  };

  const qulf = ishlayapti || hisobot !== null || qollandi;
  const itemRow = (i: NarratorItem) => (
    <li key={i.yol} className="dk-qator" data-fayl={i.nom} data-joy={i.joy}>
      <span className="dk-nom" title={i.yol}>
        {i.nom}
      </span>
      <select value={i.joy} aria-label={i.nom} disabled={qulf} onChange={(e) => joyOzgar(i.yol, e.target.value as NarratorRole)}>
        {roles.map((j) => (
          <option key={j} value={j}>
            {uiText(`diktor.joy.${j}`)}
          </option>
        ))}
      </select>
    </li>
  );

  const faylsiz = reja.sahna.faylsiz;
  return (
    <ModalDialog sarlavha={uiText('yigish.sarlavha')} klass="yg-oyna" yop={p.yop}>
      <div className="ustun" data-yigish="">
        <p className="izoh">{uiText('yigish.izoh')}</p>

        <label className="yg-tanlov">
          <input type="checkbox" data-yigish-sahnalar="" checked={sahnalar && sahnaMumkin} disabled={!sahnaMumkin || qulf} onChange={(e) => setSahnalar(e.target.checked)} />
          <span>
            {uiText('yigish.sahnalar', { soni: reja.sahna.soni })}
            {reja.sahna.bor && <> {uiText('yigish.sahnaBor')}</>}
            {!reja.sahna.bor && reja.sahna.yolakYoq && <> {uiText('yigish.yolakYoq')}</>}
          </span>
        </label>
        {reja.sahna.soni === 0 && <p className="izoh">{uiText('yigish.sahnaYoq')}</p>}
        {faylsiz.length > 0 && (
          <p className="ogoh-matn" data-yigish-faylsiz="">
            {uiText('yigish.faylsiz', { soni: faylsiz.length, royxat: faylsiz.slice(0, listedMissing).join(', ') + (faylsiz.length > listedMissing ? ', …' : '') })}
          </p>
        )}
        {!qulf && <SceneMatchPanel loyiha={loyiha} papka={p.papka} holat={yuklandi.holat} yangilandi={papkaYangila} />}

        <h3>{ovozlar.length > 0 ? uiText('yigish.ovozlar', { soni: ovozlar.length }) : uiText('yigish.ovozYoq')}</h3>
        {ovozlar.length > 0 && (
          <ol className="dk-royxat" data-yigish-ovozlar="">
            {ovozlar.map(itemRow)}
          </ol>
        )}
        {boshqa.length > 0 && (
          <details>
            <summary>{uiText('yigish.boshqa', { soni: boshqa.length })}</summary>
            <ol className="dk-royxat">{boshqa.map(itemRow)}</ol>
          </details>
        )}

        <label className="yg-tanlov">
          <input type="checkbox" data-yigish-sozvaqti="" checked={sozTanlandi} disabled={!sozMumkin || qulf} onChange={(e) => setSozVaqti(e.target.checked)} />
          <span>
            {uiText('yigish.sozVaqti')}
            {!diktorBor && <> {uiText('yigish.diktorYoq')}</>}
            {sozMumkin && reja.skriptdan === 'sahnalar' && <> {uiText('yigish.skriptSahnadan')}</>}
          </span>
        </label>
        {diktorBor && !skriptBor && <p className="izoh">{uiText('yigish.skriptYoq')}</p>}
        {sozTanlandi && !yuklandi.model && <p className="izoh">{uiText('yigish.whisperYoq')}</p>}
        {sozTanlandi && (
          <label className="maydon">
            <span>{uiText('yigish.til')}</span>
            <select value={til} disabled={qulf} onChange={(e) => setTil(e.target.value)} data-yigish-til="">
              <LanguageOptions kodlar={narrationLanguages} />
            </select>
          </label>
        )}

        <label className="yg-tanlov">
          <input
            type="checkbox"
            data-yigish-subtitr=""
            checked={sozTanlandi && subtitr !== null}
            disabled={!sozTanlandi || qulf}
            onChange={(e) => setSubtitr(e.target.checked ? 'orta' : null)}
          />
          <span>{uiText('yigish.subtitr')}</span>
        </label>
        {sozTanlandi && subtitr !== null && (
          <div className="segment" role="radiogroup" aria-label={uiText('yigish.subtitr')}>
            {lineLengths.map((u) => (
              <button key={u} type="button" role="radio" aria-checked={subtitr === u} className={subtitr === u ? 'faol' : undefined} disabled={qulf} onClick={() => setSubtitr(u)}>
                {uiText(`subtitr.uzunlik.${u}`)}
              </button>
            ))}
          </div>
        )}

        <label className="yg-tanlov">
          <input type="checkbox" data-yigish-aqlli="" checked={aqlli && aqlliBor} disabled={!aqlliBor || qulf} onChange={(e) => setAqlli(e.target.checked)} />
          <span>{aqlliBor ? uiText('yigish.aqlli', { soni: yuklandi.belgilar.length }) : `${uiText('aqlli.tugma')} ${uiText('yigish.aqlliYoq')}`}</span>
        </label>

        <label className="yg-tanlov" title={uiText('yigish.sfxIzoh')}>
          <input type="checkbox" data-yigish-sfx="" checked={paketSfx && sfxNomlar > 0} disabled={sfxNomlar === 0 || qulf} onChange={(e) => setPaketSfx(e.target.checked)} />
          <span>{sfxNomlar > 0 ? uiText('yigish.sfx', { soni: sfxNomlar }) : `${uiText('paketSfx.yolak')} ${uiText('yigish.sfxYoq')}`}</span>
        </label>

        {ish !== null && (
          <div className="ustun" role="status" data-yigish-ish={ish.qadam}>
            <p>{ish.matn ?? uiText(`yigish.qadam.${ish.qadam}`)}</p>
            {ish.ulush !== undefined && <progress max={1} value={ish.ulush} />}
          </div>
        )}
        {hisobot !== null && (
          <div className="ustun" data-yigish-hisobot="">
            {hisobot.eslatma.map((m) => (
              <p key={m} className="izoh">
                {m}
              </p>
            ))}
            {hisobot.ogoh.map((m) => (
              <p key={m} className="ogoh-matn" data-yigish-ogoh="">
                {m}
              </p>
            ))}
          </div>
        )}
        {xato !== null && (
          <p className="xato" role="alert" data-yigish-xato="">
            {xato}
          </p>
        )}
      </div>
      <div className="ek-amallar">
        {ishlayapti ? (
          <TurnButton className="tugma" data-yigish-toxtat="" onClick={() => bekor.current?.abort()}>
            {uiText('sozVaqti.toxtat')}
          </TurnButton>
        ) : (
          <TurnButton className="tugma" onClick={p.yop}>
            {uiText('montaj.yopish')}
          </TurnButton>
        )}
        <TurnButton className="tugma asosiy-tugma" data-yigish-boshla="" disabled={!ozgaradi || qulf} onClick={() => void boshla()}>
          {uiText('yigish.boshla')}
        </TurnButton>
      </div>
    </ModalDialog>
  );
}
