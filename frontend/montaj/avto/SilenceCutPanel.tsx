// "Jimlik" in the narrator dialog: the mode, the shortest pause and the silence kept, a live preview
// of the cuts from the voice files' speech (each file granted and analysed once), and the cut itself.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { Oraliq } from '../../render/reja/turlar';
import { uiText } from '../../matnlar';
import { defaultSilenceMode, findSilenceCuts, keepRange, minPauseRange, readSilenceChoice, storeSilenceChoice, voiceClips, type SilenceMode, type SilenceSettings, type SpeechByPath } from './jimlik';
import { grantVoiceFiles, speechOfFile, voiceFilesOnDisk } from './ovozNutqi';

export interface SilenceCutPanelProps {
  loyiha: ProjectDoc;
  /** The dialog holds changes not yet applied. */
  ozgardi: boolean;
  /** Another run of the dialog (synthesis, word timing) is on: the cut waits for it. */
  dialogBand?: boolean;
  /** The file a clip plays, as a path on disk. */
  faylYoli: (k: Clip) => string | null;
  /** Runs the cut as one edit; answers the result lines, or the error text. */
  kes: (o: SilenceSettings, nutq: SpeechByPath) => Promise<{ qatorlar: string[] } | { xato: string }>;
}

const seconds = (ms: number, kasr: number) => (ms / 1000).toFixed(kasr);
export function SilenceCutPanel(p: SilenceCutPanelProps): ReactElement {
  const [rejim, setRejim] = useState<SilenceMode>(() => defaultSilenceMode(p.loyiha));
  const [tanlov, setTanlov] = useState(readSilenceChoice);
  const { minPauza, qoldir } = tanlov;
  const tanla = (o: Partial<typeof tanlov>) => {
    const yangi = { ...tanlov, ...o };
    setTanlov(yangi);
    storeSilenceChoice(yangi);
  };
  const [tahlil, setTahlil] = useState<ReadonlyMap<string, Oraliq[] | null>>(new Map());
  const [band, setBand] = useState(false);
  const [natija, setNatija] = useState<{ qatorlar: string[] } | { xato: string } | null>(null);

  const fayllar = useMemo(() => voiceFilesOnDisk(p.loyiha, p.faylYoli), [p.loyiha]);
  const kalit = [...fayllar].map(([a, b]) => `${a}\n${b}`).join('\n');

  useEffect(() => {
    let tirik = true;
    void (async () => {
      await grantVoiceFiles(fayllar.values());
      await Promise.all(
        [...fayllar].map(async ([yol, disk]) => {
          const oraliq = await speechOfFile(disk);
          if (tirik) setTahlil((t) => new Map(t).set(yol, oraliq));
        }),
      );
    })();
    return () => {
      tirik = false;
    };
  }, [kalit]);

  const nutq: SpeechByPath = (yol) => tahlil.get(yol);
  const ovozlar = voiceClips(p.loyiha);
  const kutilmoqda = [...fayllar.keys()].some((y) => !tahlil.has(y));
  const oqilmadi = [...fayllar.keys()].filter((y) => tahlil.has(y) && tahlil.get(y) === null).length;
  const cuts = useMemo(() => (kutilmoqda ? [] : findSilenceCuts(p.loyiha, nutq, { minPauza, qoldir })), [p.loyiha, tahlil, minPauza, qoldir, kutilmoqda]);
  const qisqaradi = cuts.reduce((s, c) => s + c.oxir - c.bosh, 0);

  const korinish =
    ovozlar.length === 0
      ? uiText('jimlik.diktorYoq')
      : kutilmoqda
        ? uiText('jimlik.tahlil')
        : cuts.length === 0
          ? uiText('jimlik.yoq')
          : uiText('jimlik.topildi', { son: cuts.length, vaqt: seconds(qisqaradi, 1) });

  const kes = async () => {
    setBand(true);
    setNatija(null);
    try {
      setNatija(await p.kes({ minPauza, qoldir, rejim }, nutq));
    } finally {
      setBand(false);
    }
  };

  return (
    <section className="dk-vaqt dk-jimlik" data-jimlik="">
      <div className="dk-sarlavha">
        <h3>{uiText('jimlik.sarlavha')}</h3>
        <label className="dk-til" title={uiText('jimlik.rejimIzoh')}>
          {uiText('jimlik.rejim')}
          <select value={rejim} data-jimlik-rejim="" onChange={(e) => setRejim(e.target.value as SilenceMode)}>
            {(['diktor', 'hamma'] as const).map((r) => (
              <option key={r} value={r}>
                {uiText(`jimlik.rejim.${r}`)}
              </option>
            ))}
          </select>
        </label>
      </div>
      <p className="izoh">{uiText('jimlik.izoh')}</p>
      <div className="dk-jimlik-surgichlar">
        <label className="dk-jimlik-surgich" title={uiText('jimlik.minPauzaIzoh')}>
          <span>{uiText('jimlik.minPauza', { v: seconds(minPauza, 2) })}</span>
          <input type="range" data-jimlik-min="" {...minPauseRange} value={minPauza} onChange={(e) => tanla({ minPauza: Number(e.target.value) })} />
        </label>
        <label className="dk-jimlik-surgich" title={uiText('jimlik.qoldirIzoh')}>
          <span>{uiText('jimlik.qoldir', { v: seconds(qoldir, 2) })}</span>
          <input type="range" data-jimlik-qoldir="" {...keepRange} value={qoldir} onChange={(e) => tanla({ qoldir: Number(e.target.value) })} />
        </label>
      </div>
      <p className="izoh" data-jimlik-korinish="">
        {korinish}
      </p>
      {oqilmadi > 0 && <p className="ogoh-matn">{uiText('jimlik.oqilmadi', { son: oqilmadi })}</p>}
      <div className="dk-tugmalar dk-tanlov">
        <button
          type="button"
          className="tugma asosiy-tugma"
          data-jimlik-kes=""
          disabled={p.ozgardi || p.dialogBand === true || band || kutilmoqda || cuts.length === 0}
          title={p.ozgardi ? uiText('jimlik.saqlang') : undefined}
          onClick={() => void kes()}
        >
          {uiText('jimlik.tugma')}
        </button>
      </div>
      {p.ozgardi && <p className="izoh">{uiText('jimlik.saqlang')}</p>}
      {natija !== null &&
        ('xato' in natija ? (
          <p className="xato" role="alert" data-jimlik-xato="">
            {natija.xato}
          </p>
        ) : (
          <div data-jimlik-natija="">
            {natija.qatorlar.map((q) => (
              <p key={q} className="izoh">
                {q}
              </p>
            ))}
          </div>
        ))}
    </section>
  );
}
