// @vitest-environment happy-dom
import { act, useEffect, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newProject } from '../../project';
import { $, click, mount, settle, unmountAll } from '../../ui/sinovYordami';
import {
  ProjectFlushContext,
  useNewProjectGuard,
  useRegisterProjectFlush,
  type NewProjectGuard,
  type OpenProject,
  type ProjectFlush,
} from './yangiLoyiha';

const busyText = 'Ochiq loyihada ish ketyapti. U tugagach yangi loyiha boshlang.';

/** Stands in for the projects view: registers its flush and counts how often it was built. */
let viewBuilds = 0;
let flush: ProjectFlush | null;

function FakeProjectView(): ReactElement {
  useEffect(() => {
    viewBuilds += 1;
  }, []);
  useRegisterProjectFlush(() => (flush ? flush() : Promise.resolve(true)));
  return <div data-soxta-korinish="" />;
}

let guard: NewProjectGuard;
const start = vi.fn();

function Harness({ korinish = true }: { korinish?: boolean }): ReactElement {
  guard = useNewProjectGuard();
  return (
    <>
      {korinish && (
        <ProjectFlushContext.Provider value={guard.registerFlush}>
          <FakeProjectView key={guard.projectsViewKey} />
        </ProjectFlushContext.Provider>
      )}
      <button type="button" data-boshla="" onClick={() => guard.guardNewProject(start)} />
      {guard.refusal !== null && <div data-band-ogoh="">{guard.refusal}</div>}
    </>
  );
}

function openProject(band: boolean): void {
  const loyiha: OpenProject = { papka: '/home/u/Loyiha', loyiha: newProject('Loyiha'), band };
  act(() => guard.ochiqOzgar(loyiha));
}

function notice(): string | null {
  return $('[data-band-ogoh]')?.textContent ?? null;
}

beforeEach(() => {
  viewBuilds = 0;
  flush = null;
  start.mockClear();
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe('starting a new project from outside the projects view', () => {
  it('starts at once when no project is open, without asking the view to save', async () => {
    flush = vi.fn(() => Promise.resolve(true));
    mount(<Harness />);
    click('[data-boshla]');
    await settle();
    expect(start).toHaveBeenCalledTimes(1);
    expect(flush).not.toHaveBeenCalled();
    expect(viewBuilds).toBe(1);
  });

  it('refuses while the open project runs a job, for 6 seconds that further refusals do not extend', () => {
    vi.useFakeTimers();
    mount(<Harness />);
    openProject(true);
    click('[data-boshla]');
    expect(notice()).toBe(busyText);
    act(() => vi.advanceTimersByTime(4000));
    click('[data-boshla]');
    act(() => vi.advanceTimersByTime(1999));
    expect(notice()).toBe(busyText);
    act(() => vi.advanceTimersByTime(1));
    expect(notice()).toBeNull();
    expect(start).not.toHaveBeenCalled();
    expect(guard.openProject?.band).toBe(true);
  });

  it('discards an idle project only after its view has saved, then starts', async () => {
    let saqla!: (ok: boolean) => void;
    flush = vi.fn(() => new Promise<boolean>((r) => (saqla = r)));
    mount(<Harness />);
    openProject(false);
    click('[data-boshla]');
    await settle();
    expect(flush).toHaveBeenCalledTimes(1);
    expect(start).not.toHaveBeenCalled();
    expect(guard.openProject).not.toBeNull();

    // A second start while the save runs is not a second start.
    click('[data-boshla]');
    await act(async () => saqla(true));
    await settle();
    expect(flush).toHaveBeenCalledTimes(1);
    expect(start).toHaveBeenCalledTimes(1);
    expect(guard.openProject).toBeNull();
    expect(viewBuilds).toBe(2);
    expect(notice()).toBeNull();
  });

  it.each<[string, () => Promise<boolean>, string]>([
    ['a save that fails with its error', () => Promise.reject("loyiha.json faylini yozib bo'lmadi: disk to'la"), "Loyiha saqlanmadi: loyiha.json faylini yozib bo'lmadi: disk to'la"],
    ['a save that reports it did not save', () => Promise.resolve(false), 'Saqlanmadi'],
    ['a save that throws an error object', () => Promise.reject(new Error('ruxsat yo\'q')), "Loyiha saqlanmadi: ruxsat yo'q"],
  ])('keeps the project open and refuses after %s', async (_nom, sabab, matn) => {
    flush = sabab;
    mount(<Harness />);
    openProject(false);
    click('[data-boshla]');
    await settle();
    expect(notice()).toBe(matn);
    expect(start).not.toHaveBeenCalled();
    expect(guard.openProject).not.toBeNull();
    expect(viewBuilds).toBe(1);
  });

  it('refuses when the project turned busy while its view was saving', async () => {
    let saqla!: (ok: boolean) => void;
    flush = () => new Promise<boolean>((r) => (saqla = r));
    mount(<Harness />);
    openProject(false);
    click('[data-boshla]');
    openProject(true);
    await act(async () => saqla(true));
    await settle();
    expect(notice()).toBe(busyText);
    expect(start).not.toHaveBeenCalled();
    expect(viewBuilds).toBe(1);
  });

  it('stops asking a view that is gone', async () => {
    flush = vi.fn(() => Promise.resolve(false));
    const root = mount(<Harness />);
    openProject(false);
    act(() => root.render(<Harness korinish={false} />));
    click('[data-boshla]');
    await settle();
    expect(flush).not.toHaveBeenCalled();
    expect(start).toHaveBeenCalledTimes(1);
  });
});
