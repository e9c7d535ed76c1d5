// The scene card (each spoken section's split with its rows and edits) and the prompt card (the
// scene prompts, the prompt-queue file and the project's scenes) of the script screen.
import { useState, type ReactElement, type ReactNode } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { ConfirmButton } from '../ui/TasdiqTugmasi';
import { spokenSeconds } from './bolimlar';
import { spokenOf } from './ekran';
import { cameraMoves, type CameraMove, type ScenePlan, type ScriptWork, type SectionScenes } from './ish';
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
} from './sahnaPromptlari';
import type { ScreenContext, StageRunner } from './ekranTurlari';

const mss = (seconds: number) => {
  const s = Math.round(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
};

export function ScenesCard({
  work,
  ctx,
  runner,
  edit,
  broken,
  allScenes,
  spoken,
}: {
  work: ScriptWork;
  ctx: ScreenContext;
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
  const summary = sceneSummary(rows);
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
                  <button type="button" className="tugma" data-ss-sahna-bol={s.i} disabled={runner.band || shablon === null} onClick={() => runner.stage({ qadam: 'sahna', bob: s.i })}>
                    {uiText(split ? 'sahna.qayta' : 'sahna.bol')}
                  </button>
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
  band: boolean;
  update: (fields: Partial<ScenePlan>) => void;
  split: (word: number) => void;
  merge: () => void;
}): ReactElement {
  const words = scene.matn.split(/\s+/).filter((w) => w !== '');
  const hero = scene.tur === 'hero';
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
        <label className="ss-belgi">
          <input type="checkbox" checked={scene.main} disabled={band} onChange={(e) => update({ main: e.target.checked })} />
          {uiText('sahna.main')}
        </label>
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
        {!last && (
          <button type="button" className="tugma" disabled={band} onClick={merge}>
            {uiText('sahna.qosh')}
          </button>
        )}
      </details>
    </li>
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
  papka: _papka,
  work,
  project,
  ctx,
  band,
  xabar,
  xato,
  projectChanged,
  io,
}: {
  papka: string;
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
}): ReactElement {
  const [exists, setExists] = useState(false);
  const shablon = ctx.shablon;
  const prompts = shablon ? scenePrompts(work, shablon, project.nisbat, work.sozlama.til, ctx.personajlar) : null;
  const rows = shablon ? sceneRows(spokenSplits(work), work.sozlama.til, shablon) : [];
  const status = sceneStatus(work, rows);
  const count = prompts?.sahnalar.length ?? 0;

  const buildScenes = async (base: ProjectDoc): Promise<void> => {
    if (!shablon) return;
    const built = buildProjectFromScenes(base, work, shablon, work.sozlama.til);
    await io.loyihaSaqla(built.loyiha);
    projectChanged(built.loyiha, project);
    const m = [uiText('promptlar.qoshildi', { sahna: built.sahnalar, bob: built.boblar })];
    m.push(built.kliplar > 0 ? uiText('promptlar.kliplar', { son: built.kliplar }) : uiText('promptlar.taymlaynBand'));
    if (built.captionsiz) m.push(uiText('promptlar.captionsiz'));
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
      if (project.sahnalar.length === 0) await buildScenes(project);
      else xabar([m]);
    } catch (e) {
      xato(errorText(e));
    }
  };

  const addScenes = () => void buildScenes(project).catch((e: unknown) => xato(errorText(e)));

  return (
    <section className="karta ss-bolim" data-ss-promptlar="">
      <h3>{uiText('promptlar.sarlavha')}</h3>
      {count === 0 ? (
        <>
          <p className="izoh">{uiText('promptlar.sahnaKerak')}</p>
          {work.skript.trim() !== '' && <p className="izoh">{uiText('promptlar.avvalSahna')}</p>}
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
    </section>
  );
}
