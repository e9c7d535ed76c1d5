// "Loyihani paketlash": the package plan's sizes, then the package written with progress and a stop.
// The plan follows the library lists while the dialog is open.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import {
  errorText,
  invokeAqlliOqi,
  invokeFaylIzi,
  invokePaketBekor,
  invokePaketHajm,
  invokePaketJoyTanla,
  invokePaketYoz,
  invokePapkaHolati,
  invokeSsenariyOqi,
  invokeVersiya,
  showFileInExplorer,
  type PackageSize,
} from '../kopruk/buyruqlar';
import { channelsDocument, charactersDocument, isBuiltinStyleId, templatesDocument, userStylesDocument } from '../kutubxona';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { ModalDialog } from '../ui/ModalDialog';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';
import { buildPackagePlan, packageSizeTargets, pickPackedGlobals, type PackagePlanInput, type PackageSizes, type PackedGlobals } from './reja';
import { defaultPackageFileName, formatMegabytes } from './yollar';
import { TurnButton } from '../ui/TurnButton';

type Holat = { tur: 'hisob' } | { tur: 'tayyor' } | { tur: 'yozish'; ulush: number } | { tur: 'bitdi'; yol: string; hajm: number };

export interface PackageExportDialogProps {
  papka: string;
  loyiha: ProjectDoc;
  yop: () => void;
}

/** What the plan reads once: the automatic mode's file, the source folder, the program's version and the script work. */
interface PlanBasics {
  asos: Omit<PackagePlanInput, keyof PackedGlobals>;
  ish: unknown;
}

async function gatherPlanBasics(papka: string, loyiha: ProjectDoc): Promise<PlanBasics> {
  const [avto, ish, dastur] = await Promise.all([
    invokeAqlliOqi(papka, 'avto.json').catch(() => null),
    invokeSsenariyOqi(papka).catch(() => null),
    invokeVersiya().catch(() => '?'),
  ]);
  const manba =
    loyiha.manba === null
      ? null
      : await invokePapkaHolati(loyiha.manba.papka).then(
          (h) => ({ papka: loyiha.manba!.papka, rasm: h.rasm, video: h.video }),
          () => null,
        );
  return { asos: { papka, loyiha, jsonlar: avto === null ? [] : [{ nom: 'aqlli/avto.json', matn: avto }], manba, dastur }, ish };
}

/**
 * The library entries the package carries, from the lists as stored now (a channel or character
 * made in another page is packed too); null until every list has been read or found unreadable.
 */
function usePackedGlobals(loyiha: ProjectDoc, ish: unknown, oqildi: boolean): PackedGlobals | null {
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const uslublar = useFollowedDocument(userStylesDocument);
  const personajlar = useFollowedDocument(charactersDocument);
  return useMemo(
    () =>
      !oqildi || ![kanallar, shablonlar, uslublar, personajlar].every(settled)
        ? null
        : pickPackedGlobals(
            loyiha,
            ish,
            { kanallar: entriesOf(kanallar), shablonlar: entriesOf(shablonlar), uslublar: entriesOf(uslublar), personajlar: entriesOf(personajlar) },
            isBuiltinStyleId,
          ),
    [loyiha, ish, oqildi, kanallar, shablonlar, uslublar, personajlar],
  );
}

/** The sizes of the plan's files, each measured once (one that cannot be measured has none); null until all are. */
function usePlanSizes(targets: readonly string[] | null): PackageSizes | null {
  const [olchangan, setOlchangan] = useState<ReadonlyMap<string, number | null>>(new Map());
  const tirik = useTirik();
  const yangi = targets === null ? [] : [...new Set(targets.filter((yol) => !olchangan.has(yol)))];
  useEffect(() => {
    if (yangi.length === 0) return;
    void Promise.all(yangi.map((yol) => invokeFaylIzi(yol).then((f) => [yol, f.hajm] as const, () => [yol, null] as const))).then((javoblar) => {
      if (tirik.current) setOlchangan((eski) => new Map([...eski, ...javoblar]));
    });
  }, [yangi.join('\n')]);
  return useMemo(() => {
    if (targets === null || targets.some((yol) => !olchangan.has(yol))) return null;
    return new Map([...olchangan].filter((e): e is [string, number] => e[1] !== null));
  }, [targets, olchangan]);
}

export function PackageExportDialog({ papka, loyiha, yop }: PackageExportDialogProps): ReactElement {
  const tirik = useTirik();
  const [holat, setHolat] = useState<Holat>({ tur: 'hisob' });
  const [papkaHajmi, setPapkaHajmi] = useState<PackageSize | null>(null);
  const [eksport, setEksport] = useState(false);
  const [xato, setXato] = useState<string | null>(null);

  const [asos, setAsos] = useState<PlanBasics | null>(null);
  useEffect(() => {
    gatherPlanBasics(papka, loyiha).then(
      (r) => tirik.current && setAsos(r),
      (e) => tirik.current && setXato(errorText(e)),
    );
  }, []);
  const globals = usePackedGlobals(loyiha, asos?.ish ?? null, asos !== null);
  const input = useMemo<PackagePlanInput | null>(() => (asos === null || globals === null ? null : { ...asos.asos, ...globals }), [asos, globals]);
  const sizes = usePlanSizes(useMemo(() => (input === null ? null : packageSizeTargets(input)), [input]));
  const reja = useMemo(() => (input === null || sizes === null ? null : { input, sizes }), [input, sizes]);

  useEffect(() => {
    setPapkaHajmi(null);
    invokePaketHajm(papka, eksport).then(
      (h) => tirik.current && setPapkaHajmi(h),
      (e) => tirik.current && setXato(errorText(e)),
    );
  }, [eksport]);

  useEffect(() => {
    if (holat.tur === 'hisob' && reja !== null && papkaHajmi !== null) setHolat({ tur: 'tayyor' });
  }, [reja, papkaHajmi]);

  // While a file that a changed library entry brings is measured, the plan before it stays shown.
  const oxirgi = useRef(reja);
  if (reja !== null) oxirgi.current = reja;
  const plan = oxirgi.current === null ? null : buildPackagePlan(oxirgi.current.input, oxirgi.current.sizes, new Date());
  const yozilmoqda = holat.tur === 'yozish';

  const boshla = async () => {
    if (plan === null) return;
    setXato(null);
    try {
      const chiqish = await invokePaketJoyTanla(uiText('pk.joy'), defaultPackageFileName(loyiha.nom));
      if (chiqish === null || !tirik.current) return;
      setHolat({ tur: 'yozish', ulush: 0 });
      const javob = await invokePaketYoz({ chiqish, papka, eksport, qoshimcha: plan.fayllar, matnlar: plan.matnlar }, (p) => {
        if (tirik.current) setHolat({ tur: 'yozish', ulush: p.jami === 0 ? 0 : p.yozildi / p.jami });
      });
      if (tirik.current) setHolat({ tur: 'bitdi', yol: javob.yol, hajm: javob.hajm });
    } catch (e) {
      if (!tirik.current) return;
      setHolat({ tur: 'tayyor' });
      setXato(errorText(e));
    }
  };

  const qoshiladi = plan === null ? [] : globalParts(plan.manifest.global);
  return (
    <ModalDialog sarlavha={uiText('pk.sarlavha')} klass="pk-oyna" yop={yozilmoqda ? undefined : yop}>
      <div data-paket-eksport={holat.tur}>
        <p className="izoh">{uiText('pk.izoh')}</p>
        {(plan === null || papkaHajmi === null) && holat.tur === 'hisob' && xato === null && <p className="izoh">{uiText('pk.hisoblanmoqda')}</p>}
        {plan !== null && papkaHajmi !== null && holat.tur !== 'bitdi' && (
          <dl className="pk-hisob">
            <dt>{uiText('pk.loyiha')}</dt>
            <dd data-pk="loyiha">{uiText('pk.fayllar', { soni: papkaHajmi.soni, mb: formatMegabytes(papkaHajmi.hajm) })}</dd>
            {plan.manifest.tashqi.length > 0 && (
              <>
                <dt>{uiText('pk.tashqi')}</dt>
                <dd data-pk="tashqi">{plan.manifest.tashqi.length}</dd>
              </>
            )}
            {plan.manifest.manba !== null && (
              <>
                <dt>{uiText('pk.manba')}</dt>
                <dd>{plan.manifest.manba.fayllar.length}</dd>
              </>
            )}
            <dt>{uiText('pk.global')}</dt>
            <dd data-pk="global">{qoshiladi.length > 0 ? qoshiladi.join(', ') : '—'}</dd>
            <dt>{uiText('pk.jami')}</dt>
            <dd data-pk="jami">~{formatMegabytes(papkaHajmi.hajm + plan.tashqiHajm)} MB</dd>
          </dl>
        )}
        {holat.tur !== 'bitdi' && (
          <label className="pk-tanlov">
            <input type="checkbox" data-pk="eksport" checked={eksport} disabled={yozilmoqda} onChange={(e) => setEksport(e.target.checked)} />
            {uiText('pk.eksport')}
          </label>
        )}
        <p className="izoh">{uiText('pk.kalitlarYoq')}</p>
        {plan !== null && plan.manifest.topilmadi.length > 0 && holat.tur !== 'bitdi' && (
          <details className="ogoh-matn">
            <summary>{uiText('pk.topilmadi', { soni: plan.manifest.topilmadi.length })}</summary>
            <ul className="pk-royxat">
              {plan.manifest.topilmadi.map((y) => (
                <li key={y}>{y}</li>
              ))}
            </ul>
          </details>
        )}
        {holat.tur === 'yozish' && (
          <div className="pk-jarayon">
            <div className="ek-chiziq" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(holat.ulush * 100)}>
              <i style={{ width: `${Math.min(100, holat.ulush * 100)}%` }} />
            </div>
            <span data-pk="foiz">{uiText('pk.yuklab', { foiz: Math.floor(holat.ulush * 100) })}</span>
          </div>
        )}
        {holat.tur === 'bitdi' && (
          <p className="xabar" data-pk="bitdi">
            {uiText('pk.bitdi', { yol: holat.yol, mb: formatMegabytes(holat.hajm) })}
          </p>
        )}
        {xato !== null && (
          <p className="xato" role="alert" data-pk="xato">
            {xato}
          </p>
        )}
        <div className="ek-amallar">
          {holat.tur === 'yozish' && (
            <TurnButton className="tugma" data-pk="toxtat" onClick={() => void invokePaketBekor().catch(() => undefined)}>
              {uiText('eksport.toxtat')}
            </TurnButton>
          )}
          {holat.tur === 'bitdi' && (
            <>
              <button type="button" className="tugma" onClick={() => void showFileInExplorer(holat.yol).catch((e) => setXato(errorText(e)))}>
                {uiText('pk.korsat')}
              </button>
              <TurnButton className="tugma asosiy-tugma" onClick={yop}>
                {uiText('pk.yop')}
              </TurnButton>
            </>
          )}
          {(holat.tur === 'hisob' || holat.tur === 'tayyor') && (
            <TurnButton className="tugma asosiy-tugma" data-pk="boshla" disabled={holat.tur !== 'tayyor'} onClick={() => void boshla()}>
              {uiText('pk.boshla')}
            </TurnButton>
          )}
        </div>
      </div>
    </ModalDialog>
  );
}

function globalParts(g: { kanal: string | null; logo: string | null; shablon: string | null; uslub: string | null; personajlar: string[] }): string[] {
  const out: string[] = [];
  if (g.kanal !== null) out.push(uiText('pk.kanal'));
  if (g.logo !== null) out.push(uiText('pk.logo'));
  if (g.shablon !== null) out.push(uiText('pk.shablon'));
  if (g.uslub !== null) out.push(uiText('pk.uslub'));
  if (g.personajlar.length > 0) out.push(uiText('pk.personajlar', { soni: g.personajlar.length }));
  return out;
}
