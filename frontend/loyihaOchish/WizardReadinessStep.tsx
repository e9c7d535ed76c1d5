// The wizard's readiness step: an AI key (a Gemini key can be stored here), a channel (a small form
// makes one), and the narration voice; "continue" needs an AI service.
import { useState, type ReactElement, type ReactNode } from 'react';
import { narrationLanguages } from '../katalog';
import { fallbackTemplateId, templateById, type ChannelProfile } from '../kutubxona';
import { uiText } from '../matnlar';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { LimitedInput } from '../ui/LimitedText';
import { wizardVoiceSource, type WizardReadiness } from './usta';
import type { WizardFormat } from './wizardAnswers';
import { useTypingSettled } from '../ui/useTypingSettled';

export interface WizardReadinessStepProps {
  tayyorlik: WizardReadiness;
  /** The selected channel. */
  kanal: ChannelProfile | null;
  band: boolean;
  xatoQatori: ReactNode;
  kalitSaqla: (kalit: string) => Promise<boolean>;
  kanalYarat: (o: { nom: string; til: string; format: WizardFormat }) => Promise<boolean>;
  davom: () => void;
}

function ConditionHead({ tayyor, raqam, sarlavha, belgi }: { tayyor: boolean; raqam: string; sarlavha: string; belgi: ReactNode }): ReactElement {
  return (
    <div className="usta-shart-bosh">
      <span className={tayyor ? 'usta-belgi-holat tayyor' : 'usta-belgi-holat'}>{tayyor ? '✓' : raqam}</span>
      <h3>{sarlavha}</h3>
      {belgi}
    </div>
  );
}

export function WizardReadinessStep({ tayyorlik, kanal, band, xatoQatori, kalitSaqla, kanalYarat, davom }: WizardReadinessStepProps): ReactElement {
  const [kalit, setKalit] = useState('');
  const [kNom, setKNom] = useState('');
  const [kTil, setKTil] = useState('uz');
  const [kFormat, setKFormat] = useState<WizardFormat>('16:9');
  const ovozBor = tayyorlik.elevenlabs || tayyorlik.ai === 'gemini';
  // The key and the channel's name are read once their fields' last keys are in.
  const tinch = useTypingSettled();

  const saqla = tinch.harakat('kalit', () =>
    kalitSaqla(kalit).then((ok) => {
      if (ok) setKalit('');
    }),
  );
  const yarat = tinch.harakat('kanal', () =>
    kanalYarat({ nom: kNom, til: kTil, format: kFormat }).then((ok) => {
      if (ok) setKNom('');
    }),
  );

  return (
    <div className="usta-tayyorlik" data-usta-tayyorlik="" onKeyDown={tinch.onKeyDown}>
      <p className="izoh">{uiText('usta.tayyorlikIzoh')}</p>
      <section className="usta-shart" data-shart="ai">
        <ConditionHead
          tayyor={tayyorlik.ai !== null}
          raqam="1"
          sarlavha={uiText('usta.aiSarlavha')}
          belgi={tayyorlik.ai !== null && <span className="usta-belgi">{uiText('usta.aiBor', { xizmat: uiText(`kalit.${tayyorlik.ai}`) })}</span>}
        />
        {tayyorlik.ai === null && (
          <>
            <p className="usta-shart-yordam">{uiText('usta.aiIzoh')}</p>
            <div className="usta-shart-forma">
              <input type="password" autoComplete="off" placeholder={uiText('usta.aiKalit')} value={kalit} data-usta-kalit="" onChange={(e) => setKalit(e.target.value)} />
              <button type="button" className="tugma" disabled={band || kalit.trim() === ''} data-usta-kalit-saqla="" onMouseDown={tinch.onMouseDown} onClick={() => saqla()}>
                {uiText('diktor.saqlash')}
              </button>
            </div>
          </>
        )}
      </section>
      <section className="usta-shart" data-shart="kanal">
        <ConditionHead
          tayyor={tayyorlik.kanal}
          raqam="2"
          sarlavha={uiText('usta.kanalSarlavha')}
          belgi={kanal !== null && <span className="usta-belgi">{uiText('usta.kanalBor', { nom: kanal.nom })}</span>}
        />
        <p className="usta-shart-yordam">{uiText('usta.kanalIzoh')}</p>
        {!tayyorlik.kanal && (
          <>
            <div className="usta-shart-forma">
              <label className="maydon">
                <span>{uiText('usta.kanalNom')}</span>
                <LimitedInput type="text" limit={60} placeholder={uiText('usta.kanalNomJoy')} value={kNom} data-usta-kanal-nom="" onText={setKNom} />
              </label>
              <label className="maydon">
                <span>{uiText('usta.kanalTil')}</span>
                <select value={kTil} onChange={(e) => setKTil(e.target.value)}>
                  <LanguageOptions kodlar={narrationLanguages} />
                </select>
              </label>
              <div className="segment" role="radiogroup" aria-label={uiText('usta.format')}>
                {(['16:9', '9:16'] as const).map((n) => (
                  <button key={n} type="button" role="radio" aria-checked={n === kFormat} className={n === kFormat ? 'faol' : undefined} data-usta-kanal-format={n} onClick={() => setKFormat(n)}>
                    {n}
                  </button>
                ))}
              </div>
              <button type="button" className="tugma" disabled={band || kNom.trim() === ''} data-usta-kanal-yarat="" onMouseDown={tinch.onMouseDown} onClick={() => yarat()}>
                {uiText('usta.kanalYarat')}
              </button>
            </div>
            <p className="usta-shart-yordam" data-usta-kanal-standart="">
              {uiText('usta.kanalStandart', { shablon: templateById(fallbackTemplateId).nom, ovoz: uiText(`ovoz.${wizardVoiceSource(tayyorlik)}`) })}
            </p>
            <p className="usta-shart-yordam">{uiText('usta.kanalsizMumkin')}</p>
          </>
        )}
      </section>
      <section className="usta-shart" data-shart="ovoz">
        <ConditionHead tayyor={ovozBor} raqam="3" sarlavha={uiText('usta.ovozSarlavha')} belgi={null} />
        <p className="usta-shart-yordam">{uiText(tayyorlik.elevenlabs ? 'usta.ovozEleven' : 'usta.ovozGemini')}</p>
      </section>
      {xatoQatori}
      <div className="usta-pastki">
        {tayyorlik.ai === null && <p className="izoh">{uiText('usta.aiShart')}</p>}
        <button type="button" className="tugma asosiy-tugma" data-usta-davom="" disabled={tayyorlik.ai === null} onClick={davom}>
          {uiText('usta.davom')}
        </button>
      </div>
    </div>
  );
}
