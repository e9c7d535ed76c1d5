// How a topic card of each category looks: its colours, icon and sample picture.
import { Atom, BadgeDollarSign, Brain, Compass, Flame, HeartHandshake, HelpCircle, Landmark, Lightbulb, ScrollText, Sparkles, Tent } from 'lucide-react';
import { characterPicture, highlightedGradient, type CardLook } from '../kutubxona';
import type { TopicCategory } from './katalog';

const categoryLooks: Readonly<Record<TopicCategory, { ranglar: readonly [string, string]; ikonka: CardLook['ikonka']; personaj: string }>> = {
  psixologiya: { ranglar: ['#3a3160', '#a99ad6'], ikonka: Brain, personaj: 'xudili' },
  saboq: { ranglar: ['#3d2a0e', '#e8b04b'], ikonka: Lightbulb, personaj: 'oqituvchi' },
  motivatsiya: { ranglar: ['#3f1a0c', '#f08a4b'], ikonka: Flame, personaj: 'yigit' },
  munosabat: { ranglar: ['#3b1226', '#ec6f9e'], ikonka: HeartHandshake, personaj: 'qiz' },
  omon: { ranglar: ['#14301a', '#5fae5a'], ikonka: Tent, personaj: 'sayohatchi' },
  sirli: { ranglar: ['#071423', '#2b6c82'], ikonka: HelpCircle, personaj: 'detektiv' },
  tarix: { ranglar: ['#3b2412', '#c98b4f'], ikonka: ScrollText, personaj: 'plashli' },
  sivilizatsiya: { ranglar: ['#3a2c0c', '#d4a742'], ikonka: Landmark, personaj: 'patli' },
  ilm: { ranglar: ['#0b2a3a', '#22c3d3'], ikonka: Atom, personaj: 'olim' },
  fakt: { ranglar: ['#0c2e22', '#3ecf8e'], ikonka: Sparkles, personaj: 'kozoynakli' },
  pul: { ranglar: ['#10301f', '#4fbf73'], ikonka: BadgeDollarSign, personaj: 'biznesmen' },
  agar: { ranglar: ['#1a1f45', '#6c8cff'], ikonka: Compass, personaj: 'talaba' },
};

export function topicCategoryLook(toifa: TopicCategory): CardLook {
  const k = categoryLooks[toifa];
  return { fon: highlightedGradient(k.ranglar[0], k.ranglar[1]), ikonka: k.ikonka, rasm: characterPicture(k.personaj) };
}
