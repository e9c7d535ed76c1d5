// The language-copy window: for each chosen language the narration is translated chunk by chunk and
// a sibling project is created beside this one, reading its pictures from here and opening at its
// voice step.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { narrationLanguages } from '../katalog';
import { errorText, isCancelled } from '../kopruk/buyruqlar';
import { invokeAiBekor, invokeAiYoz } from '../kopruk/buyruqlar/ai';
import { invokeLoyihaYarat, invokePapkaHolati } from '../kopruk/buyruqlar/loyiha';
import { createWorkText } from '../kopruk/ishHujjati';
import { findTemplate, type ChannelProfile } from '../kutubxona';
import { uiText } from '../matnlar';
import { joinPath, parseSceneFileName, toSafeFolderName, type ProjectDoc } from '../project';
import { buildSystemText, emptyScriptWork, createScriptWork, type WorkService } from '../ssenariy';
import { ModalDialog } from '../ui/ModalDialog';
import { useTirik } from '../ui/useTirik';
import { defaultService, serviceModel, serviceReady, usePublishContext, type PublishContext } from './kontekst';
import {
  chunkTranslation,
  copyAutoDoc,
  copyName,
  createTranslatedProject,
  mergeTranslations,
  parseTranslation,
  spokenSeconds,
  translatedScript,
  translatedScriptWork,
  translationInput,
  translationPrompt,
  wordCount,
  type ChunkTranslation,
} from './tilNusxa';
import { TurnButton } from '../ui/TurnButton';

export interface LanguageCopyWindowProps {
  papka: string;
  loyiha: ProjectDoc;
  yop: () => void;
  /** Opens a created copy. */
  och: (papka: string) => void;
}

type RowState =
  | { holat: 'kutmoqda' }
  | { holat: 'ishlamoqda'; matn: string }
  | { holat: 'xato'; matn: string }
  | { holat: 'tayyor'; papka: string; nom: string; soz: number; foiz: number; rasmlarYoq: boolean };

function parentOf(yol: string): string {
  const i = yol.replace(/\/+$/u, '').lastIndexOf('/');
  return i <= 0 ? '/' : yol.slice(0, i);
}

function defaultChannel(kanallar: readonly ChannelProfile[], til: string): string {
  return kanallar.find((k) => k.til === til)?.id ?? '';
}

export function LanguageCopyWindow(p: LanguageCopyWindowProps): ReactElement {
  const ctx = usePublishContext(p.papka, p.loyiha);
  return (
    <ModalDialog sarlavha={uiText('nx.sarlavha', { nom: p.loyiha.nom })} klass="seo-oyna" yop={p.yop}>
      {ctx === null ? <p className="izoh">{uiText('seo.yuklanmoqda')}</p> : <CopyToLanguagesScreen {...p} ctx={ctx} />}
    </ModalDialog>
  );
}

function CopyToLanguagesScreen({ papka, loyiha, ctx, och }: LanguageCopyWindowProps & { ctx: PublishContext }): ReactElement {
  const tirik = useTirik();
  const manbaTil = ctx.ish?.sozlama.til ?? ctx.kanal?.til ?? 'uz';
  const tillar = narrationLanguages.filter((k) => k !== manbaTil);
  const [tanlangan, setTanlangan] = useState<string[]>([]);
  const [kanal, setKanal] = useState<Record<string, string>>(() => Object.fromEntries(tillar.map((t) => [t, defaultChannel(ctx.kanallar, t)])));
  const [moslash, setMoslash] = useState(true);
  const [holat, setHolat] = useState<Record<string, RowState>>({});
  // The language whose row changed last: its state is repeated beside the button, where the user looks.
  const [oxirgi, setOxirgi] = useState<string | null>(null);
  const songgiRef = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (oxirgi !== null) songgiRef.current?.scrollIntoView({ block: 'nearest' });
  }, [oxirgi, holat]);
  const [ishlamoqda, setIshlamoqda] = useState(false);
  const toxta = useRef(false);
  const xizmat: WorkService = defaultService(ctx);
  const aiBor = xizmat !== 'qolda' && serviceReady(ctx, xizmat);
  const sahnaBor = loyiha.sahnalar.some((s) => s.matn.trim() !== '');

  useEffect(() => () => void (toxta.current = true), []);

  const setRow = (til: string, r: RowState): void => {
    if (!tirik.current) return;
    setHolat((h) => ({ ...h, [til]: r }));
    setOxirgi(til);
  };

  const copyOne = async (til: string): Promise<void> => {
    const target = ctx.kanallar.find((k) => k.id === kanal[til]) ?? null;
    const template = (target && findTemplate(target.shablon, ctx.shablonlar)) ?? ctx.shablon;
    const madaniyat = moslash ? (target?.madaniyat ?? 'avto') : '';
    const tizim = template ? buildSystemText(template, til, madaniyat) : buildSystemText({ systemPrompt: 'You write YouTube narration.', ohang: '' }, til, madaniyat);
    const chunks = chunkTranslation(translationInput(loyiha, ctx.ish, manbaTil));
    const parts: ChunkTranslation[] = [];
    for (let n = 0; n < chunks.length; n++) {
      if (toxta.current) return setRow(til, { holat: 'kutmoqda' });
      const holatMatni = uiText('nx.tarjima', { n: n + 1, jami: chunks.length });
      setRow(til, { holat: 'ishlamoqda', matn: holatMatni });
      const matn = translationPrompt(chunks[n], manbaTil, til);
      let result = null;
      for (let urinish = 0; urinish < 2; urinish++) {
        const javob = await invokeAiYoz(
          papka,
          { xizmat, model: serviceModel(ctx, xizmat), tizim, matn, qidiruv: false, yangidan: urinish > 0 },
          (s) => setRow(til, { holat: 'ishlamoqda', matn: `${holatMatni} — ${uiText('av.kutish', { soniya: s })}` }),
        );
        result = parseTranslation(javob.matn, chunks[n]);
        if (result.ok) break;
      }
      if (!result || !result.ok) {
        const idlar = result && 'idlar' in result ? result.idlar.slice(0, 5).join(', ') : '';
        return setRow(til, { holat: 'xato', matn: uiText(`nx.x.${result?.muammo ?? 'json'}`, { idlar }) });
      }
      parts.push(result.value);
    }
    setRow(til, { holat: 'ishlamoqda', matn: uiText('nx.yaratilmoqda') });
    const t = mergeTranslations(parts);
    const ota = parentOf(papka);
    const manbaHolat = await invokePapkaHolati(papka);
    const ozRasmi = manbaHolat.rasm.length + manbaHolat.video.length > 0;
    const rasmPapka = ozRasmi || loyiha.manba === null ? papka : loyiha.manba.papka;
    const rasmHolat = rasmPapka === papka ? manbaHolat : await invokePapkaHolati(rasmPapka).catch(() => null);
    const bor = new Set((rasmHolat ? [...rasmHolat.rasm, ...rasmHolat.video] : []).map((n) => parseSceneFileName(n)?.id).filter(Boolean));
    const rasmli = loyiha.sahnalar.filter((s) => bor.has(s.id)).length;
    const taken = new Set<string>();
    for (let i = 0; i < 101; i++) {
      const probe = copyName(loyiha.nom, til, (f) => taken.has(f));
      const folder = toSafeFolderName(probe);
      const h = await invokePapkaHolati(joinPath(ota, folder));
      if (!h.bor) break;
      taken.add(folder);
    }
    const nom = copyName(loyiha.nom, til, (f) => taken.has(f));
    const yangiPapka = joinPath(ota, toSafeFolderName(nom));
    const doc = createTranslatedProject(loyiha, t, { nom, til, kanalId: target?.id ?? null, rasmPapka });
    const mavzu = t.sarlavha ?? ctx.ish?.mavzu ?? loyiha.nom;
    const work = translatedScriptWork(ctx.ish ?? emptyScriptWork({ til }), { til, madaniyat, shablon: template?.id ?? '', mavzu, skript: translatedScript(doc.sahnalar, til) });
    const soz = wordCount(doc.skript);
    const sahna = doc.sahnalar.length;
    await invokeLoyihaYarat(yangiPapka, doc);
    await createScriptWork(yangiPapka, work);
    const hammasi = rasmli === loyiha.sahnalar.length && rasmli > 0;
    const avto = copyAutoDoc({
      skriptIzoh: uiText('nx.skriptIzoh', { soz, sahna }),
      rasmIzoh: hammasi ? uiText('av.r.izohToliq', { bor: rasmli, jami: sahna }) : null,
      vaqt: new Date(),
    });
    await createWorkText(yangiPapka, 'avto.json', JSON.stringify(avto, null, 1));
    const oldin = spokenSeconds(loyiha.sahnalar.map((s) => s.matn).join(' '), manbaTil);
    const keyin = spokenSeconds(doc.sahnalar.map((s) => s.matn).join(' '), til);
    const foiz = oldin > 0 ? Math.round(((keyin - oldin) / oldin) * 100) : 0;
    setRow(til, { holat: 'tayyor', papka: yangiPapka, nom, soz, foiz, rasmlarYoq: !hammasi });
  };

  const boshla = async () => {
    toxta.current = false;
    setIshlamoqda(true);
    for (const til of tanlangan) {
      if (toxta.current) break;
      if (holat[til]?.holat === 'tayyor') continue;
      try {
        await copyOne(til);
      } catch (e) {
        if (isCancelled(e)) setRow(til, { holat: 'kutmoqda' });
        else setRow(til, { holat: 'xato', matn: errorText(e) });
      }
    }
    if (tirik.current) setIshlamoqda(false);
  };

  const soni = tanlangan.filter((t) => holat[t]?.holat !== 'tayyor').length;
  const boshqaTil = (til: string) => ctx.kanallar.filter((k) => k.til !== til);

  return (
    <div className="nx-ekran" data-nx="">
      <p className="izoh">{uiText('nx.izoh', { til: uiText(`til.${manbaTil}`), sahna: loyiha.sahnalar.length })}</p>
      <p className="izoh">{uiText('nx.kochmaydi')}</p>
      {!sahnaBor && <p className="xabar ogoh">{uiText('nx.sahnasiz')}</p>}
      {!aiBor && <p className="xabar ogoh">{uiText('av.aiKerak')}</p>}
      <label className="nx-moslash belgilash">
        <input type="checkbox" checked={moslash} disabled={ishlamoqda} onChange={(e) => setMoslash(e.target.checked)} />
        {uiText('nx.moslash')}
      </label>
      <h3>{uiText('nx.tillar')}</h3>
      <div className="nx-tillar">
        {tillar.map((til) => {
          const on = tanlangan.includes(til);
          const r = holat[til];
          return (
            <div key={til} className={on ? 'nx-qator tanlangan' : 'nx-qator'} data-nx-til={til}>
              <label className="nx-til">
                <input
                  type="checkbox"
                  checked={on}
                  disabled={ishlamoqda}
                  onChange={(e) => setTanlangan((l) => (e.target.checked ? [...l, til] : l.filter((x) => x !== til)))}
                />
                {uiText(`til.${til}`)}
              </label>
              <select aria-label={uiText('nx.kanal')} value={kanal[til] ?? ''} disabled={ishlamoqda} onChange={(e) => setKanal((k) => ({ ...k, [til]: e.target.value }))}>
                <option value="">{uiText('nx.kanalsiz')}</option>
                {ctx.kanallar
                  .filter((k) => k.til === til)
                  .map((k) => (
                    <option key={k.id} value={k.id}>
                      {k.nom}
                    </option>
                  ))}
                {boshqaTil(til).length > 0 && (
                  <optgroup label={uiText('nx.boshqaTil')}>
                    {boshqaTil(til).map((k) => (
                      <option key={k.id} value={k.id}>
                        {k.nom}
                      </option>
                    ))}
                  </optgroup>
                )}
              </select>
              <span data-nx-holat={r?.holat ?? ''}>
                <RowStatus r={r} tanlangan={on} och={och} />
              </span>
            </div>
          );
        })}
      </div>
      {oxirgi !== null && holat[oxirgi] !== undefined && (
        <p className="nx-songgi" role="status" data-nx-songgi={oxirgi} ref={songgiRef}>
          <strong>{uiText(`til.${oxirgi}`)}</strong> <RowStatus r={holat[oxirgi]} tanlangan och={och} />
        </p>
      )}
      <div className="seo-tugmalar">
        {ishlamoqda ? (
          <TurnButton
            className="tugma"
            onClick={() => {
              toxta.current = true;
              void invokeAiBekor().catch(() => {});
            }}
          >
            {uiText('aqlli.toxtat')}
          </TurnButton>
        ) : (
          <TurnButton className="tugma asosiy-tugma" data-nx-boshla="" disabled={soni === 0 || !aiBor || !sahnaBor} onClick={() => void boshla()}>
            {uiText('nx.boshla', { soni })}
          </TurnButton>
        )}
      </div>
    </div>
  );
}

/** A language row's state: waiting, the step running, the failure, or the new project with its open button. */
function RowStatus({ r, tanlangan, och }: { r: RowState | undefined; tanlangan: boolean; och: (papka: string) => void }): ReactElement | null {
  if (r === undefined || r.holat === 'kutmoqda') return tanlangan ? <span className="izoh">{uiText('av.h.kutmoqda')}</span> : null;
  if (r.holat === 'ishlamoqda') return <span className="izoh">{r.matn}</span>;
  if (r.holat === 'xato') return <span className="xabar xato">{r.matn}</span>;
  return (
    <span className="nx-tayyor">
      {uiText('nx.tayyor', { nom: r.nom, soz: r.soz })} · {uiText('nx.hajmFarq', { foiz: r.foiz })}
      {r.rasmlarYoq && <span className="ogoh-matn"> {uiText('nx.rasmYoq')}</span>}{' '}
      <button type="button" className="tugma" data-nx-och="" onClick={() => och(r.papka)}>
        {uiText('nx.och')}
      </button>
    </span>
  );
}
