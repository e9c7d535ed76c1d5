// Narration made in an outside speech studio without a key: the script in blocks with copy buttons,
// the voice to pick and the reading instruction, and the downloaded files taken back and matched to
// the blocks by their names.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import type { ProjectDoc } from '../project/turlar';
import { getBaseName } from '../project/nomlar';
import { allTemplates, findTemplate, normalizeChannelsDoc, normalizeTemplatesDoc } from '../kutubxona';
import { errorText, invokeKanallarOqi, invokeMediaRuxsat, invokeNusxaYoz, invokeOvozTanla, invokeShablonlarOqi } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { matchFilesToBlocks, type ScriptBlock } from './diktor';
import { geminiVoices, studioBlocks, studioInstruction, type StudioBlock } from './studio';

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

/** The studio's downloaded files matched to the blocks by their names (block index → path). */
export function useStudioFiles(bloklar: readonly StudioBlock[]) {
  const [fayllar, setFayllar] = useState<Record<number, string>>({});
  const tanla = (yollar: string[]) => {
    const ovozlar = yollar.filter((y) => audioFile.test(y));
    if (ovozlar.length === 0) return;
    const moslar = matchFilesToBlocks(ovozlar, bloklar.map((b) => ({ nom: b.nom, matnUzunligi: b.matn.length })));
    setFayllar((eski) => {
      const yangi = { ...eski };
      for (const m of moslar) if (m.blok !== null) yangi[m.blok] = m.yol;
      return yangi;
    });
  };
  const tayyor = bloklar.length > 0 && bloklar.every((_, i) => fayllar[i] !== undefined);
  return { fayllar, setFayllar, tanla, tayyor };
}

/** One row a block: its name, its file (or the start of its text), whether it has one, and its copy button. */
export function StudioFileRows({ bloklar, fayllar }: { bloklar: readonly StudioBlock[]; fayllar: Record<number, string> }): ReactElement {
  return (
    <ul className="dk-royxat">
      {bloklar.map((b, i) => (
        <li key={b.nom} className="dk-qator" data-blok={b.nom}>
          <span className="dk-raqam">{b.nom}</span>
          <span className="dk-nom" title={b.matn}>
            {fayllar[i] !== undefined ? getBaseName(fayllar[i]) : b.matn.slice(0, 80)}
          </span>
          <span className={fayllar[i] !== undefined ? 'dk-holat' : 'dk-holat xato'}>{fayllar[i] !== undefined ? '✓' : '—'}</span>
          <CopyTextButton matn={b.matn} yorliq={uiText('promptlar.nusxa')} />
        </li>
      ))}
    </ul>
  );
}

export interface StudioVoicePanelProps {
  loyiha: ProjectDoc;
  skript: string;
  /** The files in block order, granted to the page. */
  qosh: (yollar: string[]) => void;
  bloklar: (bloklar: ScriptBlock[]) => void;
  /** Files dropped on the dialog while the panel is open. */
  tashlangan: { yollar: string[]; n: number } | null;
}

export function StudioVoicePanel({ loyiha, skript, qosh, bloklar: bildir, tashlangan }: StudioVoicePanelProps): ReactElement {
  const bloklar = useMemo(() => studioBlocks(skript), [skript]);
  const [ovoz, setOvoz] = useState<string>(geminiVoices[0]);
  const [ohang, setOhang] = useState('');
  const [til, setTil] = useState('uz');
  const [korsatma, setKorsatma] = useState<string | null>(null);
  const { fayllar, setFayllar, tanla, tayyor } = useStudioFiles(bloklar);

  useEffect(() => {
    let tirik = true;
    void (async () => {
      const kanal = normalizeChannelsDoc(await invokeKanallarOqi().catch(() => null)).kanallar.find((k) => k.id === loyiha.kanalId);
      if (!tirik || !kanal) return;
      setTil(kanal.til);
      if (kanal.ovozManba === 'gemini' && (geminiVoices as readonly string[]).includes(kanal.ovozNomi)) setOvoz(kanal.ovozNomi);
      const shablonlar = allTemplates(normalizeTemplatesDoc(await invokeShablonlarOqi().catch(() => null)).shablonlar);
      const t = findTemplate(kanal.shablon, shablonlar);
      if (tirik && t) setOhang(t.ohang);
    })();
    return () => {
      tirik = false;
    };
  }, [loyiha.kanalId]);

  useEffect(() => bildir(bloklar.map((b) => ({ nom: b.nom, matnUzunligi: b.matn.length }))), [bloklar]);
  useEffect(() => setFayllar({}), [bloklar]);

  useEffect(() => {
    if (tashlangan !== null) tanla(tashlangan.yollar);
  }, [tashlangan]);

  const matn = korsatma ?? studioInstruction(ohang, til);

  const qoshish = async () => {
    const yollar = bloklar.map((_, i) => fayllar[i]);
    await invokeMediaRuxsat(yollar).catch(() => []);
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
            <button type="button" className="tugma asosiy-tugma" data-studio-qosh="" disabled={!tayyor} onClick={() => void qoshish()}>
              {uiText('studio.qosh', { soni: bloklar.length })}
            </button>
          </div>
        </div>
      )}
    </details>
  );
}
