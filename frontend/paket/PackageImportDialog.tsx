// "Paketni ochish": choose a package, check its manifest, pick a free folder for the new project,
// unpack it, move the project's paths to this computer and restore the packed library items.
import { useEffect, useState, type ReactElement } from 'react';
import {
  errorText,
  invokeLogoSaqla,
  invokePaketBekor,
  invokePaketOch,
  invokePaketTanla,
  invokePaketTekshir,
  invokePapkaHolati,
  invokePapkaTanla,
  invokeStandartJoy,
} from '../kopruk/buyruqlar';
import {
  readChannels,
  readCharacters,
  readStyles,
  readTemplates,
  styleCatalogue,
  changeLibraryList,
  channelsDocument,
  charactersDocument,
  stylesDocument,
  templatesDocument,
  type LibraryDocument,
} from '../kutubxona';
import { uiText } from '../matnlar';
import { joinPath, toSafeFolderName, type ProjectDoc } from '../project';
import { changeProject } from '../project/yozuv';
import { changeWorkText } from '../kopruk/ishHujjati';
import { ModalDialog } from '../ui/ModalDialog';
import { useBusyAction } from '../ui/useBusyAction';
import { useTirik } from '../ui/useTirik';
import { importMapping, mergePackageGlobals, readManifest, readPackageGlobals, rewriteImportedProject, rewriteProjectPaths, type GlobalName, type ReadManifest } from './ochish';
import { formatMegabytes } from './yollar';
import { TurnButton } from '../ui/TurnButton';

type Holat = { tur: 'tanlash' } | { tur: 'tayyor' } | { tur: 'ochish'; ulush: number } | { tur: 'bitdi' };

interface Tanlangan {
  yol: string;
  manifest: ReadManifest;
  hajm: number;
}

export interface PackageImportDialogProps {
  yop: () => void;
  /** Hands over the opened project's folder and the messages to show with it. */
  och: (papka: string, xabarlar: string[]) => void;
}

const globalText: Record<GlobalName, string> = {
  kanal: 'po.g.kanal',
  shablon: 'po.g.shablon',
  uslub: 'po.g.uslub',
  personajlar: 'po.g.personajlar',
};

const refusalText = { buzuq: 'po.x.buzuq', begona: 'po.x.begona', yangiroq: 'po.x.yangiroq' } as const;

/** The first of name, name-2 … name-99 under `asos` that does not exist, or null. */
async function findFreeFolder(asos: string, nom: string): Promise<string | null> {
  const asosNom = toSafeFolderName(nom) || 'loyiha';
  for (let n = 1; n <= 99; n++) {
    const nomzod = joinPath(asos, n === 1 ? asosNom : `${asosNom}-${n}`);
    const bor = await invokePapkaHolati(nomzod).then(
      (h) => h.bor,
      () => false,
    );
    if (!bor) return nomzod;
  }
  return null;
}

/** Unpacks into `manzil`, rewrites the project and restores the globals; answers the messages. */
async function openPackage(t: Tanlangan, manzil: string, jarayonda: (ulush: number) => void): Promise<string[]> {
  const ochildi = await invokePaketOch(t.yol, manzil, (p) => jarayonda(p.jami === 0 ? 0 : p.yozildi / p.jami));
  await changeProject(manzil, (now) => rewriteImportedProject(now, t.manifest, manzil) as ProjectDoc);
  try {
    const mapping = importMapping(t.manifest, manzil);
    await changeWorkText(manzil, 'avto.json', (avto) => (avto === null ? null : JSON.stringify(rewriteProjectPaths(JSON.parse(avto), mapping), null, 1)));
  } catch {
    // the automatic mode's paths stay as they were; the project itself is open
  }

  const g = readPackageGlobals(ochildi.global);
  const [kanallar, shablonlar, uslublar, personajlar] = await Promise.all([readChannels(), readTemplates(), readStyles(styleCatalogue), readCharacters()]);
  let logo: string | null = null;
  if (g.kanal !== null && ochildi.logo !== null && !kanallar.kanallar.some((k) => k.id === g.kanal?.id)) {
    logo = await invokeLogoSaqla(g.kanal.id, ochildi.logo).catch(() => null);
  }
  const m = mergePackageGlobals(
    g,
    { kanallar: kanallar.kanallar, shablonlar: shablonlar.shablonlar, uslublar: uslublar.uslublar, personajlar: personajlar.personajlar },
    logo,
  );
  // Each document gets only the package's entries it lacks, laid onto it as it is stored then.
  const lists = { kanallar: kanallar.kanallar, shablonlar: shablonlar.shablonlar, uslublar: uslublar.uslublar, personajlar: personajlar.personajlar };
  // A list that refuses the entries (a full one, or a newer program's) says why, and is not named as added.
  const refused: string[] = [];
  const notAdded = new Set<GlobalName>();
  const names: Record<keyof typeof lists, GlobalName> = { kanallar: 'kanal', shablonlar: 'shablon', uslublar: 'uslub', personajlar: 'personajlar' };
  const lay = async <K extends keyof typeof lists>(kalit: K, hujjat: LibraryDocument<(typeof lists)[K][number]>) => {
    if (m[kalit] === null) return;
    const r = await changeLibraryList(hujjat, (now) => mergePackageGlobals(g, { ...lists, [kalit]: now }, logo)[kalit] ?? now);
    if (!r.ok) {
      refused.push(r.yangiroq ? uiText(`${hujjat.doc}.yangiroq`) : r.xato);
      notAdded.add(names[kalit]);
    }
  };
  await lay('kanallar', channelsDocument);
  await lay('shablonlar', templatesDocument);
  await lay('uslublar', stylesDocument(styleCatalogue));
  await lay('personajlar', charactersDocument);

  const royxat = (nomlar: GlobalName[]) => nomlar.map((n) => uiText(globalText[n])).join(', ');
  const xabarlar = [uiText('po.ochildi', { soni: ochildi.soni })];
  const qoshildi = m.qoshildi.filter((n) => !notAdded.has(n));
  if (qoshildi.length > 0) xabarlar.push(uiText('po.qoshildi', { royxat: royxat(qoshildi) }));
  xabarlar.push(...refused);
  if (m.bor.length > 0) xabarlar.push(uiText('po.borEdi', { royxat: royxat(m.bor) }));
  if (t.manifest.topilmadi.length > 0) xabarlar.push(uiText('po.topilmadi', { soni: t.manifest.topilmadi.length }));
  xabarlar.push(uiText('po.kalitlar'));
  return xabarlar;
}

export function PackageImportDialog({ yop, och }: PackageImportDialogProps): ReactElement {
  const tirik = useTirik();
  const [holat, setHolat] = useState<Holat>({ tur: 'tanlash' });
  const [tanlangan, setTanlangan] = useState<Tanlangan | null>(null);
  const [asos, setAsos] = useState<string | null>(null);
  const [manzil, setManzil] = useState<string | null>(null);
  const { band, xato, setXato, run } = useBusyAction();

  const qidir = async (papka: string, t: Tanlangan) => {
    const topildi = await findFreeFolder(papka, t.manifest.nom);
    if (!tirik.current) return;
    if (topildi !== null) setManzil(topildi);
    setHolat({ tur: 'tayyor' });
  };

  const paketTanla = () =>
    run(async () => {
      const yol = await invokePaketTanla(uiText('po.tanla'));
      if (yol === null || !tirik.current) return;
      const tekshirildi = await invokePaketTekshir(yol);
      const o = readManifest(tekshirildi.manifest);
      if (!o.ok) throw new Error(uiText(refusalText[o.xato]));
      const t = { yol, manifest: o.manifest, hajm: tekshirildi.hajm };
      const papka = asos ?? (await invokeStandartJoy());
      if (!tirik.current) return;
      setTanlangan(t);
      setAsos(papka);
      await qidir(papka, t);
    });

  const boshqaJoy = () =>
    run(async () => {
      if (tanlangan === null) return;
      const papka = await invokePapkaTanla(uiText('po.joy'));
      if (papka === null || !tirik.current) return;
      setAsos(papka);
      await qidir(papka, tanlangan);
    });

  const ochish = async () => {
    if (tanlangan === null || manzil === null) return;
    setXato(null);
    setHolat({ tur: 'ochish', ulush: 0 });
    try {
      const xabarlar = await openPackage(tanlangan, manzil, (ulush) => tirik.current && setHolat({ tur: 'ochish', ulush }));
      if (!tirik.current) return;
      setHolat({ tur: 'bitdi' });
      och(manzil, xabarlar);
    } catch (e) {
      if (!tirik.current) return;
      setHolat({ tur: 'tayyor' });
      setXato(errorText(e));
    }
  };

  useEffect(() => {
    void paketTanla();
  }, []);

  const ochilmoqda = holat.tur === 'ochish';
  const m = tanlangan?.manifest;
  return (
    <ModalDialog sarlavha={uiText('po.sarlavha')} klass="pk-oyna" yop={ochilmoqda ? undefined : yop}>
      <div data-paket-import={holat.tur}>
        {m === undefined ? (
          <>
            <p className="izoh">{uiText('po.izoh')}</p>
            <div className="ek-amallar">
              <TurnButton className="tugma asosiy-tugma" data-po="tanla" disabled={band} onClick={() => void paketTanla()}>
                {uiText('po.tanla')}
              </TurnButton>
            </div>
          </>
        ) : (
          <>
            <dl className="pk-hisob">
              <dt>{uiText('po.loyiha')}</dt>
              <dd data-po="nom">{m.nom}</dd>
              <dt>{uiText('po.hajm')}</dt>
              <dd>~{formatMegabytes(tanlangan!.hajm)} MB</dd>
              <dt>{uiText('po.yaratildi')}</dt>
              <dd>
                {m.yaratildi.slice(0, 10)} · {m.dastur}
              </dd>
              {m.tashqi.length > 0 && (
                <>
                  <dt>{uiText('pk.tashqi')}</dt>
                  <dd>{m.tashqi.length}</dd>
                </>
              )}
              <dt>{uiText('po.manzil')}</dt>
              <dd className="pk-yol" data-po="manzil">
                {manzil ?? '…'}
              </dd>
            </dl>
            {m.topilmadi.length > 0 && <p className="ogoh-matn">{uiText('po.topilmadi', { soni: m.topilmadi.length })}</p>}
            {holat.tur === 'ochish' && (
              <div className="pk-jarayon">
                <div className="ek-chiziq" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(holat.ulush * 100)}>
                  <i style={{ width: `${Math.min(100, holat.ulush * 100)}%` }} />
                </div>
                <span>{Math.floor(holat.ulush * 100)}%</span>
              </div>
            )}
          </>
        )}
        {xato !== null && (
          <p className="xato" role="alert" data-po="xato">
            {xato}
          </p>
        )}
        {m !== undefined && (
          <div className="ek-amallar">
            {ochilmoqda ? (
              <TurnButton className="tugma" data-po="toxtat" onClick={() => void invokePaketBekor().catch(() => undefined)}>
                {uiText('eksport.toxtat')}
              </TurnButton>
            ) : (
              <>
                <TurnButton className="tugma" data-po="boshqaPaket" disabled={band} onClick={() => void paketTanla()}>
                  {uiText('po.boshqaPaket')}
                </TurnButton>
                <button type="button" className="tugma" data-po="boshqaJoy" disabled={band} onClick={() => void boshqaJoy()}>
                  {uiText('po.boshqaJoy')}
                </button>
                <button type="button" className="tugma asosiy-tugma" data-po="och" disabled={band || holat.tur !== 'tayyor' || manzil === null} onClick={() => void ochish()}>
                  {uiText('po.och')}
                </button>
              </>
            )}
          </div>
        )}
      </div>
    </ModalDialog>
  );
}
