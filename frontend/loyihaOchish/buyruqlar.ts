// The real commands behind the openings, bound once for the screens.
import {
  invokeLoyihaOqi,
  invokeLoyihaYarat,
  invokePaketOqi,
  invokePapkaHolati,
  invokePromptlarYoz,
  invokeStandartJoy,
  invokeZipOch,
} from '../kopruk/buyruqlar';
import { changeRecentProjects } from '../project/songgilarYozuv';
import { changeProject } from '../project/yozuv';
import type { MediaImportBackend } from './import';
import type { ProjectsBackend } from './ochish';

export { invokeFayllarTanla, invokePapkaTanla } from '../kopruk/buyruqlar';

export function desktopProjectsBackend(): ProjectsBackend {
  return {
    loyihaOqi: invokeLoyihaOqi,
    loyihaYarat: invokeLoyihaYarat,
    papkaHolati: invokePapkaHolati,
    paketOqi: invokePaketOqi,
    promptlarYoz: invokePromptlarYoz,
    standartJoy: invokeStandartJoy,
    songgilarOzgartir: changeRecentProjects,
    now: () => new Date(),
  };
}

export function desktopMediaImport(): MediaImportBackend {
  return { zipOch: invokeZipOch, loyihaOzgartir: changeProject };
}
