// The page's start, once per window: the stored theme and the brand go in place before anything is
// drawn, then the window's root is mounted. The assistant window is told apart only by its folder.
import { StrictMode, useLayoutEffect, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { applyBrand } from './brend';
import { firstFrameRendered, holdUntilFirstFrame } from '../kopruk/birinchiKadr';
import { assistantFolderFromPage, takeAssistantFolderMark, takeRestartMark } from '../kopruk/sahifa';
import { uiText } from '../matnlar';
import { applyTheme, readTheme, showTheme } from './mavzu';
import { AppShell } from './qobiq/AppShell';
import { AfterDrafts, DraftNotice, handOverLeftDrafts } from './DraftNotice';
import { RestartNotice } from './RestartNotice';
import { loadSharedChoices } from './umumiyTanlovlar';
import { lazyScreen } from '../ui/kechikkanEkran';
import { saveOnWindowClose } from '../ui/yopilishdaSaqlash';

// The assistant window's page loads its own code; the main window's start never parses it.
const Yordamchi = lazyScreen(() => import('../rasmlar/Yordamchi').then((m) => m.Yordamchi));

/** The root component of this window: the assistant page for a window with a folder, else the main one. */
export function windowRoot(papka: string | null): ReactElement {
  return papka === null ? <AppShell /> : <Yordamchi papka={papka} />;
}

/** Reports the root's first render, after which the window's held commands go out. */
function FirstFrame({ children }: { children: ReactElement }): ReactElement {
  useLayoutEffect(firstFrameRendered, []);
  return children;
}

/** Mounts this window's root and hands it back (the page never unmounts it; tests do). */
export function startPage(): Root {
  takeAssistantFolderMark();
  const tiklandi = takeRestartMark();
  applyTheme(readTheme());
  applyBrand();
  const papka = assistantFolderFromPage();
  if (papka !== null) document.title = uiText('fy.sarlavha');
  // The theme another copy of the program stored shows once read.
  else void loadSharedChoices().then(() => showTheme(readTheme()));
  const joy = document.getElementById('root');
  if (!joy) throw new Error("Sahifada #root yo'q");
  // The first answers wait for the first frame: the frame needs none of them, and they fill in.
  holdUntilFirstFrame();
  saveOnWindowClose();
  // What earlier pages left unwritten is written before the screens read their documents.
  const qoralamalar = handOverLeftDrafts();
  const ildiz = createRoot(joy);
  ildiz.render(
    <StrictMode>
      <FirstFrame>
        <>
          <AfterDrafts kutish={qoralamalar}>{windowRoot(papka)}</AfterDrafts>
          <DraftNotice />
          {tiklandi !== null && <RestartNotice sabab={tiklandi} />}
        </>
      </FirstFrame>
    </StrictMode>,
  );
  return ildiz;
}
