// Hand-recorded narration: the pieces with their files, the texts file, choosing files and watching
// the Downloads folder so that each downloaded recording is stored under the current piece's name.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { errorText, isDesktopShell } from '../kopruk/buyruqlar';
import { invokeAqlliOqi } from '../kopruk/buyruqlar/loyiha';
import { invokeQuizOvozKorsat, invokeQuizOvozPapka, invokeQuizOvozQoy } from '../kopruk/buyruqlar/formatlar';
import { invokeOvozTanla } from '../kopruk/buyruqlar/ovoz';
import { invokeYuklamalarOvoz } from '../kopruk/buyruqlar/rasmlar';
import { invokeMediaRuxsat } from '../kopruk/buyruqlar/yadro';
import { useFilesDropped } from '../ui/useFilesDropped';
import { joinPath } from '../project';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';
import { copyText } from '../ui/nusxa';
import {
  changeVoiceRecord,
  lengthWarning,
  matchVoiceFiles,
  nextPieceToRecord,
  parseVoiceRecord,
  planDroppedFiles,
  recordWithPieces,
  withRecordedPiece,
  voiceRecordNames,
  voiceTextsFile,
  type PlannedFile,
  type VoiceMatch,
  type VoicePiece,
  type VoiceRecord,
} from './ovozPapka';
import { probeMediaDurationBounded } from '../ui/mediaPrevyu';

export interface ManualVoicePanelProps {
  papka: string;
  bolaklar: readonly VoicePiece[];
  joy: string;
  sarlavha: string;
  izoh: string;
  /** The drop area's hint; the quiz wording when not given. */
  tashlaIzoh?: string;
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

/** The pieces as one value per content: a caller that builds an equal list on every render reloads nothing. */
function useStablePieces(bolaklar: readonly VoicePiece[]): readonly VoicePiece[] {
  const kalit = JSON.stringify(bolaklar.map((b) => [b.id, b.matn]));
  return useMemo(() => bolaklar, [kalit]);
}

export function ManualVoicePanel(p: ManualVoicePanelProps): ReactElement {
  const { papka, joy } = p;
  const bolaklar = useStablePieces(p.bolaklar);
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
          const fresh = recordWithPieces({ versiya: 1, izlar: {} }, bolaklar);
          record.current = await changeVoiceRecord(papka, recordName, () => fresh);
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

  /** Stores one file for a piece and records the fingerprint of the text it was recorded for. */
  const store = async (manba: string, piece: VoicePiece, nom: string) => {
    await invokeQuizOvozQoy(papka, manba, nom, joy);
    unut(nom);
    record.current = withRecordedPiece(record.current, piece);
    record.current = await changeVoiceRecord(papka, recordName, (r) => withRecordedPiece(r, piece));
  };

  const current = match ? nextPieceToRecord(bolaklar, match, joriy) : -1;
  // The watch reads the pieces and the chosen piece as they are now, not as they were when it began.
  const latest = useRef({ bolaklar, joriy: current, apply });
  latest.current = { bolaklar, joriy: current, apply };

  // The Downloads watch: the oldest new, settled audio file goes to the current piece.
  useEffect(() => {
    if (!kuzat) return;
    const boshlandi = Date.now();
    const sizes = new Map<string, number>();
    const taken = new Set<string>();
    let oxirgi = Date.now();
    let stop = false;
    // One check at a time: a check that is still storing a file holds the next one back, so two close
    // downloads never go to one piece.
    let band = false;
    const tick = async () => {
      if (band) return;
      band = true;
      try {
        let list;
        try {
          list = await invokeYuklamalarOvoz(boshlandi - 1000);
        } catch (e) {
          // The Downloads folder itself cannot be read: watching it any longer only repeats the failure.
          if (!stop && tirik.current) {
            setXabar(errorText(e));
            setKuzat(false);
          }
          return;
        }
        if (stop) return;
        const ready = list
          .filter((f) => f.hajm > 0 && sizes.get(f.yol) === f.hajm && !taken.has(f.yol) && f.vaqt >= boshlandi - 1000)
          .sort((a, b) => a.vaqt - b.vaqt);
        for (const f of list) sizes.set(f.yol, f.hajm);
        const f = ready[0];
        if (!f) {
          if (Date.now() - oxirgi > 90000 && latest.current.joriy >= 0) setXabar(uiText('qz.q.y.kelmadi'));
          return;
        }
        taken.add(f.yol);
        oxirgi = Date.now();
        const { bolaklar, joriy: tanlangan, apply } = latest.current;
        const r0 = await invokeQuizOvozPapka(papka, null, joy);
        const m0 = matchVoiceFiles(bolaklar, r0.fayllar, record.current);
        let navbat = nextPieceToRecord(bolaklar, m0, Math.max(0, tanlangan));
        const piece = bolaklar[navbat];
        const manba = f.yol.split(/[\\/]/).pop() ?? f.yol;
        if (!piece) {
          setXabar(uiText('qz.q.y.ortiqcha', { nom: manba }));
          return;
        }
        const ext = (manba.includes('.') ? manba.slice(manba.lastIndexOf('.') + 1) : 'wav').toLowerCase();
        const nom = `${piece.id}.${ext}`;
        await store(f.yol, piece, nom);
        if (!tirik.current) return;
        setXabar(uiText('qz.q.y.saqlandi', { manba, nom }));
        const r = await invokeQuizOvozPapka(papka, null, joy);
        const m = apply(r.fayllar, r.papka);
        navbat = nextPieceToRecord(bolaklar, m, navbat);
        if (navbat >= 0) {
          setJoriy(navbat);
          void copyText(bolaklar[navbat]!.matn).catch(() => {});
        }
      } catch (e) {
        // A failure to store one file is shown and the watch goes on with the next check.
        if (!stop && tirik.current) setXabar(errorText(e));
      } finally {
        band = false;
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
    if (r.reja.length === 0) {
      setXabar(uiText('qz.q.y.tashlashYoq'));
      return;
    }
    setXabar(null);
    setReja(r);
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
    void copyText(b.matn).then(
      () => tirik.current && setNusxalandi(b.id),
      (e: unknown) => tirik.current && setXabar(errorText(e)),
    );
  };

  /** Moves on to the next piece that still needs a file, wrapping around. */
  const skip = () => {
    if (!match || current < 0) return;
    const i = nextPieceToRecord(bolaklar, match, current + 1);
    if (i >= 0) setJoriy(i);
  };

  const savePlan = async () => {
    if (!reja) return;
    try {
      for (const f of reja.reja) {
        const piece = bolaklar.find((b) => b.id === f.id);
        if (piece) await store(f.yol, piece, f.nom);
      }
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

  const joriyBolak = current >= 0 ? bolaklar[current] : undefined;

  return (
    <section className="qz-panel" data-qolda-ovoz="">
      <p className="izoh">{p.izoh}</p>
      {oynada && (
        <div className="qz-ovoz-amallar">
          <button type="button" className="tugma" onClick={() => void invokeQuizOvozKorsat(papka, joy).catch((e) => setXabar(errorText(e)))}>{uiText('qz.q.och')}</button>
          <button type="button" className="tugma" onClick={() => void refresh(false)}>{uiText('qz.q.tekshir')}</button>
          <button type="button" className="tugma" title={uiText('qz.q.yangilaIzoh')} onClick={() => void refresh(true)}>{uiText('qz.q.yangila')}</button>
          <button type="button" className="tugma" onClick={() => void choose()} data-fayl-tanla="">{uiText('qz.q.y.faylTanla')}</button>
        </div>
      )}
      {oynada && <p className="qz-tashla izoh" data-tashla-joy="">{p.tashlaIzoh ?? uiText('qz.q.y.tashlaIzoh')}</p>}
      {oynada && (
        <label className="qz-sozlama-qisqa">
          <input type="checkbox" checked={kuzat} onChange={(e) => setKuzat(e.target.checked)} data-kuzat="" />
          {uiText('qz.q.y.kuzat')}
        </label>
      )}
      {kuzat && <p className="izoh">{uiText('qz.q.y.kuzatYoqiq')}</p>}
      {joriyBolak && (
        <div className="qz-yonal" data-joriy-bolak={joriyBolak.id}>
          <div className="qz-yonal-bosh">
            <b>{uiText('qz.q.y.qadam', { nom: joriyBolak.id })}</b>
            <span className="izoh">{uiText('qz.q.y.nom', { nom: `${joriyBolak.id}.wav` })}</span>
          </div>
          <p className="qz-yonal-matn">{joriyBolak.matn}</p>
          <div className="qz-ovoz-amallar">
            <button type="button" className="tugma asosiy-tugma" onClick={() => copy(joriyBolak)} data-joriy-nusxa="">
              {uiText(nusxalandi === joriyBolak.id ? 'qz.q.nusxalandi' : 'qz.q.y.nusxa')}
            </button>
            <button type="button" className="tugma" onClick={skip} data-joriy-otkaz="">{uiText('qz.q.y.otkaz')}</button>
          </div>
        </div>
      )}
      {folder !== '' && <p className="izoh">{folder}</p>}
      <p data-ovoz-holat="">{status}</p>
      {xabar !== null && <p className="xabar" role="status" data-ovoz-xabar="">{xabar}</p>}
      {reja && (
        <div className="qz-yonal" data-ovoz-reja="">
          <b>{uiText('qz.q.y.rejaSarlavha', { soni: reja.reja.length })}</b>
          <ul className="qz-ovoz-reja">
            {reja.reja.map((f) => (
              <li key={f.id}>{`${f.manba} → ${f.nom} ${uiText(f.nomdan ? 'qz.q.y.nomdan' : 'qz.q.y.tartibdan')}`}</li>
            ))}
          </ul>
          {reja.ortiqcha.length > 0 && <p className="xato">{uiText('qz.q.y.rejaOrtiqcha', { royxat: reja.ortiqcha.join(', ') })}</p>}
          <div className="qz-ovoz-amallar">
            <button type="button" className="tugma asosiy-tugma" onClick={() => void savePlan()} data-reja-saqla="">{uiText('qz.q.y.rejaSaqla')}</button>
            <button type="button" className="tugma" onClick={() => setReja(null)}>{uiText('umumiy.bekor')}</button>
          </div>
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
            <li key={b.id} className={i === current ? 'qz-savol joriy' : 'qz-savol'} data-bolak={b.id}>
              <div className="qz-bolak-bosh">
                <span className={nom === undefined ? 'qz-ovoz-belgi yoq' : eski ? 'qz-ovoz-belgi eski' : 'qz-ovoz-belgi bor'}>
                  {nom === undefined ? uiText('qz.q.yoq') : eski ? uiText('qz.q.eski') : '✓'}
                </span>
                <b>{nom ?? `${b.id}.wav`}</b>
                {ogoh !== null && (
                  <span className="qz-ogoh" title={uiText('qz.q.y.uzunlikIzoh')} data-uzunlik-ogoh={ogoh}>
                    {uiText(`qz.q.y.${ogoh}`)}
                  </span>
                )}
                <span className="qz-ovoz-amallar">
                  <button type="button" className="tugma" onClick={() => copy(b)}>{uiText(nusxalandi === b.id ? 'qz.q.nusxalandi' : 'qz.q.nusxa')}</button>
                  <button type="button" className="tugma" onClick={() => setJoriy(i)} data-bolak-tanla="">{uiText('qz.q.y.tanla')}</button>
                </span>
              </div>
              <p className="qz-matn">{b.matn}</p>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
