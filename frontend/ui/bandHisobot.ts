import { createContext, useContext, useEffect } from 'react';

/**
 * Where a project screen reports that it runs a job (the shell refuses to start a new project over
 * it). Outside the projects view nobody listens.
 */
export const BusyReportContext = createContext<(band: boolean) => void>(() => {});

/** Reports the screen's busy flag while it changes, and idle once the screen has gone. */
export function useReportBusy(band: boolean): void {
  const report = useContext(BusyReportContext);
  useEffect(() => report(band), [report, band]);
  useEffect(() => () => report(false), [report]);
}
