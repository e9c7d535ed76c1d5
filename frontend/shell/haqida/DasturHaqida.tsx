// The About card, last on the settings page: the brand and the running version, the update panel,
// the open-source notices with their search, and the makers' credit line.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { brandConfig } from '../brend';
import { errorText, invokeCommand, invokeSaytOch, isDesktopShell } from '../../kopruk/buyruqlar';
import { uiText } from '../../matnlar';
import { filterNotices, noticeId, type NoticeEntry, type NoticesData } from './litsenziyaRoyxati';
import { loadNotices } from './litsenziyaYuklash';
import { UpdatePanel } from './YangilanishPaneli';
import { useTirik } from '../../ui/useTirik';

/** The makers' site: its id in the table of `sayt_och` and the address the credit line shows. */
export const makersSite = { id: 'lumivar', matn: 'lumivar.uz' } as const;

function useRunningVersion(): string | null {
  const [versiya, setVersiya] = useState<string | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let tirik = true;
    invokeCommand<string>('versiya').then(
      (v) => {
        if (tirik && typeof v === 'string') setVersiya(v);
      },
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, []);
  return versiya;
}

export function AboutPanel(): ReactElement {
  const versiya = useRunningVersion();
  const versiyaMatn = versiya === null ? uiText('versiya.brauzer') : uiText('versiya', { versiya });
  return (
    <section className="karta" data-dastur-haqida="">
      <h2>{uiText('haqida.sarlavha')}</h2>
      <p data-haqida-versiya="">
        <strong>{brandConfig.nom}</strong>
        {' · '}
        {versiyaMatn}
        {brandConfig.vebSayt !== '' && ` · ${brandConfig.vebSayt}`}
      </p>
      {isDesktopShell() && brandConfig.yangilanishUrl !== '' && <UpdatePanel />}
      <p className="izoh">{uiText('haqida.izoh')}</p>
      <NoticesList />
      <p className="haqida-jamoa" data-haqida-jamoa="">
        {uiText('haqida.jamoaOldi')}
        <button type="button" className="matn-havola" onClick={() => void invokeSaytOch(makersSite.id).catch(() => {})}>
          {makersSite.matn}
        </button>
        {uiText('haqida.jamoaKeyin')}
      </p>
    </section>
  );
}

function NoticesList(): ReactElement {
  const [malumot, setMalumot] = useState<NoticesData | null>(null);
  const [ochiq, setOchiq] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const [qidiruv, setQidiruv] = useState('');
  const yuklanmoqda = useRef(false);
  const tirik = useTirik();

  const almashtir = () => {
    setOchiq((v) => !v);
    setXato(null);
    if (malumot !== null || yuklanmoqda.current) return;
    yuklanmoqda.current = true;
    loadNotices().then(
      (m) => {
        yuklanmoqda.current = false;
        if (tirik.current) setMalumot(m);
      },
      (e: unknown) => {
        yuklanmoqda.current = false;
        if (!tirik.current) return;
        setOchiq(false);
        setXato(errorText(e));
      },
    );
  };

  const qidiruvMatni = uiText('haqida.qidiruv');
  return (
    <>
      <div className="aq-tugmalar">
        <button type="button" className="tugma" data-litsenziyalar="" aria-expanded={ochiq} onClick={almashtir}>
          {uiText(ochiq ? 'haqida.yashir' : 'haqida.litsenziyalar')}
        </button>
      </div>
      {xato !== null && <p className="xabar xato">{xato}</p>}
      {ochiq && malumot !== null && (
        <>
          <p className="izoh" data-lt-soni="">
            {uiText('haqida.soni', { soni: malumot.paketlar.length })}
          </p>
          <input
            type="search"
            placeholder={qidiruvMatni}
            aria-label={qidiruvMatni}
            value={qidiruv}
            data-lt-qidiruv=""
            onChange={(e) => setQidiruv(e.target.value)}
          />
          <ul className="lt-royxat">
            {filterNotices(malumot.paketlar, qidiruv).map((p) => (
              <NoticeItem key={noticeId(p)} paket={p} matnlar={malumot.matnlar} />
            ))}
          </ul>
        </>
      )}
    </>
  );
}

/** One entry as a disclosure; its texts are put into the page only once it is opened. */
function NoticeItem({ paket, matnlar }: { paket: NoticeEntry; matnlar: Record<string, string> }): ReactElement {
  const [ochilgan, setOchilgan] = useState(false);
  return (
    <li>
      <details onToggle={(e) => setOchilgan(e.currentTarget.open)}>
        <summary>
          <span className="lt-nom">{paket.versiya === '' ? paket.nom : `${paket.nom} ${paket.versiya}`}</span>
          <span className="lt-litsenziya">{paket.litsenziya === '' ? uiText('haqida.nomalum') : paket.litsenziya}</span>
          <span className="lt-tur">{uiText(`haqida.tur.${paket.tur}`)}</span>
        </summary>
        {ochilgan && (
          <>
            {paket.manba !== '' && <p className="izoh">{paket.manba}</p>}
            {paket.matnlar.length === 0 ? (
              <p className="izoh">{uiText('haqida.matnYoq', { litsenziya: paket.litsenziya })}</p>
            ) : (
              paket.matnlar.map((kalit) => (
                <pre key={kalit} className="lt-matn">
                  {matnlar[kalit] ?? ''}
                </pre>
              ))
            )}
          </>
        )}
      </details>
    </li>
  );
}
