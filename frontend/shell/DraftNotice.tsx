// The drafts a page left: the screens wait until they are written, and what could not be kept is told.
import { X } from 'lucide-react';
import { useEffect, useState, type ReactElement, type ReactNode } from 'react';
import { uiText } from '../matnlar';
import { clearNotKept, draftsWaiting, handOverDrafts, registerDraftKinds, takeDraftsOfGonePages, tellNotKept, useNotKept, type DraftOutcome } from '../ui/qoralama';
import { draftKind } from './qoralamaTurlari';

/** One line for each draft not kept whole. */
const draftLines = (natija: DraftOutcome[]): string[] =>
  natija.flatMap((n) =>
    n.tur === 'qoyilmadi' ? [uiText('qoralama.qoyilmadiNomli', { hujjat: n.nom })] : n.tur === 'qisman' ? [uiText('qoralama.qismanNomli', { hujjat: n.nom })] : [],
  );

/**
 * Hands the drafts left by pages that went over (null when none waits), then takes those of the pages
 * of the program that go while this one lives.
 */
export function handOverLeftDrafts(): Promise<void> | null {
  registerDraftKinds(draftKind, draftLines);
  const follow = () => void takeDraftsOfGonePages();
  if (!draftsWaiting()) {
    follow();
    return null;
  }
  return handOverDrafts(draftKind).then(
    (natija) => tellNotKept(draftLines(natija)),
    () => {},
  ).finally(follow);
}

/** Shows `children` once the drafts are handed over, so that the screens read the documents with them. */
export function AfterDrafts({ kutish, children }: { kutish: Promise<void> | null; children: ReactNode }): ReactNode {
  const [tayyor, setTayyor] = useState(kutish === null);
  useEffect(() => {
    let tirik = true;
    void kutish?.finally(() => tirik && setTayyor(true));
    return () => {
      tirik = false;
    };
  }, [kutish]);
  return tayyor ? children : null;
}

/** The lines of drafts that were not kept, until closed. */
export function DraftNotice(): ReactElement | null {
  const qatorlar = useNotKept();
  if (qatorlar.length === 0) return null;
  return (
    <div className="tiklandi" role="alert" data-qoralama="">
      <span>
        {qatorlar.map((q, i) => (
          <span key={i} data-qoralama-qator="">
            {q}
            {i < qatorlar.length - 1 && <br />}
          </span>
        ))}
      </span>
      <button type="button" className="ik-tugma" aria-label={uiText('tiklandi.yopish')} title={uiText('tiklandi.yopish')} onClick={clearNotKept}>
        <X />
      </button>
    </div>
  );
}
