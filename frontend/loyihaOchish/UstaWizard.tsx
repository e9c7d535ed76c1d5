// The first-project wizard: makes sure an AI key (and, optionally, a channel) exists, then asks for
// the topic, format, language, template, length, name, channel and location, and creates the
// project with its first script work document. The simple variant starts from the home page's topic.
import { useState, type ReactElement } from 'react';
import { mainCastFor, newCharacter, rememberChannel, templateCharacterKind, type ChannelProfile, type RecurringCharacter } from '../kutubxona';
import { errorText, invokeAiSozlamaOqi, invokeKalitHolati, invokePapkaTanla } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { createScriptWork } from '../ssenariy';
import { CharacterForm } from '../kutubxona-ekran/QahramonlarEkrani';
import { storeCharacter } from '../kutubxona-ekran/qahramon';
import { useRepeatGuard } from '../ssenariy/TakrorNazorati';
import { ModalDialog } from '../ui/ModalDialog';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useTirik } from '../ui/useTirik';
import type { SizeTypeId } from '../formatlar/olcham/turlar';
import type { QuizTypeId } from '../formatlar/quiz/turlar';
import { desktopProjectsBackend } from './buyruqlar';
import type { OpenedProject } from './ochish';
import { createProjectAndScript, wizardNotReady, wizardProjectName } from './usta';
import { chooseChannel, writeTopic } from './wizardAnswers';
import { deriveWizard, useAiRun, useWizardAnswers, useWizardLibrary } from './wizardHooks';
import { WizardQuestionsForm } from './WizardQuestionsForm';
import { WizardReadinessStep } from './WizardReadinessStep';

export interface UstaWizardProps {
  /** The topic and format the home page started with (the simple variant). */
  boshlang?: { mavzu: string; nisbat: '16:9' | '9:16' };
  yaratildi: (loyiha: OpenedProject) => void;
  /** Hands the topic and quiz type over to the quiz wizard; without it the quiz family is not offered. */
  quizga?: (mavzu: string, tur: QuizTypeId) => void;
  /** Hands the topic and object type over to the size-comparison wizard; without it that family is not offered. */
  olchamga?: (mavzu: string, tur: SizeTypeId) => void;
  yop: () => void;
  /** Opens another project (the repetition guard's archived one). */
  boshqaLoyihaOch?: (papka: string) => void;
}

export function UstaWizard({ boshlang, yaratildi, quizga, olchamga, yop, boshqaLoyihaOch }: UstaWizardProps): ReactElement {
  const oddiy = boshlang !== undefined;
  const tirik = useTirik();
  const guard = useRepeatGuard(boshqaLoyihaOch);
  const aiRun = useAiRun(tirik);
  const [yangiQahramon, setYangiQahramon] = useState<RecurringCharacter | null>(null);
  const { j, ozgar, boshla: kutubxonadan } = useWizardAnswers(oddiy, boshlang);
  const lib = useWizardLibrary(tirik, kutubxonadan);
  const { d, faza, setFaza, tayyorlik, xato, setXato, band, setBand } = lib;
  const v = deriveWizard(j, d, oddiy);

  useEscapeKey(() => {
    if (yangiQahramon !== null) setYangiQahramon(null);
    else if (!band) yop();
  });

  const kanalTanla = (id: string, topilgan?: ChannelProfile) => {
    const k = topilgan ?? d?.kanallar.find((c) => c.id === id) ?? null;
    ozgar((s) => chooseChannel(s, id, k, v.hamma));
  };

  const kanalYarat = async (o: Parameters<typeof lib.kanalYarat>[0]): Promise<boolean> => {
    const yangi = await lib.kanalYarat(o);
    if (yangi === null) return false;
    kanalTanla(yangi.id, yangi);
    return true;
  };

  const joyTanla = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan !== null) ozgar((s) => ({ ...s, joy: tanlangan }));
  };

  const boshla = async (forma: HTMLFormElement) => {
    // The topic as the field holds it: the answers take the last keys a moment later.
    const maydon = forma.querySelector<HTMLTextAreaElement>('[data-usta-mavzu]');
    const u = maydon === null ? j : writeTopic(j, maydon.value);
    const uv = deriveWizard(u, d, oddiy);
    if (d === null || band || u.joy === null) return;
    if (u.mavzu.trim() === '') {
      setXato(uiText('usta.mavzuKerak'));
      return;
    }
    if (tayyorlik?.ai === null) {
      setFaza('tayyorlik');
      return;
    }
    setBand(true);
    setXato(null);
    try {
      if (!(await guard.tekshir({ mavzu: u.mavzu, kanalId: uv.kanal?.id ?? null, loyiha: '' }))) {
        setBand(false);
        return;
      }
      const tanlanganQahramon =
        u.qahramon === '' || u.qahramon === uv.standartQahramon || u.shablon === null ? null : mainCastFor(u.qahramon, u.shablon, uv.qahramonlar);
      const loyiha = await createProjectAndScript(
        {
          nom: wizardProjectName(u.nom, u.mavzu),
          ota: u.joy,
          kanal: uv.kanal,
          nisbat: u.nisbat,
          shablon: uv.shablon,
          hammaShablon: uv.hamma,
          katalogMavzu: u.katalog !== null && u.katalog.sarlavha === u.mavzu.trim() ? { id: u.katalog.id, sarlavha: u.katalog.sarlavha } : null,
          mavzu: u.mavzu,
          davomiylik: uv.joriyUzunlik,
          ssenariyKerak: true,
          ozUslublar: d.uslublar,
          qahramonlar: tanlanganQahramon,
          til: uv.tilTanlov.til,
        },
        {
          loyihalar: desktopProjectsBackend(),
          sozlamalar: async () => ({ kalitlar: await invokeKalitHolati(), sozlama: await invokeAiSozlamaOqi() }),
          ishYoz: createScriptWork,
        },
      );
      rememberChannel(uv.kanal?.id ?? '');
      yaratildi(loyiha);
    } catch (x) {
      if (!tirik.current) return;
      setXato(errorText(x));
      setBand(false);
    }
  };

  /** Saves the character made from the new-character card and chooses it. */
  const qahramonSaqla = async (c: RecurringCharacter): Promise<string | null> => {
    const r = await storeCharacter(c);
    if (!r.ok) return r.xato;
    if (tirik.current) {
      ozgar((s) => ({ ...s, qahramon: r.personaj.id }));
      setYangiQahramon(null);
    }
    return null;
  };

  const orqaga = () => {
    if (faza === 'savollar' && tayyorlik !== null && wizardNotReady(tayyorlik)) setFaza('tayyorlik');
    else yop();
  };

  const xatoQatori = xato !== null && (
    <p className="xato" role="alert" data-usta-xato="">
      {xato}
    </p>
  );

  let ichi: ReactElement;
  if (faza === 'yuklanmoqda' || d === null || tayyorlik === null) {
    ichi = <p className="izoh">{uiText('usta.yuklanmoqda')}</p>;
  } else if (faza === 'tayyorlik') {
    ichi = (
      <WizardReadinessStep
        tayyorlik={tayyorlik}
        kanal={v.kanal}
        band={band}
        xatoQatori={xatoQatori}
        kalitSaqla={lib.kalitSaqla}
        kanalYarat={kanalYarat}
        davom={() => setFaza('savollar')}
      />
    );
  } else {
    ichi = (
      <WizardQuestionsForm
        j={j}
        ozgar={ozgar}
        v={v}
        xizmat={tayyorlik.ai}
        kanallar={d.kanallar}
        ozShablonlar={d.ozShablonlar}
        ozimmi={(id) => d.personajlar.some((q) => q.id === id)}
        band={band}
        xatoQatori={xatoQatori}
        aiRun={aiRun}
        kanalTanla={kanalTanla}
        joyTanla={() => void joyTanla()}
        yangiQahramonOch={() => j.shablon !== null && setYangiQahramon(newCharacter(templateCharacterKind(j.shablon)))}
        boshla={boshla}
        quizga={quizga}
        olchamga={olchamga}
      />
    );
  }

  return (
    <>
      <ModalDialog sarlavha={uiText('usta.sarlavha')} klass="usta" yop={orqaga} yopiq={band}>
        <p className="izoh">{uiText('usta.sarlavhaIzoh')}</p>
        {ichi}
      </ModalDialog>
      {yangiQahramon !== null && (
        <ModalDialog sarlavha={uiText('personaj.yangi')} klass="usta-qahramon-oyna" yop={() => setYangiQahramon(null)}>
          <CharacterForm personaj={yangiQahramon} yangi saqla={qahramonSaqla} bekor={() => setYangiQahramon(null)} />
        </ModalDialog>
      )}
      {guard.dialog}
    </>
  );
}
