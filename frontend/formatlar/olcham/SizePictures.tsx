// The studio's pictures and cut-out cards: picture prompts and the project's scenes, drawing in the
// program's image queue, then cutting each picture's flat background away (and silhouettes).
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { errorText, invokeLoyihaOqi, invokePapkaHolati } from '../../kopruk/buyruqlar';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { uiText } from '../../matnlar';
import { joinPath, parseProject, type ProjectDoc } from '../../project';
import { FlowRoutePanel } from '../../rasmlar/FlowRoutePanel';
import { RasmNavbatiDialog } from '../../rasmlar/RasmNavbatiDialog';
import { savingProjectEdit } from '../../rasmlar/loyihaTahrir';
import { useTirik } from '../../ui/useTirik';
import { cutOutObjectPicture, makeSilhouetteFile } from './kesikIsh';
import { cutoutFileNames, cutoutSettings, cutoutState, sizeImagePrompts, sizeScenesCurrent, type CutoutStateName } from './rasm';
import { writeSizePictures } from './studioIsh';
import { confirmedSizeObjects } from './tahrir';
import { isLivingSizeType, sizeCameraAngles, sizePictureBackgrounds, sizePictureLooks, type SizeCutout, type SizeDoc, type SizeObject, type SizeSettings } from './turlar';
import { TextSelect } from '../Tanlovlar';

export interface SizePicturesProps {
  papka: string;
  doc: SizeDoc;
  /** One edit of the latest document. */
  tahrir: (f: (d: SizeDoc) => SizeDoc) => void;
  /** An AI run is going on. */
  band: boolean;
  /** Scrolls to the scene card; null while there is none. */
  sahnagaOtish: (() => void) | null;
}

const folderPollMs = 5000;

/** The object with its cut-out record replaced (null removes it). */
export function withCutout(doc: SizeDoc, id: string, kesik: SizeCutout | null): SizeDoc {
  return {
    ...doc,
    obyektlar: doc.obyektlar.map((o) => {
      if (o.id !== id) return o;
      const { kesik: _old, ...rest } = o;
      return kesik === null ? rest : { ...rest, kesik };
    }),
  };
}

export function SizePictures(p: SizePicturesProps): ReactElement | null {
  const { papka, doc } = p;
  const s = doc.sozlama;
  const tirik = useTirik();
  const [loyiha, setLoyiha] = useState<ProjectDoc | null>(null);
  const [rasmlar, setRasmlar] = useState<string[]>([]);
  const [olchamFayllar, setOlchamFayllar] = useState(0);
  const [xabar, setXabar] = useState<string | null>(null);
  const [almashtir, setAlmashtir] = useState(false);
  const [chizish, setChizish] = useState(false);
  const [kesish, setKesish] = useState<string | null>(null);
  const [kesikXabar, setKesikXabar] = useState<string | null>(null);
  const [sozlamalar, setSozlamalar] = useState<Record<string, { sezgirlik: number; ichki: boolean }>>({});
  const docRef = useRef(doc);
  docRef.current = doc;
  const loyihaRef = useRef<ProjectDoc | null>(null);
  loyihaRef.current = loyiha;

  const refresh = () => {
    void invokePapkaHolati(papka).then(
      async (h) => {
        if (!tirik.current) return;
        const yollar = h.rasm.map((n) => joinPath(joinPath(papka, 'rasm'), n));
        for (const o of docRef.current.obyektlar) {
          if (!o.kesik) continue;
          const f = cutoutFileNames(o.id);
          yollar.push(joinPath(joinPath(papka, 'olcham'), f.kesik));
          if (o.kesik.soya) yollar.push(joinPath(joinPath(papka, 'olcham'), f.soya));
        }
        if (yollar.length > 0) await invokeMediaRuxsat(yollar).catch(() => []);
        if (tirik.current) setRasmlar(h.rasm);
      },
      () => {},
    );
  };
  const readProject = async () => {
    const { loyiha: l } = parseProject(await invokeLoyihaOqi(papka));
    if (l && tirik.current) setLoyiha(l);
    return l;
  };

  useEffect(() => {
    void readProject().catch((e) => tirik.current && setXabar(errorText(e)));
    refresh();
    const t = setInterval(refresh, folderPollMs);
    return () => clearInterval(t);
  }, [papka]);

  const prompts = sizeImagePrompts(doc);
  const objects = confirmedSizeObjects(doc);
  if (objects.length === 0) return null;
  const sahnaBor = loyiha !== null && loyiha.sahnalar.some((x) => prompts.some((q) => q.id === x.id));
  const current = loyiha !== null && sizeScenesCurrent(loyiha, doc);
  const setS = (patch: Partial<SizeSettings>) => p.tahrir((d) => ({ ...d, sozlama: { ...d.sozlama, ...patch } }));
  const states = new Map(objects.map((o) => [o.id, cutoutState(o, rasmlar)]));
  const toCut = objects.filter((o) => {
    const h = states.get(o.id)!.holat;
    return h === 'kesilmagan' || h === 'eski';
  });
  const drawn = objects.filter((o) => states.get(o.id)!.holat !== 'yoq').length;
  const soya = s.sahnaUslub === 'soya';
  const withoutSilhouette = soya ? objects.filter((o) => states.get(o.id)!.holat === 'tayyor' && o.kesik && !o.kesik.soya) : [];
  const busy = p.band || kesish !== null;

  const writePrompts = async (ustiga: boolean) => {
    setAlmashtir(false);
    setXabar(uiText('ol.r.yozilmoqda'));
    try {
      const r = await writeSizePictures(papka, docRef.current, ustiga);
      if (!tirik.current) return;
      if (r.bor) {
        setXabar(null);
        setAlmashtir(true);
        return;
      }
      setLoyiha(r.loyiha);
      setXabar(uiText(r.sahnalar ? 'ol.r.yozildi' : 'ol.r.yozildiSahnasiz', { soni: r.soni }));
    } catch (e) {
      if (tirik.current) setXabar(errorText(e));
    }
  };

  const settingsOf = (o: SizeObject) => sozlamalar[o.id] ?? cutoutSettings(docRef.current, o);

  /** Cuts the given objects one after another; a failure of one never stops the others. */
  /** After a cut-out run: the files are read anew and the summary, the failures and the notes are shown. */
  const finishBatch = (summary: string, errors: readonly string[], notes: readonly string[] = []) => {
    if (!tirik.current) return;
    setOlchamFayllar((n) => n + 1);
    setKesish(null);
    const lines = [summary];
    if (errors.length > 0) lines.push(uiText('ol.r.muammo', { royxat: errors.join('; ') }));
    setKesikXabar([...lines, ...notes].join(' '));
  };

  const cut = async (list: readonly SizeObject[]) => {
    if (list.length === 0 || busy) return;
    if (typeof OffscreenCanvas === 'undefined' || toMediaUrl(papka) === null) {
      setKesikXabar(uiText('ol.r.dastur'));
      return;
    }
    setKesikXabar(null);
    const errors: string[] = [];
    const notes: string[] = [];
    let done = 0;
    for (const [i, o] of list.entries()) {
      setKesish(uiText('ol.r.kesilmoqda', { n: i + 1, jami: list.length, nom: o.nom }));
      const manba = cutoutState(o, rasmlar).manba;
      if (manba === null) continue;
      const settings = settingsOf(o);
      const names = cutoutFileNames(o.id);
      try {
        const r = await cutOutObjectPicture(papka, manba, names.kesik, settings, names.soya);
        if (r.yol === null) {
          p.tahrir((d) => withCutout(d, o.id, null));
          notes.push(`${o.nom}: ${uiText('ol.r.topilmadi')}`);
          continue;
        }
        p.tahrir((d) => withCutout(d, o.id, { manba, sezgirlik: settings.sezgirlik, ichki: settings.ichki, en: r.en, boy: r.boy, soya: r.soya }));
        if (r.natija.chetda) notes.push(`${o.nom}: ${uiText('ol.r.chetda')}`);
        if (!r.natija.fonTekismi) notes.push(`${o.nom}: ${uiText('ol.r.fonTekisEmas')}`);
        done++;
      } catch (e) {
        errors.push(`${o.nom}: ${errorText(e)}`);
      }
    }
    finishBatch(uiText('ol.r.kesildi', { soni: done, jami: list.length }), errors, notes);
  };

  const silhouettes = async () => {
    if (withoutSilhouette.length === 0 || busy) return;
    const errors: string[] = [];
    let done = 0;
    for (const [i, o] of withoutSilhouette.entries()) {
      setKesish(uiText('ol.r.siluetYasalmoqda', { n: i + 1, jami: withoutSilhouette.length, nom: o.nom }));
      const names = cutoutFileNames(o.id);
      try {
        await makeSilhouetteFile(papka, names.kesik, names.soya);
        p.tahrir((d) => withCutout(d, o.id, { ...d.obyektlar.find((x) => x.id === o.id)!.kesik!, soya: true }));
        done++;
      } catch (e) {
        errors.push(`${o.nom}: ${errorText(e)}`);
      }
    }
    finishBatch(uiText('ol.r.siluetlarTayyor', { soni: done }), errors);
  };

  const pictureUrl = (folder: string, nom: string) => {
    const url = toMediaUrl(joinPath(joinPath(papka, folder), nom));
    return url === null ? null : `${url}?v=${olchamFayllar}`;
  };

  return (
    <>
      <section className="qz-panel" data-karta="rasmlar">
        <h2>{uiText('ol.r.sarlavha')}</h2>
        <div className="qz-maydonlar">
          <TextSelect label={uiText('ol.r.uslub')} value={s.uslub} choices={sizePictureLooks} nom={(c) => uiText(`ol.uslub.${c}`)} onChange={(v) => setS({ uslub: v })} data="rasm-uslub" />
          <TextSelect label={uiText('ol.r.fon')} value={s.fon} choices={sizePictureBackgrounds} nom={(c) => uiText(`ol.fon.${c}`)} onChange={(v) => setS({ fon: v })} data="rasm-fon" />
          <TextSelect label={uiText('ol.r.korinish')} value={s.korinish} choices={sizeCameraAngles} nom={(c) => uiText(`ol.korinish.${c}`)} onChange={(v) => setS({ korinish: v })} data="korinish" />
        </div>
        <p className="izoh">{uiText('ol.r.fonIzoh')}</p>
        {s.fon === 'oq' && <p className="xabar">{uiText('ol.r.oqOgoh')}</p>}
        {soya && isLivingSizeType(s.tur) && (
          <label className="qz-belgi">
            <input type="checkbox" checked={s.kozlar} onChange={(e) => setS({ kozlar: e.target.checked })} data-kozlar="" />
            {uiText('ol.r.kozlar')}
          </label>
        )}
        {sahnaBor && !current && <p className="xato" data-rasm-ozgardi="">{uiText('ol.r.ozgardi')}</p>}
        <div className="qz-amallar">
          <button type="button" className="tugma asosiy-tugma" disabled={busy} onClick={() => void writePrompts(false)} data-rasm-yoz="">
            {uiText(sahnaBor ? 'ol.r.qaytaYoz' : 'ol.r.yoz', { soni: prompts.length })}
          </button>
        </div>
        {almashtir && (
          <div className="qz-amallar" data-rasm-almashtir="">
            <span>{uiText('ol.r.bor')}</span>
            <button type="button" className="tugma" onClick={() => void writePrompts(true)}>{uiText('qz.r.almashtir')}</button>
            <button type="button" className="tugma" onClick={() => setAlmashtir(false)}>{uiText('umumiy.bekor')}</button>
          </div>
        )}
        {xabar !== null && <p className="xabar" role="status" data-rasm-xabar="">{xabar}</p>}
        <details className="qz-korish">
          <summary>{uiText('ol.r.promptlar')}</summary>
          <ol className="qz-korish-royxat">
            {prompts.map((x) => (
              <li key={x.id}>
                <b>{x.id}</b> {objects.find((o) => o.id === x.obyekt)?.nom}
                <pre>{x.sorov}</pre>
              </li>
            ))}
          </ol>
        </details>
        {sahnaBor && loyiha !== null && (
          <div className="ol-chizish" data-rasm-chizish="">
            <h3>{uiText('ol.r.chizish')}</h3>
            <p data-rasm-hisob="">{uiText('av.r.hisob', { bor: drawn, jami: objects.length })}</p>
            <progress max={objects.length} value={drawn} />
            <div className="ol-usullar" role="radiogroup" aria-label={uiText('ol.r.chizish')}>
              {(['tizmor', 'dastur'] as const).map((u) => (
                <button
                  key={u}
                  type="button"
                  role="radio"
                  aria-checked={s.rasmUsul === u}
                  className={s.rasmUsul === u ? 'tugma tanlangan' : 'tugma'}
                  disabled={busy}
                  onClick={() => setS({ rasmUsul: u })}
                  data-rasm-usul={u}
                >
                  {uiText(`av.r.usul.${u}`)}
                </button>
              ))}
            </div>
            {s.rasmUsul === 'tizmor' ? (
              <FlowRoutePanel papka={papka} loyihaNomi={loyiha.nom} xato={setXabar} />
            ) : (
              <div className="qz-amallar">
                <button type="button" className="tugma asosiy-tugma" disabled={busy} onClick={() => void readProject().then((l) => l && tirik.current && setChizish(true))} data-rasm-chiz="">
                  {uiText('yx.chiz')}
                </button>
              </div>
            )}
          </div>
        )}
      </section>

      {sahnaBor && (
        <section className="qz-panel" data-karta="kesik">
          <h2>{uiText('ol.k2.sarlavha')}</h2>
          <p className="izoh">{uiText('ol.k2.izoh')}</p>
          <div className="qz-amallar">
            <button type="button" className="tugma asosiy-tugma" disabled={busy || toCut.length === 0} onClick={() => void cut(toCut)} data-hammasini-kes="">
              {uiText('ol.k2.hammasi', { soni: toCut.length })}
            </button>
            {soya && withoutSilhouette.length > 0 && (
              <button type="button" className="tugma" disabled={busy} onClick={() => void silhouettes()} data-siluetlar="">
                {uiText('ol.k2.siluetlar', { soni: withoutSilhouette.length })}
              </button>
            )}
          </div>
          {kesish !== null && <p className="izoh qz-ish" role="status" data-kesish="">{kesish}</p>}
          {p.sahnagaOtish !== null && kesish === null && (
            <button type="button" className="ol-otish" onClick={p.sahnagaOtish} data-otish="sahna">
              {uiText('ol.k2.keyingi')}
            </button>
          )}
          {kesikXabar !== null && <p className="xabar" role="status" data-kesik-xabar="">{kesikXabar}</p>}
          <div className="ol-kesiklar">
            {objects.map((o) => {
              const st = states.get(o.id)!;
              const holat: CutoutStateName = st.holat;
              const sozlama = settingsOf(o);
              const setOwn = (patch: Partial<{ sezgirlik: number; ichki: boolean }>) => setSozlamalar((m) => ({ ...m, [o.id]: { ...sozlama, ...patch } }));
              const src = st.manba ? pictureUrl('rasm', st.manba) : null;
              const files = cutoutFileNames(o.id);
              const out = o.kesik ? pictureUrl('olcham', soya && o.kesik.soya ? files.soya : files.kesik) : null;
              return (
                <div key={o.id} className={`ol-kesik ${holat}`} data-kesik={o.id} data-holat={holat}>
                  <div className="ol-kesik-bosh">
                    <b>{o.nom}</b>
                    <small data-holat-matn="">{`${uiText('ol.k2.holat')}: ${uiText(`ol.k2.h.${holat}`)}`}</small>
                  </div>
                  <div className="ol-kesik-rasmlar">
                    <div>{src ? <img src={src} alt="" /> : <p className="izoh">{uiText('ol.k2.rasmYoq')}</p>}</div>
                    <div className={soya ? 'soya-fon' : 'katak'}>{out && holat !== 'yoq' && <img src={out} alt="" data-kesik-rasm="" />}</div>
                  </div>
                  <label className="maydon">
                    <span>{`${uiText('ol.k2.sezgirlik')}: ${sozlama.sezgirlik}`}</span>
                    <input
                      className="ol-sezgirlik"
                      type="range"
                      min={0}
                      max={100}
                      value={sozlama.sezgirlik}
                      onChange={(e) => setOwn({ sezgirlik: Number(e.target.value) })}
                      data-sezgirlik=""
                    />
                  </label>
                  <label className="qz-belgi">
                    <input type="checkbox" checked={sozlama.ichki} onChange={(e) => setOwn({ ichki: e.target.checked })} data-ichki="" />
                    {uiText('ol.k2.ichki')}
                  </label>
                  <label className="maydon ol-kesik-fon">
                    <span>{uiText('ol.k2.fon')}</span>
                    <select
                      value={o.fon ?? ''}
                      onChange={(e) => {
                        const v = e.target.value as SizeObject['fon'] | '';
                        p.tahrir((d) => ({
                          ...d,
                          obyektlar: d.obyektlar.map((x) => {
                            if (x.id !== o.id) return x;
                            const { fon: _f, ...rest } = x;
                            return v === '' || v === undefined ? rest : { ...rest, fon: v };
                          }),
                        }));
                      }}
                      data-obyekt-fon=""
                    >
                      <option value="">{uiText('ol.k2.fonUmumiy')}</option>
                      {sizePictureBackgrounds.map((f) => (
                        <option key={f} value={f}>{uiText(`ol.fon.${f}`)}</option>
                      ))}
                    </select>
                    <small className="izoh">{uiText('ol.k2.fonIzoh')}</small>
                  </label>
                  <div className="ol-kesik-amallar">
                    <button type="button" className="tugma" disabled={busy || holat === 'yoq'} onClick={() => void cut([o])} data-kes="">
                      {uiText(o.kesik ? 'ol.k2.qaytaKes' : 'ol.k2.kes')}
                    </button>
                  </div>
                </div>
              );
            })}
          </div>
        </section>
      )}

      {chizish && loyiha !== null && (
        <RasmNavbatiDialog
          papka={papka}
          loyiha={loyiha}
          tahrir={savingProjectEdit(papka, loyihaRef, setLoyiha, setXabar)}
          yangila={refresh}
          yop={() => setChizish(false)}
        />
      )}
    </>
  );
}
