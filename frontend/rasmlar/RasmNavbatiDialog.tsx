// The in-app image queue dialog of the montage editor: the scenes without a picture drawn from their
// prompts two at a time, each new file put into its scene's picture clips as soon as it is saved.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeAqlliOqi, invokePapkaHolati, invokeRasmYarat } from '../kopruk/buyruqlar';
import { changeWorkText } from '../kopruk/ishHujjati';
import { uiText } from '../matnlar';
import { getBaseName, type ProjectDoc } from '../project';
import { ModalDialog } from '../ui/ModalDialog';
import { TurnButton } from '../ui/TurnButton';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useTirik } from '../ui/useTirik';
import { loadImageForAi } from './aiRasm';
import {
  applyImageChecks,
  estimateCost,
  formatUsd,
  imageAspect,
  layImageChecks,
  imageQueueRows,
  pendingImageRows,
  readImageChecks,
  runImageQueue,
  scenePromptsFromQueue,
  scenesWithPicture,
  placeSceneImage,
  type CheckNotes,
  type DrawIo,
  type QueueRow,
  type SceneImagePlacement,
} from './rasmNavbati';

export const imageChecksFile = 'rasm-tekshiruv.json';

/** The drawing routine's commands, shared with the chat panel and the automatic mode. */
export const imageDrawIo: DrawIo = { rasmYarat: invokeRasmYarat, aiYoz: invokeAiYoz, rasmYukla: loadImageForAi };

export interface RasmNavbatiDialogProps {
  papka: string;
  loyiha: ProjectDoc;
  /**
   * One edit of the project as it is when called (the function is run at once, on that project); false
   * when it was not applied (an editor that stopped holding its project).
   */
  tahrir: (f: (l: ProjectDoc) => ProjectDoc) => boolean | void;
  /** A drawn picture the edit did not lay is kept for the project's editor: the row's note that says so. */
  qoyilmadi?: (sahna: string, nom: string) => string;
  /** Re-reads the project folder's files. */
  yangila: () => void;
  yop: () => void;
  /** Told the drawing's progress (the picture being drawn of how many) while it runs, null once it ends. */
  jarayon?: (h: { n: number; jami: number } | null) => void;
}

interface Loaded {
  prompts: ReturnType<typeof scenePromptsFromQueue>;
  withPicture: Set<string>;
  checks: Record<string, string>;
  model: string;
  size: string;
}

/** A drawn row's note when its picture is saved but not shown: the scene's clip was deleted during the run, or its track is locked. */
export function placementNote(joy: SceneImagePlacement, shownAtStart: boolean): string {
  if (joy === 'qulf') return uiText('rasmNavbat.qulf');
  return joy === 'klipYoq' && shownAtStart ? uiText('rasmNavbat.ochirildi') : '';
}

function rowsFor(loyiha: ProjectDoc, d: Loaded, onlyMissing: boolean): QueueRow[] {
  return imageQueueRows(loyiha.sahnalar, d.prompts, d.withPicture, onlyMissing).map((r) =>
    r.holat === 'bor' && d.checks[r.id] ? { ...r, holat: 'tekshiring', izoh: d.checks[r.id] } : r,
  );
}

export function RasmNavbatiDialog(p: RasmNavbatiDialogProps): ReactElement {
  const tirik = useTirik();
  const [data, setData] = useState<Loaded | null>(null);
  const [rows, setRows] = useState<QueueRow[]>([]);
  const [onlyMissing, setOnlyMissing] = useState(true);
  const [check, setCheck] = useState(true);
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  /** The rows left waiting by the user's stop of the last run. */
  const [stopped, setStopped] = useState<number | null>(null);
  const [wait, setWait] = useState<string | null>(null);
  const stop = useRef(false);
  /** The user stopped this run (a stop after failures has its own message). */
  const halted = useRef(false);
  const project = useRef(p.loyiha);
  project.current = p.loyiha;
  const props = useRef(p);
  props.current = p;

  useEffect(() => {
    void (async () => {
      try {
        const [status, checksText, settings] = await Promise.all([
          invokePapkaHolati(p.papka),
          invokeAqlliOqi(p.papka, imageChecksFile).catch(() => null),
          invokeAiSozlamaOqi(),
        ]);
        const loaded: Loaded = {
          prompts: scenePromptsFromQueue(status.promptlar),
          withPicture: scenesWithPicture(status.rasm),
          checks: readImageChecks(checksText),
          model: settings.rasmModel,
          size: settings.rasmOlcham,
        };
        if (!tirik.current) return;
        setData(loaded);
        setRows(rowsFor(project.current, loaded, true));
      } catch (e) {
        if (tirik.current) setMessage(errorText(e));
      }
    })();
  }, [p.papka]);

  const changeOnlyMissing = (on: boolean) => {
    setOnlyMissing(on);
    if (data) setRows(rowsFor(project.current, data, on));
  };

  const pending = pendingImageRows(rows);
  const withoutPrompt = rows.filter((r) => r.holat === 'promptsiz').length;
  const active = rows.filter((r) => r.urinish > 0 || r.holat === 'kutmoqda' || r.holat === 'xato');
  const finished = active.filter((r) => r.urinish > 0 && (r.holat === 'tayyor' || r.holat === 'tekshiring' || r.holat === 'xato'));

  const start = async () => {
    if (!data || pending.length === 0) return;
    stop.current = false;
    halted.current = false;
    setRunning(true);
    setMessage(null);
    setStopped(null);
    const own: CheckNotes = {};
    const drawn = new Set<string>();
    // Scenes shown on the timeline when the run starts: one whose clip is gone when its picture is
    // ready was deleted meanwhile, and the row says so.
    const shown = new Set(project.current.kliplar.flatMap((k) => (k.turi === 'rasm' && k.manba?.tur === 'sahna' ? [k.manba.sahnaId.toUpperCase()] : [])));
    // Each row's last state: the rows a stop leaves waiting are counted in the stop's message.
    const states = new Map(pending.map((r) => [r.id, r.holat]));
    const error = await runImageQueue({
      vazifalar: pending,
      papka: p.papka,
      nisbat: imageAspect(project.current),
      tekshir: check,
      tekshiruvlar: own,
      ozgar: (id, qism) => {
        if (qism.holat !== undefined) states.set(id, qism.holat);
        if (tirik.current) setRows((all) => all.map((r) => (r.id === id ? { ...r, ...qism } : r)));
        if (qism.holat !== undefined) setWait(null);
      },
      tayyor: (id, yol) => {
        drawn.add(id.toUpperCase());
        props.current.yangila();
        let joy: SceneImagePlacement = 'qoyildi';
        const nom = getBaseName(yol);
        const laid = props.current.tahrir((l) => {
          const r = placeSceneImage(l, id, nom);
          joy = r.holat;
          return r.loyiha;
        });
        if (laid === false && props.current.qoyilmadi) return props.current.qoyilmadi(id, nom);
        return placementNote(joy, shown.has(id.toUpperCase()));
      },
      kutish: (id, soniya) => tirik.current && setWait(`${id}: ${uiText('rasmAi.kutish', { soniya })}`),
      toxtadimi: () => stop.current,
      toxtat: () => {
        stop.current = true;
      },
      io: imageDrawIo,
    });
    // Only the notes this run set or cleared go onto the notes as they are stored now.
    const checks = await changeWorkText(p.papka, imageChecksFile, (now) => layImageChecks(now, own)).then(readImageChecks, () => applyImageChecks(data.checks, own));
    // The pictures of this run count from now on: the only-missing list never offers them again.
    const status = await invokePapkaHolati(p.papka).catch(() => null);
    const withPicture = new Set([...(status ? scenesWithPicture(status.rasm) : data.withPicture), ...drawn]);
    if (!tirik.current) return;
    setData({ ...data, checks, withPicture });
    setRunning(false);
    setWait(null);
    if (error !== null) setMessage(uiText('rasmNavbat.koxato', { xato: error }));
    else if (halted.current) setStopped([...states.values()].filter((h) => h === 'kutmoqda').length);
  };

  const halt = () => {
    stop.current = true;
    halted.current = true;
    void invokeAiBekor().catch(() => null);
  };

  useEscapeKey(() => {
    if (!running) p.yop();
  });

  const n = Math.min(finished.length + 1, active.length);
  useEffect(() => {
    props.current.jarayon?.(running ? { n, jami: active.length } : null);
  }, [running, n, active.length]);

  const cost = data ? formatUsd(estimateCost(pending.length, data.model, data.size)) : '';

  return (
    <ModalDialog sarlavha={uiText('rasmNavbat.sarlavha')} klass="rn-oyna" yop={running ? undefined : p.yop}>
      <div className="rn" data-rasm-navbat="">
        <p className="izoh">{uiText('rasmNavbat.izoh')}</p>
        {data === null && message === null && <p className="izoh">{uiText('rasmNavbat.yuklanmoqda')}</p>}
        {data !== null && (
          <>
            <label className="rn-tanlov">
              <input type="checkbox" checked={onlyMissing} disabled={running} onChange={(e) => changeOnlyMissing(e.target.checked)} data-faqat-rasmsiz="" />
              {uiText('rasmNavbat.faqatRasmsiz')}
            </label>
            <label className="rn-tanlov">
              <input type="checkbox" checked={check} disabled={running} onChange={(e) => setCheck(e.target.checked)} data-tekshir="" />
              {uiText('rasmNavbat.tekshir')}
            </label>
            <p className="izoh" data-narx="">
              {pending.length > 0 ? (
                <>
                  {uiText('rasmNavbat.narx', { soni: pending.length, narx: cost })}
                  {check && <> {uiText('rasmNavbat.narxIzoh')}</>}
                </>
              ) : (
                uiText('rasmNavbat.hammasiBor')
              )}
            </p>
            {pending.length === 0 && !running && onlyMissing && rows.some((r) => r.holat !== 'promptsiz') && (
              <p className="izoh" data-davom-izoh="">{uiText('rasmNavbat.davomIzoh')}</p>
            )}
            {withoutPrompt > 0 && <p className="izoh">{uiText('rasmNavbat.promptsiz', { soni: withoutPrompt })}</p>}
            {(running || finished.length > 0) && <progress max={Math.max(1, active.length)} value={finished.length} data-jarayon="" />}
            <ul className="rn-royxat">
              {rows.map((r) => (
                <li key={r.id} className={`rn-${r.holat}`} data-qator={r.id} data-holat={r.holat}>
                  <span>{r.id}</span>
                  <span>{uiText(`rasmNavbat.holat.${r.holat}`)}</span>
                  <span className="izoh" title={r.izoh}>
                    {r.izoh}
                  </span>
                </li>
              ))}
            </ul>
          </>
        )}
        {wait !== null && (
          <p className="izoh" role="status">
            {wait}
          </p>
        )}
        {stopped !== null && (
          <p className="izoh" role="status" data-toxtatildi="">
            {uiText('rasmNavbat.toxtatildi', { soni: stopped })}
          </p>
        )}
        {message !== null && (
          <p className="xabar xato" role="alert" data-xabar="">
            {message}
          </p>
        )}
        <div className="ek-amallar">
          {running ? (
            <TurnButton className="tugma" onClick={halt} data-toxtat="">
              {uiText('rasmNavbat.toxtat')}
            </TurnButton>
          ) : pending.length > 0 ? (
            <TurnButton className="tugma asosiy-tugma" onClick={() => void start()} data-boshla="">
              {uiText('rasmNavbat.boshla', { soni: pending.length })}
            </TurnButton>
          ) : (
            data !== null && (
              <TurnButton className="tugma asosiy-tugma" onClick={p.yop} data-navbat-yop="">
                {uiText('montaj.yopish')}
              </TurnButton>
            )
          )}
        </div>
      </div>
    </ModalDialog>
  );
}
