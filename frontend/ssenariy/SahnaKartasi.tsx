// The scene card (each spoken section's split with its rows and edits) and the prompt card (the
// scene prompts, the prompt-queue file and the project's scenes) of the script screen.
import { useState, type ReactElement, type ReactNode } from 'react';
import { errorText, invokeNusxaYoz } from '../kopruk/buyruqlar';
import type { StoryCastEntry } from '../kutubxona';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { ConfirmButton } from '../ui/TasdiqTugmasi';
import { spokenSeconds } from './bolimlar';
import { mss, spokenOf } from './ekran';
import { cameraMoves, type CameraMove, type ScenePlan, type ScriptWork, type SectionScenes, type ThumbnailConcept } from './ish';
import { sectionsNeedingScenes } from './quvur';
import {
  buildProjectFromScenes,
  mergeWithNext,
  promptQueueText,
  sceneRows,
  sceneStatus,
  scenePrompts,
  sceneSummary,
  splitScene,
  spokenSplits,
  updateScene,
  type FinishIo,
  type ScenePromptRow,
} from './sahnaPromptlari';
import { rolesPerPicture, sceneRoles, toggleSceneRole } from './qahramonTanlash';
import type { ScreenContext, StageButton, StageRunner } from './ekranTurlari';


export function ScenesCard({
  work,
  ctx,
  runner,
  edit,
  broken,
  allScenes,
  spoken,
  nisbat,
  tugma,
}: {
  work: ScriptWork;
  ctx: ScreenContext;
  nisbat: '16:9' | '9:16';
  tugma: StageButton;
  runner: StageRunner;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  broken: ReactNode;
  allScenes: () => void;
  spoken: number;
}): ReactElement {
  const shablon = ctx.shablon;
  const sections = spokenOf(work);
  const needing = sectionsNeedingScenes(work, false);
  const rows = shablon ? sceneRows(spokenSplits(work), work.sozlama.til, shablon) : [];
  const prompts = new Map(shablon ? scenePrompts(work, shablon, nisbat, work.sozlama.til, ctx.personajlar).sahnalar.map((r) => [r.id, r]) : []);
  const summary = sceneSummary(rows);
  const stale = sections.filter((s) => {
    const split = work.sahnalar[s.i];
    return split && (split.izi !== s.matn || split.sarlavha !== s.sarlavha);
  }).length;
  const setSplit = (i: number, f: (s: SectionScenes) => SectionScenes) =>
    edit((w) => {
      const current = w.sahnalar[i];
      if (!current) return w;
      const sahnalar = [...w.sahnalar];
      sahnalar[i] = f(current);
      return { ...w, sahnalar };
    });
  let n = 0;
  return (
    <section className="karta ss-bolim" data-ss-sahnalar="">
      <div className="ss-bolim-bosh">
        <h3>{uiText('sahna.sarlavha')}</h3>
        {!runner.qolda && spoken > 0 && (
          <button type="button" className="tugma" data-ss-sahna-hammasi="" disabled={runner.band || needing.length === 0 || shablon === null} onClick={allScenes}>
            {uiText('sahna.hammasi')}
          </button>
        )}
      </div>
      {work.skript.trim() === '' ? (
        <p className="izoh">{uiText('sahna.skriptKerak')}</p>
      ) : (
        <>
          {!runner.qolda && (
            <p className="izoh">{needing.length > 0 ? uiText('sahna.hammasiIzoh', { son: needing.length }) : uiText('sahna.hammasiTayyor')}</p>
          )}
          {rows.length > 0 && shablon && (
            <p className="izoh" data-ss-sahna-xulosa="">
              {uiText('sahna.xulosa', { son: rows.length, vaqt: mss(summary.soniya), hero: summary.hero, maqsad: shablon.videoUlush })}
            </p>
          )}
          {stale > 0 && <p className="ogoh" data-ss-sahna-eski="">{uiText('sahna.eskiSkript', { son: stale })}</p>}
          {summary.boshHeroEmas && rows.length > 0 && <p className="ogoh">{uiText('sahna.boshHero')}</p>}
          {summary.ketmaKet.length > 0 && <p className="ogoh">{uiText('sahna.ketmaKet', { idlar: summary.ketmaKet.join(', ') })}</p>}
          {broken}
          {sections.map((s) => {
            const split = work.sahnalar[s.i] ?? null;
            const stale = split !== null && (split.izi !== s.matn || split.sarlavha !== s.sarlavha);
            const first = n;
            n += split?.sahnalar.length ?? 0;
            return (
              <div key={s.i} className="ss-sahna-bolim" data-ss-sahna-bolim={s.i}>
                <div className="ss-bolim-bosh">
                  <h4>{s.sarlavha || uiText('ssenariy.sarlavhasiz')}</h4>
                  {split && <span className="izoh">{uiText('sahna.soni', { son: split.sahnalar.length })}</span>}
                  {split?.tuzatildi && (
                    <span className="izoh" title={uiText('sahna.tuzatildiIzoh')}>
                      {uiText('sahna.tuzatildi')}
                    </span>
                  )}
                  {tugma({ qadam: 'sahna', bob: s.i }, uiText(split ? 'sahna.qayta' : 'sahna.bol'), shablon === null, `sahna-${s.i}`)}
                </div>
                {stale && <p className="ogoh">{uiText('sahna.eski')}</p>}
                {split && (
                  <ol className="ss-sahna-qatorlar">
                    {split.sahnalar.map((sc, k) => (
                      <SceneRowView
                        key={k}
                        id={rows[first + k]?.id ?? ''}
                        scene={sc}
                        last={k === split.sahnalar.length - 1}
                        language={work.sozlama.til}
                        length={rows[first + k]?.uzunlik ?? ''}
                        prompt={prompts.get(rows[first + k]?.id ?? '')}
                        cast={work.qahramonlar}
                        band={runner.band}
                        update={(fields) => setSplit(s.i, (x) => updateScene(x, k, fields))}
                        split={(word) => setSplit(s.i, (x) => splitScene(x, k, word))}
                        merge={() => setSplit(s.i, (x) => mergeWithNext(x, k))}
                      />
                    ))}
                  </ol>
                )}
              </div>
            );
          })}
        </>
      )}
    </section>
  );
}

function SceneRowView({
  id,
  scene,
  last,
  language,
  length,
  prompt,
  cast,
  band,
  update,
  split,
  merge,
}: {
  id: string;
  scene: ScenePlan;
  last: boolean;
  language: string;
  length: string;
  prompt: ScenePromptRow | undefined;
  cast: readonly StoryCastEntry[];
  band: boolean;
  update: (fields: Partial<ScenePlan>) => void;
  split: (word: number) => void;
  merge: () => void;
}): ReactElement {
  const [kadrdaMax, setKadrdaMax] = useState(false);
  const words = scene.matn.split(/\s+/).filter((w) => w !== '');
  const hero = scene.tur === 'hero';
  const roles = sceneRoles(scene);
  const toggleRole = (rol: StoryCastEntry['rol']) => {
    const fields = toggleSceneRole(scene, rol);
    setKadrdaMax(fields === null);
    if (fields !== null) update(fields);
  };
  return (
    <li className="ss-sahna" data-ss-sahna={id}>
      <div className="ss-sahna-qator">
        <strong>{id}</strong>
        <button type="button" className="tugma" data-ss-tur="" title={uiText('sahna.turIzoh')} disabled={band} onClick={() => update({ tur: hero ? 'still' : 'hero' })}>
          {uiText(`sahna.tur.${scene.tur}`)}
        </button>
        <span className="ss-sahna-matn">{scene.matn || uiText('sahna.matnsiz')}</span>
        <span className="izoh">
          {mss(scene.matn.trim() ? spokenSeconds(scene.matn, language) : 2)}
          {length !== '' && ` · ${uiText(`sahna.${length}`)}`}
        </span>
      </div>
      <details>
        <summary>{uiText('sahna.tahrir')}</summary>
        <p className="izoh">{uiText('sahna.bolishIzoh')}</p>
        <p className="ss-sozlar">
          {words.map((w, i) => (
            <button key={i} type="button" className="ss-soz" title={uiText('sahna.shuSozdan')} disabled={band || i === 0} onClick={() => split(i)}>
              {w}
            </button>
          ))}
        </p>
        {cast.length > 0 ? (
          <div className="qh-sahna" data-ss-kadrda="">
            <span>{uiText('qahramon.kadrda')}:</span>
            {cast.map((e) => (
              <label key={e.rol} className="ss-belgi">
                <input type="checkbox" checked={roles.includes(e.rol)} disabled={band} data-ss-rol={e.rol} onChange={() => toggleRole(e.rol)} />
                {e.ism.trim() !== '' ? `${e.rol} (${e.ism.trim()})` : e.rol}
              </label>
            ))}
            {kadrdaMax && <span className="ogoh">{uiText('qahramon.kadrdaMax', { son: rolesPerPicture })}</span>}
          </div>
        ) : (
          <label className="ss-belgi">
            <input type="checkbox" checked={scene.main} disabled={band} onChange={(e) => update({ main: e.target.checked, qahramonlar: undefined })} />
            {uiText('sahna.main')}
          </label>
        )}
        <SceneField label={uiText('sahna.m.scene')} value={scene.scene} max={2500} band={band} attr="scene" set={(v) => update({ scene: v })} />
        <SceneField label={uiText('sahna.m.framing')} value={scene.framing} max={600} band={band} set={(v) => update({ framing: v })} />
        <SceneField label={uiText('sahna.m.avoid')} value={scene.avoid} max={600} band={band} set={(v) => update({ avoid: v })} />
        {hero ? (
          <>
            <SceneField label={uiText('sahna.m.harakat')} value={scene.harakat} max={3000} band={band} set={(v) => update({ harakat: v })} />
            <SceneField label={uiText('sahna.m.tovush')} value={scene.tovush} max={600} band={band} set={(v) => update({ tovush: v })} />
          </>
        ) : (
          <label className="ss-maydon">
            <span>{uiText('sahna.m.montaj')}</span>
            <select value={scene.montaj} disabled={band} onChange={(e) => update({ montaj: e.target.value as CameraMove })}>
              {cameraMoves.map((m) => (
                <option key={m} value={m}>
                  {m}
                </option>
              ))}
            </select>
          </label>
        )}
        <SceneField label={uiText('sahna.m.caption')} value={scene.caption} max={120} band={band} set={(v) => update({ caption: v })} />
        <SceneField label={uiText('sahna.m.sfx')} value={scene.sfx} max={300} band={band} set={(v) => update({ sfx: v })} />
        {prompt && (
          <div data-ss-sahna-prompt="">
            <PromptText label={uiText('promptlar.rasmPrompti')} text={prompt.rasm} />
            {prompt.video !== undefined && <PromptText label={uiText('promptlar.videoPrompti')} text={prompt.video} />}
          </div>
        )}
        {!last && (
          <button type="button" className="tugma" disabled={band} onClick={merge}>
            {uiText('sahna.qosh')}
          </button>
        )}
      </details>
    </li>
  );
}

/** A composed prompt with its length and a copy button. */
export function PromptText({ label, text }: { label: string; text: string }): ReactElement {
  const [copied, setCopied] = useState<'ha' | 'xato' | null>(null);
  const copy = () => void invokeNusxaYoz(text).then(() => setCopied('ha'), () => setCopied('xato'));
  return (
    <details className="ss-prompt" open>
      <summary>
        {label} · {uiText('promptlar.belgi', { son: text.length })}
      </summary>
      <pre className="namuna">{text}</pre>
      <div className="ss-amal">
        <button type="button" className="tugma" onClick={copy}>
          {copied === 'ha' ? uiText('ssenariy.nusxalandi') : uiText('promptlar.nusxa')}
        </button>
        {copied === 'xato' && <span className="ogoh">{uiText('promptlar.nusxaXato')}</span>}
      </div>
    </details>
  );
}

function SceneField({ label, value, max, band, set, attr }: { label: string; value: string; max: number; band: boolean; set: (v: string) => void; attr?: string }): ReactElement {
  return (
    <label className="ss-maydon">
      <span>{label}</span>
      <textarea rows={2} maxLength={max} value={value} disabled={band} data-sahna-maydon={attr} onChange={(e) => set(e.target.value)} />
    </label>
  );
}

export function PromptsCard({
  work,
  project,
  ctx,
  runner,
  edit,
  band,
  xabar,
  xato,
  projectChanged,
  io,
  tugma,
  broken,
  allScenes,
}: {
  work: ScriptWork;
  project: ProjectDoc;
  ctx: ScreenContext;
  runner: StageRunner;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  band: boolean;
  xabar: (m: string[]) => void;
  xato: (m: string) => void;
  projectChanged: (next: ProjectDoc, before: ProjectDoc) => void;
  io: FinishIo;
  /** A stage button with its request note. */
  tugma: StageButton;
  /** The unusable-reply box of the thumbnail concepts. */
  broken: ReactNode;
  /** Splits every spoken section without a current split. */
  allScenes: () => void;
}): ReactElement {
  const [exists, setExists] = useState(false);
  const shablon = ctx.shablon;
  const prompts = shablon ? scenePrompts(work, shablon, project.nisbat, work.sozlama.til, ctx.personajlar) : null;
  const rows = shablon ? sceneRows(spokenSplits(work), work.sozlama.til, shablon) : [];
  const status = sceneStatus(work, rows);
  const count = prompts?.sahnalar.length ?? 0;
  const needing = sectionsNeedingScenes(work, false).length;
  const references = [...new Set([...(prompts?.sahnalar ?? []), ...(prompts?.prevyular ?? [])].flatMap((r) => r.ref))];
  const setConcept = (i: number, fields: Partial<ThumbnailConcept>) =>
    edit((w) => ({ ...w, prevyular: w.prevyular.map((t, k) => (k === i ? { ...t, ...fields } : t)) }));

  // The scenes are built onto the project as it is when written, not onto the screen's copy.
  const buildScenes = async (before: string[] = []): Promise<void> => {
    if (!shablon) return;
    let built: ReturnType<typeof buildProjectFromScenes> | null = null;
    const r = await io.loyihaOzgartir((now) => (built = buildProjectFromScenes(now, work, shablon, work.sozlama.til)).loyiha);
    const b = built as ReturnType<typeof buildProjectFromScenes> | null;
    if (b === null) return;
    projectChanged(r.loyiha, r.oldin);
    const m = [...before, uiText('promptlar.qoshildi', { sahna: b.sahnalar, bob: b.boblar })];
    if (r.taymlaynsiz === true) m.push(uiText('promptlar.taymlaynTutilgan'));
    else m.push(b.kliplar > 0 ? uiText('promptlar.kliplar', { son: b.kliplar }) : uiText('promptlar.taymlaynBand'));
    if (b.captionsiz) m.push(uiText('promptlar.captionsiz'));
    xabar(m);
  };

  const write = async (ustiga: boolean) => {
    if (!shablon) return;
    try {
      const written = await io.promptlarYoz(promptQueueText(work, shablon, project, ctx.personajlar), ustiga);
      if (!written) {
        setExists(true);
        return;
      }
      setExists(false);
      const m = uiText(ustiga ? 'promptlar.almashtirildi' : 'promptlar.yozildi');
      if (project.sahnalar.length === 0) await buildScenes([m]);
      else xabar([m]);
    } catch (e) {
      xato(errorText(e));
    }
  };

  const addScenes = () => void buildScenes().catch((e: unknown) => xato(errorText(e)));

  return (
    <section className="karta ss-bolim" data-ss-promptlar="">
      <h3>{uiText('promptlar.sarlavha')}</h3>
      {count === 0 ? (
        <>
          <p className="izoh">{uiText('promptlar.sahnaKerak')}</p>
          {work.skript.trim() !== '' && <p className="izoh">{uiText('promptlar.avvalSahna')}</p>}
          {work.skript.trim() !== '' && !runner.qolda && needing > 0 && (
            <div className="usullar-qator">
              <button type="button" className="tugma" data-ss-sahnalarnibol="" disabled={band || shablon === null} onClick={allScenes}>
                {uiText('promptlar.sahnalarniBol', { son: needing })}
              </button>
            </div>
          )}
        </>
      ) : (
        <>
          <p className="izoh" data-ss-promptlar-izoh="">
            {uiText('promptlar.izoh', { son: count, video: prompts!.sahnalar.filter((r) => r.video !== undefined).length })}
          </p>
          {status.sahnasiz.length > 0 && <p className="ogoh">{uiText('promptlar.sahnasiz', { boblar: status.sahnasiz.join(', ') })}</p>}
          {status.eski.length > 0 && <p className="ogoh">{uiText('promptlar.eski', { boblar: status.eski.join(', ') })}</p>}
          {status.bosh.length > 0 && <p className="ogoh">{uiText('promptlar.bosh', { idlar: status.bosh.join(', ') })}</p>}
          {status.videoBosh.length > 0 && <p className="ogoh">{uiText('promptlar.videoBosh', { idlar: status.videoBosh.join(', ') })}</p>}
          <details>
            <summary>{uiText('promptlar.rasmPrompti')}</summary>
            <ol className="ss-promptlar">
              {prompts!.sahnalar.map((r) => (
                <li key={r.id}>
                  <strong>{r.id}</strong>
                  <pre>{r.rasm}</pre>
                  {r.video !== undefined && <pre>{r.video}</pre>}
                </li>
              ))}
            </ol>
          </details>
          <div className="usullar-qator">
            <button type="button" className="tugma asosiy-tugma" data-ss-promptlar-yoz="" disabled={band} onClick={() => void write(false)}>
              {uiText('promptlar.yoz')}
            </button>
            {project.sahnalar.length > 0 ? (
              <ConfirmButton matn={uiText('promptlar.qosh')} savol={uiText('promptlar.qoshSoroq', { son: project.sahnalar.length })} disabled={band} amal={addScenes} />
            ) : (
              <button type="button" className="tugma" data-ss-sahna-qosh="" disabled={band} onClick={addScenes}>
                {uiText('promptlar.qosh')}
              </button>
            )}
          </div>
          <p className="izoh">{uiText('promptlar.yozIzoh', { son: count + (prompts?.prevyular.length ?? 0) })}</p>
          {exists && (
            <div className="ogoh" data-ss-promptlar-bor="">
              <p>{uiText('promptlar.bor')}</p>
              <button type="button" className="tugma" onClick={() => void write(true)}>
                {uiText('promptlar.almashtir')}
              </button>
              <button type="button" className="tugma" onClick={() => setExists(false)}>
                {uiText('umumiy.bekor')}
              </button>
            </div>
          )}
        </>
      )}
      {references.length > 0 && (
        <p className="izoh" data-ss-referenslar="">
          {uiText('promptlar.referenslar', { nomlar: references.join(', ') })}
        </p>
      )}
      <div className="ss-prevyu" data-ss-prevyular="">
        <div className="ss-bolim-bosh">
          <h4>{uiText('promptlar.prevyular')}</h4>
          {tugma({ qadam: 'prevyu', bob: 0 }, uiText(work.prevyular.length > 0 ? 'promptlar.prevyuQayta' : 'promptlar.prevyuTugma'), work.skript.trim() === '')}
        </div>
        {broken}
        {work.prevyular.length > 0 && (
          <ol className="ss-royxat">
            {work.prevyular.map((t, i) => (
              <li key={i} className="ss-prevyu" data-ss-prevyu={`T${i + 1}`}>
                <div className="ss-bolim-bosh">
                  <strong>T{i + 1}</strong>
                  <label className="ss-maydon ss-prevyu-matn ss-tola">
                    <span>{uiText('promptlar.prevyuMatn')}</span>
                    <input type="text" maxLength={60} value={t.matn} disabled={band} data-ss-prevyu-matn="" onChange={(e) => setConcept(i, { matn: e.target.value })} />
                  </label>
                  <label className="ss-belgi">
                    <input type="checkbox" checked={t.main} disabled={band} onChange={(e) => setConcept(i, { main: e.target.checked })} />
                    {uiText('sahna.main')}
                  </label>
                </div>
                <SceneField label={uiText('sahna.m.scene')} value={t.scene} max={2500} band={band} set={(v) => setConcept(i, { scene: v })} />
                <SceneField label={uiText('sahna.m.framing')} value={t.framing} max={600} band={band} set={(v) => setConcept(i, { framing: v })} />
                {prompts?.prevyular[i] && <PromptText label={uiText('promptlar.rasmPrompti')} text={prompts.prevyular[i].rasm} />}
              </li>
            ))}
          </ol>
        )}
      </div>
    </section>
  );
}
