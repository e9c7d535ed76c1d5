// Hand-recorded narration: the pieces with their files, the texts file, choosing files and watching
// the Downloads folder so that each downloaded recording is stored under the current piece's name.
import { useCallback, useEffect, useRef, useState, type ReactElement } from 'react';
import { errorText, isDesktopShell } from '../kopruk/buyruqlar';
import { invokeAqlliOqi, invokeAqlliYoz } from '../kopruk/buyruqlar/loyiha';
import { invokeQuizOvozKorsat, invokeQuizOvozPapka, invokeQuizOvozQoy } from '../kopruk/buyruqlar/formatlar';
import { invokeOvozTanla } from '../kopruk/buyruqlar/ovoz';
import { invokeYuklamalarOvoz } from '../kopruk/buyruqlar/rasmlar';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { useFilesDropped } from '../ui/useFilesDropped';
import { joinPath } from '../project';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';
import {
  lengthWarning,
  matchVoiceFiles,
  nextPieceToRecord,
  parseVoiceRecord,
  planDroppedFiles,
  recordWithPieces,
  serializeVoiceRecord,
  voiceRecordNames,
  voiceTextsFile,
  type PlannedFile,
  type VoiceMatch,
  type VoicePiece,
  type VoiceRecord,
} from './ovozPapka';
import { textFingerprint } from '../ssenariy/ish';
import { probeMediaDurationBounded } from '../ui/mediaPrevyu';

export interface ManualVoicePanelProps {
  papka: string;
  bolaklar: readonly VoicePiece[];
  joy: string;
  sarlavha: string;
  izoh: string;
  holatga: (m: VoiceMatch, papka: string) => void;
}

const watchMs = 1500;

/** The lengths of the matched files, each measured once; a file stored again is measured again. */
function useFileLengths(folder: string, match: VoiceMatch | null): { uzunlik: Record<string, number>; unut: (nom: string) => void } {
  const [uzunlik, setUzunlik] = useState<Record<string, number>>({});
  const olchangan = useRef(new Set<string>());
  const tirik = useTirik();
  useEffect(() => {
    if (!match || folder === '') return;
    const yangi = Object.values(match.bor).filter((nom) => !olchangan.current.has(nom));
    if (yangi.length === 0) return;
    for (const nom of yangi) olchangan.current.add(nom);
    void (async () => {
      const yollar = yangi.map((nom) => joinPath(folder, nom));
      await invokeMediaRuxsat(yollar).catch(() => {});
      const olchov: Record<string, number> = {};
      for (const [i, nom] of yangi.entries()) olchov[nom] = (await probeMediaDurationBounded(yollar[i]!, 'ovoz')) ?? 0;
      if (tirik.current) setUzunlik((u) => ({ ...u, ...olchov }));
    })();
  }, [folder, match]);
  const unut = (nom: string) => {
    olchangan.current.delete(nom);
    setUzunlik(({ [nom]: _, ...qolgan }) => qolgan);
  };
  return { uzunlik, unut };
}

export function ManualVoicePanel(p: ManualVoicePanelProps): ReactElement {
  const { papka, bolaklar, joy } = p;
  const [match, setMatch] = useState<VoiceMatch | null>(null);
  const [folder, setFolder] = useState('');
  const [joriy, setJoriy] = useState(0);
  const [xabar, setXabar] = useState<string | null>(null);
  const [reja, setReja] = useState<{ reja: PlannedFile[]; ortiqcha: string[] } | null>(null);
  const [kuzat, setKuzat] = useState(false);
  const [nusxalandi, setNusxalandi] = useState<string | null>(null);
  const record = useRef<VoiceRecord>({ versiya: 1, izlar: {} });
  const tirik = useTirik();
  const oynada = isDesktopShell();
  const recordName = voiceRecordNames[joy] ?? 'quiz-ovoz.json';
  const { uzunlik, unut } = useFileLengths(folder, match);

  const apply = useCallback(
    (fayllar: string[], yol: string) => {
      const m = matchVoiceFiles(bolaklar, fayllar, record.current);
      setMatch(m);
      setFolder(yol);
      p.holatga(m, yol);
      return m;
    },
    [bolaklar],
  );

  const refresh = useCallback(
    async (matnlar: boolean) => {
      try {
        const matn = matnlar ? voiceTextsFile(p.sarlavha, bolaklar) : null;
        const r = await invokeQuizOvozPapka(papka, matn, joy);
        if (matnlar) {
          record.current = recordWithPieces({ versiya: 1, izlar: {} }, bolaklar);
          await invokeAqlliYoz(papka, recordName, serializeVoiceRecord(record.current));
        }
        if (tirik.current) apply(r.fayllar, r.papka);
      } catch (e) {
        if (tirik.current) setXabar(errorText(e));
      }
    },
    [papka, bolaklar, joy],
  );

  useEffect(() => {
    if (!oynada) return;
    void (async () => {
      record.current = parseVoiceRecord(await invokeAqlliOqi(papka, recordName).catch(() => null));
      await refresh(Object.keys(record.current.izlar).length === 0);
    })();
    const onFocus = () => void refresh(false);
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [papka, bolaklar]);

  const store = async (manba: string, id: string, nom: string) => {
    await invokeQuizOvozQoy(papka, manba, nom, joy);
    unut(nom);
    const piece = bolaklar.find((b) => b.id === id);
    if (piece) {
      record.current = { versiya: 1, izlar: { ...record.current.izlar, [id]: textFingerprint(piece.matn) } };
      await invokeAqlliYoz(papka, recordName, serializeVoiceRecord(record.current));
    }
  };

  const current = match ? nextPieceToRecord(bolaklar, match, joriy) : -1;

  // The Downloads watch: the oldest new, settled audio file goes to the current piece.
  useEffect(() => {
    if (!kuzat) return;
    const boshlandi = Date.now();
    const sizes = new Map<string, number>();
    const taken = new Set<string>();
    let oxirgi = Date.now();
    let navbat = current;
    let stop = false;
    const tick = async () => {
      try {
        const list = await invokeYuklamalarOvoz(boshlandi - 1000);
        const ready = list
          .filter((f) => f.hajm > 0 && sizes.get(f.yol) === f.hajm && !taken.has(f.yol) && f.vaqt >= boshlandi - 1000)
          .sort((a, b) => a.vaqt - b.vaqt);
        for (const f of list) sizes.set(f.yol, f.hajm);
        const f = ready[0];
        if (!f || stop) {
          if (Date.now() - oxirgi > 90000 && navbat >= 0) setXabar(uiText('qz.q.y.kelmadi'));
          return;
        }
        taken.add(f.yol);
        oxirgi = Date.now();
        const r0 = await invokeQuizOvozPapka(papka, null, joy);
        const m0 = matchVoiceFiles(bolaklar, r0.fayllar, record.current);
        navbat = nextPieceToRecord(bolaklar, m0, Math.max(0, navbat));
        const piece = bolaklar[navbat];
        const manba = f.yol.split(/[\\/]/).pop() ?? f.yol;
        if (!piece) {
          setXabar(uiText('qz.q.y.ortiqcha', { nom: manba }));
          return;
        }
        const ext = (manba.includes('.') ? manba.slice(manba.lastIndexOf('.') + 1) : 'wav').toLowerCase();
        const nom = `${piece.id}.${ext}`;
        await store(f.yol, piece.id, nom);
        if (!tirik.current) return;
        setXabar(uiText('qz.q.y.saqlandi', { manba, nom }));
        const r = await invokeQuizOvozPapka(papka, null, joy);
        const m = apply(r.fayllar, r.papka);
        navbat = nextPieceToRecord(bolaklar, m, navbat);
        if (navbat >= 0) setJoriy(navbat);
        if (navbat >= 0) void navigator.clipboard?.writeText(bolaklar[navbat]!.matn).catch(() => {});
      } catch (e) {
        stop = true;
        setKuzat(false);
        setXabar(errorText(e));
      }
    };
    const id = setInterval(() => void tick(), watchMs);
    return () => {
      stop = true;
      clearInterval(id);
    };
  }, [kuzat]);

  const plan = (yollar: string[]) => {
    if (yollar.length === 0 || !match) return;
    const r = planDroppedFiles(yollar, bolaklar, match, Math.max(0, current));
    if (r.reja.length === 0) setXabar(uiText('qz.q.y.tashlashYoq'));
    else setReja(r);
  };
  useFilesDropped(plan, oynada);

  const choose = async () => {
    try {
      plan(await invokeOvozTanla(uiText('qz.q.y.tanlaSarlavha')));
    } catch (e) {
      setXabar(errorText(e));
    }
  };

  const copy = (b: VoicePiece) => {
    void navigator.clipboard
      ?.writeText(b.matn)
      .then(() => tirik.current && setNusxalandi(b.id))
      .catch(() => {});
  };

  const savePlan = async () => {
    if (!reja) return;
    try {
      for (const f of reja.reja) await store(f.yol, f.id, f.nom);
      setXabar(uiText('qz.q.y.tashlandi', { soni: reja.reja.length }));
      setReja(null);
      await refresh(false);
    } catch (e) {
      setXabar(errorText(e));
    }
  };

  const jami = bolaklar.length;
  const bor = match ? Object.keys(match.bor).length : 0;
  const status = match
    ? [
        bor === jami ? uiText('qz.q.hammasi', { jami }) : uiText('qz.q.holat', { jami, bor }),
        match.eskirgan.length > 0 ? uiText('qz.q.eskirgan', { royxat: match.eskirgan.join(', ') }) : '',
        match.takror.length > 0 ? uiText('qz.q.takror', { royxat: match.takror.join(', ') }) : '',
        match.ortiqcha.length > 0 ? uiText('qz.q.ortiqcha', { royxat: match.ortiqcha.slice(0, 5).join(', ') }) : '',
      ].filter((s) => s !== '').join(' ')
    : '';

  return (
    <section className="qz-panel" data-qolda-ovoz="">
      <p className="izoh">{p.izoh}</p>
      {oynada && (
        <div className="qz-amallar">
          <button type="button" onClick={() => void invokeQuizOvozKorsat(papka, joy).catch((e) => setXabar(errorText(e)))}>{uiText('qz.q.och')}</button>
          <button type="button" onClick={() => void refresh(false)}>{uiText('qz.q.tekshir')}</button>
          <button type="button" title={uiText('qz.q.yangilaIzoh')} onClick={() => void refresh(true)}>{uiText('qz.q.yangila')}</button>
          <button type="button" onClick={() => void choose()}>{uiText('qz.q.y.faylTanla')}</button>
        </div>
      )}
      {oynada && <p className="qz-tashla izoh" data-tashla-joy="">{uiText('qz.q.y.tashlaIzoh')}</p>}
      {oynada && (
        <label className="qz-sozlama-qisqa">
          <input type="checkbox" checked={kuzat} onChange={(e) => setKuzat(e.target.checked)} data-kuzat="" />
          {uiText('qz.q.y.kuzat')}
        </label>
      )}
      {kuzat && <p className="izoh">{uiText('qz.q.y.kuzatYoqiq')}</p>}
      {current >= 0 && <p data-joriy-bolak="">{uiText('qz.q.y.qadam', { nom: `${bolaklar[current]!.id}` })}</p>}
      {folder !== '' && <p className="izoh">{folder}</p>}
      <p data-ovoz-holat="">{status}</p>
      {xabar !== null && <p className="xabar" role="status" data-ovoz-xabar="">{xabar}</p>}
      {reja && (
        <div className="qz-panel" data-ovoz-reja="">
          <p>{uiText('qz.q.y.rejaSarlavha', { soni: reja.reja.length })}</p>
          <ul>
            {reja.reja.map((f) => (
              <li key={f.id}>{`${f.manba} → ${f.nom} ${uiText(f.nomdan ? 'qz.q.y.nomdan' : 'qz.q.y.tartibdan')}`}</li>
            ))}
          </ul>
          {reja.ortiqcha.length > 0 && <p>{uiText('qz.q.y.rejaOrtiqcha', { royxat: reja.ortiqcha.join(', ') })}</p>}
          <button type="button" onClick={() => void savePlan()}>{uiText('qz.q.y.rejaSaqla')}</button>
        </div>
      )}
      <h4>{uiText('qz.q.royxat')}</h4>
      <ol className="qz-royxat">
        {bolaklar.map((b, i) => {
          const nom = match?.bor[b.id];
          const eski = match?.eskirgan.includes(b.id);
          const ms = nom === undefined ? undefined : uzunlik[nom];
          const ogoh = ms === undefined ? null : lengthWarning(ms, b.matn);
          return (
            <li key={b.id} className="qz-savol" data-bolak={b.id}>
              <div className="qz-amallar">
                <span>{nom === undefined ? uiText('qz.q.yoq') : eski ? uiText('qz.q.eski') : '✓'}</span>
                <b>{nom ?? `${b.id}.wav`}</b>
                {ogoh !== null && (
                  <span className="qz-ogoh" title={uiText('qz.q.y.uzunlikIzoh')} data-uzunlik-ogoh={ogoh}>
                    {uiText(`qz.q.y.${ogoh}`)}
                  </span>
                )}
                <button type="button" onClick={() => copy(b)}>{uiText(nusxalandi === b.id ? 'qz.q.nusxalandi' : 'qz.q.nusxa')}</button>
                <button type="button" onClick={() => setJoriy(i)}>{uiText('qz.q.y.tanla')}</button>
              </div>
              <p className="qz-matn">{b.matn}</p>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
