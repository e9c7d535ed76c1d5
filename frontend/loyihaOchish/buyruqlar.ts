// The real commands behind the openings, bound once for the screens.
import {
  invokeLoyihaOqi,
  invokeLoyihaYarat,
  invokeMediaRuxsat,
  invokePaketOqi,
  invokePapkaHolati,
  invokePromptlarYoz,
  invokeStandartJoy,
  invokeZipOch,
} from '../kopruk/buyruqlar';
import { getMediaKind } from '../project';
import { changeRecentProjects } from '../project/songgilarYozuv';
import { changeProject } from '../project/yozuv';
import { measureMedia } from '../ui/olchash';
import type { MediaImportBackend } from './import';
import type { CardBackend } from './kartaMalumoti';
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

export function desktopCardBackend(): CardBackend {
  return {
    papkaHolati: invokePapkaHolati,
    loyihaOqi: invokeLoyihaOqi,
    // The answer lists the paths it did not grant.
    ruxsat: async (papka) => (await invokeMediaRuxsat([papka])).length === 0,
  };
}

export function desktopMediaImport(): MediaImportBackend {
  return {
    zipOch: invokeZipOch,
    // A file is served for measuring only once granted, as the editor's own button grants it.
    olch: async (yollar) => {
      if (yollar.length > 0) await invokeMediaRuxsat([...yollar]);
      return Promise.all(yollar.map((yol) => measureMedia(yol, getMediaKind(yol))));
    },
    loyihaOzgartir: changeProject,
  };
}
