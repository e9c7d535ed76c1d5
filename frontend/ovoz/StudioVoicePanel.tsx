// Narration made in an outside speech studio without a key: the script in blocks with copy buttons,
// the voice to pick and the reading instruction, and the downloaded files taken back and matched to
// the blocks by their names.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import type { ProjectDoc } from '../project/turlar';
import { getBaseName } from '../project/nomlar';
import { allTemplates, channelsDocument, templatesDocument } from '../kutubxona';
import { errorText, invokeMediaRuxsat, invokeNusxaYoz, invokeOvozTanla, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import { cutChars, isRecord } from '../project';
import { uiText } from '../matnlar';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';
import { matchFilesToBlocks, type ScriptBlock } from './diktor';
import { currentStudioFiles, geminiVoices, studioBlocks, studioInstruction, studioSettings, type StudioBlock, type StudioFiles } from './studio';

const copiedMs = 2500;

export function CopyTextButton({ matn, yorliq }: { matn: string; yorliq: string }): ReactElement {
  const [holat, setHolat] = useState<{ ok: boolean; xato?: string } | null>(null);
  useEffect(() => {
    if (holat === null) return;
    const t = setTimeout(() => setHolat(null), copiedMs);
    return () => clearTimeout(t);
  }, [holat]);
  const nusxa = async () => {
    try {
      await navigator.clipboard.writeText(matn);
      setHolat({ ok: true });
    } catch {
      try {
        await invokeNusxaYoz(matn);
        setHolat({ ok: true });
      } catch (x) {
        setHolat({ ok: false, xato: errorText(x) });
      }
    }
  };
  return (
    <button type="button" className="tugma" data-nusxa="" title={holat?.xato} onClick={() => void nusxa()}>
      {holat === null ? yorliq : holat.ok ? uiText('ssenariy.nusxalandi') : uiText('promptlar.nusxaXato')}
    </button>
  );
}

const audioFile = /\.(mp3|wav|m4a|aac|ogg|flac)$/i;

/**
 * The studio's downloaded files matched to the blocks by their names. A file belongs to the text its
 * block had when it was matched: once the script changes that block, the file is out of date.
 */
export function useStudioFiles(bloklar: readonly StudioBlock[]) {
  const [fayllar, setFayllar] = useState<StudioFiles>({});
  const tanla = (yollar: string[]) => {
    const ovozlar = yollar.filter((y) => audioFile.test(y));
    if (ovozlar.length === 0) return;
    const moslar = matchFilesToBlocks(ovozlar, bloklar.map((b) => ({ nom: b.nom, matnUzunligi: b.matn.length })));
    setFayllar((eski) => {
      const yangi = { ...eski };
      for (const m of moslar) if (m.blok !== null) yangi[bloklar[m.blok].nom] = { yol: m.yol, matn: bloklar[m.blok].matn };
      return yangi;
    });
  };
  /** The files in block order once every block has a current one. */
  const tayyor = currentStudioFiles(bloklar, fayllar);
  return { fayllar, setFayllar, tanla, tayyor };
}

/** One row a block: its name, its file (or the start of its text), whether that file is current, and its copy button. */
export function StudioFileRows({ bloklar, fayllar }: { bloklar: readonly StudioBlock[]; fayllar: StudioFiles }): ReactElement {
  return (
    <ul className="dk-royxat">
      {bloklar.map((b) => {
        const f = fayllar[b.nom];
        const joriy = f !== undefined && f.matn === b.matn;
        return (
          <li key={b.nom} className="dk-qator" data-blok={b.nom} data-fayl={f === undefined ? 'yoq' : joriy ? 'bor' : 'eski'}>
            <span className="dk-raqam">{b.nom}</span>
            <span className="dk-nom" title={b.matn}>
              {f !== undefined ? getBaseName(f.yol) : cutChars(b.matn, 80)}
            </span>
            <span className={joriy ? 'dk-holat' : 'dk-holat xato'}>{joriy ? '✓' : '—'}</span>
            <CopyTextButton matn={b.matn} yorliq={uiText('promptlar.nusxa')} />
          </li>
        );
      })}
    </ul>
  );
}

export interface StudioVoicePanelProps {
  loyiha: ProjectDoc;
  papka: string;
  skript: string;
  /** The files in block order, granted to the page. */
  qosh: (yollar: string[]) => void;
  bloklar: (bloklar: ScriptBlock[]) => void;
  /** Files dropped on the dialog while the panel is open. */
  tashlangan: { yollar: string[]; n: number } | null;
}

/** The language and template of a stored script work (a work names English when it names no language). */
function workLanguage(stored: unknown): { til: string; shablon: string } | null {
  if (!isRecord(stored)) return null;
  const s = isRecord(stored.sozlama) ? stored.sozlama : {};
  return { til: typeof s.til === 'string' && s.til !== '' ? s.til : 'en', shablon: typeof s.shablon === 'string' ? s.shablon.trim() : '' };
}

/**
 * The voice, tone and language the panel starts from: the project's channel and its template as
 * stored now (a voice given to the channel in another page shows at once), and the script work's.
 */
export function useStudioSettings(kanalId: string | null, papka: string): { ovoz: string; ohang: string; til: string } | null {
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const [ish, setIsh] = useState<{ papka: string; qiymat: { til: string; shablon: string } | null } | null>(null);
  useEffect(() => {
    let tirik = true;
    void invokeSsenariyOqi(papka)
      .then(workLanguage, () => null)
      .then((qiymat) => tirik && setIsh({ papka, qiymat }));
    return () => {
      tirik = false;
    };
  }, [papka]);
  return useMemo(() => {
    if (ish?.papka !== papka || !settled(kanallar) || !settled(shablonlar)) return null;
    const kanal = entriesOf(kanallar).find((k) => k.id === kanalId) ?? null;
    return studioSettings(kanal, ish.qiymat, allTemplates(entriesOf(shablonlar)));
  }, [ish, papka, kanalId, kanallar, shablonlar]);
}

/** The voice to pick in the studio and the reading instruction to copy there (edits are kept). */
export function StudioReadingInstruction({ sozlama, ovoz, setOvoz }: { sozlama: { ohang: string; til: string } | null; ovoz: string; setOvoz: (v: string) => void }): ReactElement {
  const [korsatma, setKorsatma] = useState<string | null>(null);
  const matn = korsatma ?? studioInstruction(sozlama?.ohang ?? '', sozlama?.til ?? 'uz');
  return (
    <>
      <div className="dk-sarlavha">
        <label className="dk-til">
          {uiText('studio.ovoz')}
          <select value={ovoz} data-studio-ovoz="" onChange={(e) => setOvoz(e.target.value)}>
            {geminiVoices.map((v) => (
              <option key={v}>{v}</option>
            ))}
          </select>
        </label>
        <CopyTextButton matn={matn} yorliq={uiText('studio.korsatmaNusxa')} />
      </div>
      <label className="maydon">
        <span>{uiText('studio.korsatma')}</span>
        <textarea rows={4} value={matn} data-studio-korsatma="" onChange={(e) => setKorsatma(e.target.value)} />
      </label>
    </>
  );
}

export function StudioVoicePanel({ loyiha, papka, skript, qosh, bloklar: bildir, tashlangan }: StudioVoicePanelProps): ReactElement {
  const bloklar = useMemo(() => studioBlocks(skript), [skript]);
  const sozlama = useStudioSettings(loyiha.kanalId, papka);
  const [tanlanganOvoz, setOvoz] = useState<string | null>(null);
  const ovoz = tanlanganOvoz ?? sozlama?.ovoz ?? geminiVoices[0];
  const [xato, setXato] = useState<string | null>(null);
  const { setFayllar, fayllar, tanla, tayyor } = useStudioFiles(bloklar);

  useEffect(() => bildir(bloklar.map((b) => ({ nom: b.nom, matnUzunligi: b.matn.length }))), [bloklar]);

  useEffect(() => {
    if (tashlangan !== null) tanla(tashlangan.yollar);
  }, [tashlangan]);

  const qoshish = async (yollar: string[]) => {
    setXato(null);
    try {
      await invokeMediaRuxsat(yollar);
    } catch (e) {
      setXato(errorText(e));
      return;
    }
    qosh(yollar);
    setFayllar({});
  };

  return (
    <details className="dk-studio karta" data-studio="">
      <summary>
        <h3>
          {uiText('studio.sarlavha')} · <small>{uiText('studio.kalitsiz')}</small>
        </h3>
      </summary>
      {bloklar.length === 0 ? (
        <p className="izoh">{uiText('studio.skriptKerak')}</p>
      ) : (
        <div className="ustun">
          <p className="izoh">{uiText('studio.izoh')}</p>
          <StudioReadingInstruction sozlama={sozlama} ovoz={ovoz} setOvoz={setOvoz} />
          <p className="izoh">{uiText('av.o.studioMaslahat', { ovoz, bolak: bloklar.length })}</p>
          <h3>{uiText('av.o.studioFaylSarlavha')}</h3>
          <StudioFileRows bloklar={bloklar} fayllar={fayllar} />
          <p className="izoh">
            {uiText('av.o.studioQoldaIzoh')} {uiText('av.o.studioTashlaIzoh')}
          </p>
          <div className="dk-tugmalar dk-tanlov">
            <button type="button" className="tugma" data-studio-tanla="" onClick={() => void invokeOvozTanla(uiText('diktor.tanlaSarlavha')).then(tanla, () => undefined)}>
              {uiText('diktor.tanla')}
            </button>
            <button type="button" className="tugma asosiy-tugma" data-studio-qosh="" disabled={tayyor === null} onClick={() => tayyor !== null && void qoshish(tayyor)}>
              {uiText('studio.qosh', { soni: bloklar.length })}
            </button>
          </div>
          {xato !== null && (
            <p className="xato" role="alert" data-studio-xato="">
              {xato}
            </p>
          )}
        </div>
      )}
    </details>
  );
}
