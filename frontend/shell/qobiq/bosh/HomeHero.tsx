// The home hero: the big topic field with the frame format choice that starts a new video.
import { ArrowUpRight, MonitorPlay, Smartphone, Sparkles, type LucideIcon } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent, type ReactElement, type ReactNode, type RefObject } from 'react';
import { cutChars } from '../../../project/qiymat';
import { uiText } from '../../../matnlar';
import { brandMark } from '../brendBelgisi';
import { ChoiceButton } from '../TanlovTugmasi';
import { handTypingOver } from '../../../ui/typingHandover';
import { useTypingSettled, type TypingSettled } from '../../../ui/useTypingSettled';
import { HeroInput } from './HeroInput';

export type FrameRatio = '16:9' | '9:16';

interface FormatChoice {
  nisbat: FrameRatio;
  matn: string;
  izoh: string;
  ikonka: LucideIcon;
}

const formatChoices: readonly FormatChoice[] = [
  { nisbat: '16:9', matn: 'hero.long', izoh: 'hero.longIzoh', ikonka: MonitorPlay },
  { nisbat: '9:16', matn: 'hero.shorts', izoh: 'hero.shortsIzoh', ikonka: Smartphone },
];

/** A topic pushed from outside (the idea of the day); `n` makes every push distinct. */
export interface PushedTopic {
  matn: string;
  n: number;
}

export const heroTopicMaxLength = 500;

export interface HomeHeroProps {
  yopiq: boolean;
  tashqiMavzu: PushedTopic | null;
  /** Called with the trimmed topic (possibly empty) and the chosen frame ratio. */
  boshla: (mavzu: string, nisbat: FrameRatio) => void;
  /** The card column beside the form. */
  yonida?: ReactNode;
}

/** The topic field with its own text: a keystroke renders the field alone. */
function HeroTopic({ yopiq, tashqiMavzu, kirish, tinch }: { yopiq: boolean; tashqiMavzu: PushedTopic | null; kirish: RefObject<HTMLInputElement | null>; tinch: TypingSettled }): ReactElement {
  const [mavzu, setMavzu] = useState('');

  useEffect(() => {
    if (tashqiMavzu === null) return;
    setMavzu(tashqiMavzu.matn);
    const el = kirish.current;
    if (!el) return;
    el.focus();
    el.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
  }, [tashqiMavzu, kirish]);

  return (
    <HeroInput
      kirish={kirish}
      value={mavzu}
      disabled={yopiq}
      placeholder={uiText('hero.maydon')}
      limit={heroTopicMaxLength}
      onChange={setMavzu}
      onKeyDown={tinch.onKeyDown}
    />
  );
}

export function HomeHero({ yopiq, tashqiMavzu, boshla, yonida }: HomeHeroProps): ReactElement {
  const [nisbat, setNisbat] = useState<FrameRatio>('16:9');
  const kirish = useRef<HTMLInputElement | null>(null);

  const tinch = useTypingSettled();

  // The field's text once its keys are in, read from the field: its state may lag behind it. Keys
  // still on their way land in the field, which keeps the focus, and go on with the topic.
  const yubor = (hodisa: FormEvent) => {
    hodisa.preventDefault();
    if (yopiq) return;
    tinch.keyin(() => {
      const maydon = kirish.current;
      const mavzu = cutChars(maydon?.value ?? '', heroTopicMaxLength).trim();
      if (maydon) handTypingOver(maydon, mavzu);
      boshla(mavzu, nisbat);
    });
  };

  return (
    <section className="hero">
      <div className="hero-chap">
        {brandMark?.tur === 'logo' && (
          <div className="hero-bezak" aria-hidden="true">
            <img src={brandMark.url} alt="" />
          </div>
        )}
        <div className="hero-belgi">
          <span className="hero-nuqta" aria-hidden="true" />
          {uiText('hero.belgi')}
        </div>
        <h1 className="hero-sarlavha">
          {uiText('hero.sarlavha1')} <span className="hero-urgu">{uiText('hero.sarlavha2')}</span>
        </h1>
        <p className="hero-izoh">{uiText('hero.izoh')}</p>
        <form className="hero-forma" data-usta-och="" onSubmit={yubor}>
          <label className="hero-maydon">
            <Sparkles aria-hidden="true" />
            <span className="hero-matnlar">
              <HeroTopic yopiq={yopiq} tashqiMavzu={tashqiMavzu} kirish={kirish} tinch={tinch} />
              <small>{uiText('hero.namuna')}</small>
            </span>
          </label>
          <div className="hero-pastki">
            <div className="format-tanlov" role="radiogroup" aria-label={uiText('hero.format')}>
              {formatChoices.map(({ nisbat: n, matn, izoh, ikonka: Ikonka }) => (
                <ChoiceButton
                  key={n}
                  tanlangan={n === nisbat}
                  title={uiText(izoh)}
                  data-format={n}
                  disabled={yopiq}
                  onClick={() => setNisbat(n)}
                >
                  <Ikonka aria-hidden="true" />
                  {uiText(matn)}
                </ChoiceButton>
              ))}
            </div>
            <button type="submit" className="tugma asosiy-tugma hero-tugma" disabled={yopiq} onMouseDown={tinch.onMouseDown}>
              <ArrowUpRight aria-hidden="true" />
              {uiText('hero.yaratish')}
            </button>
          </div>
        </form>
      </div>
      {yonida}
    </section>
  );
}
