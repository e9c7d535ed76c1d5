// Built-in size-comparison topics: each with its type, names, topic and title in four languages,
// and its objects with true sizes, and the document a project starts from.
import { newSizeDoc, setStageStyle } from './hujjat';
import { addSizeObjects, type NewSizeItem } from './tahrir';
import type { SizeDoc, SizeMeasure, SizeSource, SizeTypeId } from './turlar';

export type PresetLanguage = 'uz' | 'en' | 'ru' | 'tr';
export type Texts = Record<PresetLanguage, string>;

export interface SizePresetObject {
  nomlar: Texts;
  olcham: number;
  olchov: SizeMeasure;
  manba: SizeSource;
  rasm: string;
}

export interface SizePreset {
  id: string;
  tur: SizeTypeId;
  soya: boolean;
  nomlar: Texts;
  mavzular: Texts;
  sarlavhalar: Texts;
  obyektlar: SizePresetObject[];
}

/** uz, ru and tr as they are; any other language takes the English text. */
export function pickLanguage(map: Texts, til: string): string {
  return til === 'uz' || til === 'ru' || til === 'tr' ? map[til] : map.en;
}

const t = (en: string, uz: string, ru: string, tr: string): Texts => ({ en, uz, ru, tr });

/** [en, uz, ru, tr, metres, measure, estimate, picture] */
type Row = [string, string, string, string, number, 'L' | 'H', boolean, string];

const rows = (list: Row[]): SizePresetObject[] =>
  list.map(([en, uz, ru, tr, olcham, m, e, rasm]) => ({
    nomlar: t(en, uz, ru, tr),
    olcham,
    olchov: m === 'L' ? 'uzunlik' : 'boy',
    manba: e ? 'taxminiy' : 'aniq',
    rasm,
  }));

const dinosaurs: Row[] = [
  ['Compsognathus', 'Komsognat', 'Компсогнат', 'Compsognathus', 1, 'L', true, 'A small slender two-legged dinosaur with a long tail, green-brown skin.'],
  ['Protoceratops', 'Protoseratops', 'Протоцератопс', 'Protoceratops', 1.8, 'L', true, 'A stocky four-legged dinosaur with a parrot-like beak and a bony neck frill, sandy skin.'],
  ['Velociraptor', 'Velotsiraptor', 'Велоцираптор', 'Velociraptor', 2, 'L', true, 'A feathered two-legged raptor with a sickle claw on each foot, brown and grey feathers.'],
  ['Pachycephalosaurus', 'Paxitsefalozavr', 'Пахицефалозавр', 'Pachycephalosaurus', 4.5, 'L', true, 'A two-legged dinosaur with a thick domed skull ringed with small knobs.'],
  ['Ankylosaurus', 'Ankilozavr', 'Анкилозавр', 'Ankylosaurus', 7, 'L', true, 'A low armoured dinosaur covered in bony plates with a heavy club at the end of its tail.'],
  ['Triceratops', 'Triseratops', 'Трицератопс', 'Triceratops', 8.5, 'L', true, 'A large four-legged dinosaur with three horns and a wide bony frill.'],
  ['Stegosaurus', 'Stegozavr', 'Стегозавр', 'Stegosaurus', 9, 'L', true, 'A four-legged dinosaur with two rows of tall back plates and tail spikes.'],
  ['Parasaurolophus', 'Parazavrolof', 'Паразауролоф', 'Parasaurolophus', 9.5, 'L', true, 'A duck-billed dinosaur with a long backward-curving tube crest on its head.'],
  ['Tyrannosaurus rex', 'Tiranozavr reks', 'Тираннозавр рекс', 'Tyrannosaurus rex', 12.3, 'L', true, 'A huge two-legged predator with a massive head, big teeth and tiny arms.'],
  ['Spinosaurus', 'Spinozavr', 'Спинозавр', 'Spinosaurus', 14, 'L', true, 'A long predator with a crocodile-like snout and a tall sail on its back.'],
  ['Brachiosaurus', 'Braxiozavr', 'Брахиозавр', 'Brachiosaurus', 22, 'L', true, 'A giant long-necked sauropod with front legs longer than its back legs.'],
  ['Diplodocus', 'Diplodok', 'Диплодок', 'Diplodocus', 26, 'L', true, 'A very long sauropod with a long neck and an even longer whip-like tail.'],
  ['Argentinosaurus', 'Argentinozavr', 'Аргентинозавр', 'Argentinosaurus', 35, 'L', true, 'An enormous heavy sauropod with pillar-like legs and a long neck.'],
  ['Patagotitan', 'Patagotitan', 'Патаготитан', 'Patagotitan', 37, 'L', true, 'A colossal titanosaur with a long neck and tail and a massive body.'],
];

export const sizePresets: readonly SizePreset[] = [
  {
    id: 'dinozavrlar',
    tur: 'dinozavr',
    soya: false,
    nomlar: t('Dinosaurs', 'Dinozavrlar', 'Динозавры', 'Dinozorlar'),
    mavzular: t('Dinosaurs from smallest to largest', 'Dinozavrlar: eng kichigidan eng kattasigacha', 'Динозавры от самого маленького до самого большого', 'En küçüğünden en büyüğüne dinozorlar'),
    sarlavhalar: t('Dinosaurs: *smallest* to largest', 'Dinozavrlar: *kichigidan* kattasigacha', 'Динозавры: от *маленьких* до огромных', 'Dinozorlar: *küçükten* büyüğe'),
    obyektlar: rows(dinosaurs),
  },
  {
    id: 'dengiz',
    tur: 'dengiz',
    soya: false,
    nomlar: t('Sea creatures', 'Dengiz jonzotlari', 'Морские обитатели', 'Deniz canlıları'),
    mavzular: t('Sea creatures from krill to the blue whale', 'Dengiz jonzotlari: krildan ko\'k kitgacha', 'Морские обитатели от криля до синего кита', 'Krilden mavi balinaya deniz canlıları'),
    sarlavhalar: t('Ocean *giants*', 'Okean *gigantlari*', '*Гиганты* океана', 'Okyanusun *devleri*'),
    obyektlar: rows([
      ['Krill', 'Kril', 'Криль', 'Kril', 0.06, 'L', false, 'A tiny translucent pink shrimp-like crustacean.'],
      ['Clownfish', 'Masxaraboz baliq', 'Рыба-клоун', 'Palyaço balığı', 0.11, 'L', false, 'A small orange fish with three white stripes edged in black.'],
      ['Seahorse', 'Dengiz oti', 'Морской конёк', 'Denizatı', 0.15, 'H', false, 'A yellow seahorse standing upright with a curled tail and a long snout.'],
      ['Green sea turtle', 'Yashil dengiz toshbaqasi', 'Зелёная морская черепаха', 'Yeşil deniz kaplumbağası', 1.2, 'L', false, 'A sea turtle with a smooth olive-brown shell and flippers.'],
      ['Bottlenose dolphin', 'Afalina delfin', 'Дельфин-афалина', 'Şişe burunlu yunus', 3, 'L', false, 'A grey dolphin with a short beak and a curved dorsal fin.'],
      ['Great white shark', 'Oq akula', 'Большая белая акула', 'Büyük beyaz köpekbalığı', 6, 'L', false, 'A large shark with a grey back, white belly and rows of sharp teeth.'],
      ['Orca', 'Qotil kit', 'Косатка', 'Katil balina', 8, 'L', false, 'A black and white killer whale with a tall dorsal fin.'],
      ['Giant squid', 'Ulkan kalmar', 'Гигантский кальмар', 'Dev kalamar', 10, 'L', true, 'A reddish giant squid with two long feeding tentacles and eight arms.'],
      ['Whale shark', 'Kit akula', 'Китовая акула', 'Balina köpekbalığı', 12, 'L', false, 'A huge spotted shark with a wide flat head and white dots on a grey-blue body.'],
      ['Humpback whale', 'Bukri kit', 'Горбатый кит', 'Kambur balina', 14, 'L', false, 'A dark humpback whale with very long white pectoral fins.'],
      ['Sperm whale', 'Kashalot', 'Кашалот', 'İspermeçet balinası', 16, 'L', false, 'A dark grey whale with a huge square head and a narrow lower jaw.'],
      ['Megalodon', 'Megalodon', 'Мегалодон', 'Megalodon', 18, 'L', true, 'A prehistoric giant shark with a massive jaw and a thick grey body.'],
      ['Blue whale', "Ko'k kit", 'Синий кит', 'Mavi balina', 30, 'L', false, 'A very long blue-grey whale with a small dorsal fin near its tail.'],
      ["Lion's mane jellyfish", 'Sher yolli meduza', 'Арктическая цианея', 'Aslan yeleli denizanası', 36, 'L', true, 'A red-orange jellyfish with a wide bell and very long trailing tentacles.'],
    ]),
  },
  {
    id: 'hayvonlar',
    tur: 'hayvon',
    soya: false,
    nomlar: t('Animals', 'Hayvonlar', 'Животные', 'Hayvanlar'),
    mavzular: t('Animals from an ant to a giraffe', 'Hayvonlar: chumolidan jirafagacha', 'Животные от муравья до жирафа', 'Karıncadan zürafaya hayvanlar'),
    sarlavhalar: t('From an ant to a *giraffe*', 'Chumolidan *jirafagacha*', 'От муравья до *жирафа*', 'Karıncadan *zürafaya*'),
    obyektlar: rows([
      ['Ant', 'Chumoli', 'Муравей', 'Karınca', 0.005, 'L', false, 'A black ant with six thin legs and antennae.'],
      ['Honey bee', 'Asalari', 'Медоносная пчела', 'Bal arısı', 0.015, 'L', false, 'A honey bee with yellow and black stripes and clear wings.'],
      ['Mouse', 'Sichqon', 'Мышь', 'Fare', 0.09, 'L', false, 'A small grey mouse with round ears and a long thin tail.'],
      ['Cat', 'Mushuk', 'Кошка', 'Kedi', 0.25, 'H', false, 'A tabby cat standing on four legs with its tail up.'],
      ['Red fox', 'Qizil tulki', 'Рыжая лиса', 'Kızıl tilki', 0.4, 'H', false, 'An orange fox with a white chest and a bushy white-tipped tail.'],
      ['Wolf', "Bo'ri", 'Волк', 'Kurt', 0.8, 'H', false, 'A grey wolf standing alert with pointed ears.'],
      ['Lion', 'Sher', 'Лев', 'Aslan', 1.2, 'H', false, 'A male lion with a golden coat and a thick brown mane.'],
      ['Red kangaroo', 'Qizil kenguru', 'Рыжий кенгуру', 'Kızıl kanguru', 1.5, 'H', false, 'A red kangaroo standing upright on its strong back legs and tail.'],
      ['Horse', 'Ot', 'Лошадь', 'At', 1.7, 'H', false, 'A brown horse with a black mane standing side on.'],
      ['Camel', 'Tuya', 'Верблюд', 'Deve', 2, 'H', false, 'A sandy dromedary camel with one hump.'],
      ['Brown bear', 'Qo\'ng\'ir ayiq', 'Бурый медведь', 'Boz ayı', 2.5, 'H', false, 'A large brown bear standing on its hind legs.'],
      ['African elephant', 'Afrika fili', 'Африканский слон', 'Afrika fili', 3.3, 'H', false, 'A grey African elephant with big ears and long tusks.'],
      ['Giraffe', 'Jirafa', 'Жираф', 'Zürafa', 5.5, 'H', false, 'A tall giraffe with a long neck and brown patches on a cream coat.'],
    ]),
  },
  {
    id: 'binolar',
    tur: 'bino',
    soya: false,
    nomlar: t('Tallest buildings in the world', 'Dunyoning eng baland binolari', 'Самые высокие здания мира', 'Dünyanın en yüksek binaları'),
    mavzular: t(
      'Famous buildings and towers from a house to the Burj Khalifa',
      'Mashhur bino va minoralar: uydan Burj Xalifagacha',
      'Знаменитые здания и башни от дома до Бурдж-Халифы',
      'Bir evden Burj Halife\'ye ünlü binalar ve kuleler',
    ),
    sarlavhalar: t("The world's *tallest* buildings", 'Dunyoning eng *baland* binolari', 'Самые *высокие* здания мира', 'Dünyanın en *yüksek* binaları'),
    obyektlar: rows([
      ['Two-storey house', 'Ikki qavatli uy', 'Двухэтажный дом', 'İki katlı ev', 7, 'H', false, 'A simple two-storey family house with a pitched red roof.'],
      ['Christ the Redeemer', 'Xaloskor Masih haykali', 'Статуя Христа-Искупителя', 'Kurtarıcı İsa Heykeli', 38, 'H', false, 'A tall pale stone statue with outstretched arms on a pedestal.'],
      ['Colosseum', 'Kolizey', 'Колизей', 'Kolezyum', 48, 'H', false, 'The ancient oval Roman amphitheatre of stone arches.'],
      ['Leaning Tower of Pisa', 'Piza minorasi', 'Пизанская башня', 'Pisa Kulesi', 56, 'H', false, 'A white marble bell tower with arcades, leaning to one side.'],
      ['Statue of Liberty', 'Ozodlik haykali', 'Статуя Свободы', 'Özgürlük Heykeli', 93, 'H', false, 'The green copper statue holding a torch, on its stone pedestal.'],
      ['Great Pyramid of Giza', 'Gizadagi Buyuk piramida', 'Пирамида Хеопса', 'Büyük Giza Piramidi', 139, 'H', false, 'A huge sandstone pyramid with stepped sides.'],
      ['Eiffel Tower', 'Eyfel minorasi', 'Эйфелева башня', 'Eyfel Kulesi', 330, 'H', false, 'The brown iron lattice tower with its four arched legs.'],
      ['Tashkent TV Tower', 'Toshkent teleminorasi', 'Ташкентская телебашня', 'Taşkent TV Kulesi', 375, 'H', false, 'A slender steel TV tower with three curved legs and an observation pod.'],
      ['Empire State Building', 'Empayr-Steyt-Bilding', 'Эмпайр-стейт-билдинг', 'Empire State Binası', 443, 'H', false, 'An art deco stone skyscraper with a stepped top and a spire.'],
      ['Taipei 101', 'Taypey 101', 'Тайбэй 101', 'Taipei 101', 508, 'H', false, 'A green glass skyscraper made of stacked pagoda-like segments.'],
      ['One World Trade Center', 'Bir Jahon Savdo Markazi', 'Всемирный торговый центр 1', 'One World Trade Center', 541, 'H', false, 'A tapering glass skyscraper with a tall thin spire.'],
      ['Shanghai Tower', 'Shanxay minorasi', 'Шанхайская башня', 'Şanghay Kulesi', 632, 'H', false, 'A twisting glass skyscraper that narrows towards the top.'],
      ['Burj Khalifa', 'Burj Xalifa', 'Бурдж-Халифа', 'Burj Halife', 828, 'H', false, 'The silver stepped skyscraper with a very tall needle spire.'],
    ]),
  },
  {
    id: 'transport',
    tur: 'boshqa',
    soya: false,
    nomlar: t('Vehicles', 'Transport', 'Транспорт', 'Taşıtlar'),
    mavzular: t(
      'Vehicles from a bicycle to the largest ship ever',
      'Transport: velosipeddan eng katta kemagacha',
      'Транспорт от велосипеда до самого большого корабля',
      'Bisikletten gelmiş geçmiş en büyük gemiye taşıtlar',
    ),
    sarlavhalar: t('From a bicycle to a *giant ship*', 'Velosipeddan *ulkan kemagacha*', 'От велосипеда до *гигантского корабля*', 'Bisikletten *dev gemiye*'),
    obyektlar: rows([
      ['Bicycle', 'Velosiped', 'Велосипед', 'Bisiklet', 1.8, 'L', false, 'A red city bicycle seen from the side.'],
      ['Motorcycle', 'Mototsikl', 'Мотоцикл', 'Motosiklet', 2.1, 'L', false, 'A black sports motorcycle seen from the side.'],
      ['Car', 'Yengil avtomobil', 'Легковой автомобиль', 'Otomobil', 4.5, 'L', false, 'A blue family sedan car seen from the side.'],
      ['City bus', 'Shahar avtobusi', 'Городской автобус', 'Şehir otobüsü', 12, 'L', false, 'A yellow city bus with many windows seen from the side.'],
      ['Semi-truck', 'Fura', 'Фура', 'Tır', 16.5, 'L', false, 'A white semi-truck with a long trailer seen from the side.'],
      ['Boeing 737', 'Boeing 737', 'Боинг 737', 'Boeing 737', 39.5, 'L', false, 'A white passenger jet airliner with two engines seen from the side.'],
      ['Airbus A380', 'Airbus A380', 'Аэробус A380', 'Airbus A380', 72.7, 'L', false, 'A huge double-deck white airliner with four engines.'],
      ['Antonov An-225', 'An-225 Mriya', 'Ан-225 «Мрия»', 'Antonov An-225', 84, 'L', false, 'A giant six-engine cargo aircraft with a twin tail.'],
      ['Saturn V rocket', 'Saturn V raketasi', 'Ракета «Сатурн-5»', 'Satürn V roketi', 110.6, 'H', false, 'A tall white Moon rocket with black bands, standing upright.'],
      ['Titanic', 'Titanik', 'Титаник', 'Titanik', 269, 'L', false, 'The black and white ocean liner with four tan funnels.'],
      ['Aircraft carrier', 'Avianosets', 'Авианосец', 'Uçak gemisi', 337, 'L', false, 'A grey aircraft carrier with a flat flight deck and a control island.'],
      ['Cruise ship', 'Kruiz layneri', 'Круизный лайнер', 'Yolcu gemisi', 365, 'L', false, 'A white modern cruise ship with many decks.'],
      ['Seawise Giant', 'Seawise Giant tankeri', 'Танкер Seawise Giant', 'Seawise Giant tankeri', 458.5, 'L', false, 'A gigantic red and black oil tanker seen from the side.'],
    ]),
  },
  {
    id: 'afsonaviy-maxluqlar',
    tur: 'maxluq',
    soya: true,
    nomlar: t('Mythical creatures (Shadow)', 'Afsonaviy maxluqlar (Soya)', 'Мифические существа (Тень)', 'Efsanevi yaratıklar (Gölge)'),
    mavzular: t(
      'Mythical creatures from smallest to biggest',
      'Afsonaviy maxluqlar: eng kichigidan eng kattasigacha',
      'Мифические существа от самого маленького до самого большого',
      'En küçüğünden en büyüğüne efsanevi yaratıklar',
    ),
    sarlavhalar: t('Who is the *biggest* mythical creature?', 'Eng *katta* afsonaviy maxluq qaysi?', 'Кто самое *большое* мифическое существо?', 'En *büyük* efsanevi yaratık hangisi?'),
    obyektlar: rows([
      ['Pixie (folklore)', 'Pari (folklor)', 'Пикси (фольклор)', 'Peri (folklor)', 0.15, 'H', true, 'A tiny winged fairy creature with pointed ears.'],
      ['Leprechaun (Irish folklore)', 'Leprekon (Irlandiya folklori)', 'Лепрекон (ирландский фольклор)', 'Leprikon (İrlanda folkloru)', 0.75, 'H', true, 'A small bearded man in a green coat and a tall hat.'],
      ['Goblin (folklore)', 'Goblin (folklor)', 'Гоблин (фольклор)', 'Goblin (folklor)', 1, 'H', true, 'A small green creature with long ears and a hunched back.'],
      ['Minotaur (Greek mythology)', 'Minotavr (yunon mifologiyasi)', 'Минотавр (греческая мифология)', 'Minotor (Yunan mitolojisi)', 2.4, 'H', true, 'A muscular creature with a man\'s body and a bull\'s head with horns.'],
      ['Yeti (Himalayan folklore)', 'Yeti (Himolay folklori)', 'Йети (гималайский фольклор)', 'Yeti (Himalaya folkloru)', 2.7, 'H', true, 'A tall ape-like creature covered in shaggy white fur.'],
      ['Troll (Scandinavian folklore)', 'Troll (Skandinaviya folklori)', 'Тролль (скандинавский фольклор)', 'Trol (İskandinav folkloru)', 4, 'H', true, 'A huge clumsy troll with a big nose, long arms and a club.'],
      ['Cyclops (Greek mythology)', 'Siklop (yunon mifologiyasi)', 'Циклоп (греческая мифология)', 'Kiklop (Yunan mitolojisi)', 9, 'H', true, 'A giant with a single eye in the middle of its forehead.'],
      ['Hydra (Greek mythology)', 'Gidra (yunon mifologiyasi)', 'Гидра (греческая мифология)', 'Hidra (Yunan mitolojisi)', 12, 'L', true, 'A serpent-like monster with many long necks and snake heads.'],
      ['Roc (Persian mythology)', 'Rux qushi (fors mifologiyasi)', 'Рух (персидская мифология)', 'Zümrüdüanka (Fars mitolojisi)', 30, 'L', true, 'An enormous bird of prey with huge spread wings.'],
      ['Kraken (Norse folklore)', 'Kraken (skandinav folklori)', 'Кракен (скандинавский фольклор)', 'Kraken (İskandinav folkloru)', 60, 'L', true, 'A colossal squid-like sea monster with long tentacles.'],
      ['Leviathan (ancient myth)', 'Leviafan (qadimgi afsona)', 'Левиафан (древний миф)', 'Leviathan (antik mit)', 300, 'L', true, 'A gigantic sea serpent with a long scaly body and a dragon head.'],
    ]),
  },
  {
    id: 'dinozavrlar-soya',
    tur: 'dinozavr',
    soya: true,
    nomlar: t('Dinosaurs (Shadow)', 'Dinozavrlar (Soya)', 'Динозавры (Тень)', 'Dinozorlar (Gölge)'),
    mavzular: t('Dinosaurs from smallest to largest', 'Dinozavrlar: eng kichigidan eng kattasigacha', 'Динозавры от самого маленького до самого большого', 'En küçüğünden en büyüğüne dinozorlar'),
    sarlavhalar: t('Which dinosaur was the *biggest*?', 'Qaysi dinozavr eng *katta* bo\'lgan?', 'Какой динозавр был самым *большим*?', 'En *büyük* dinozor hangisiydi?'),
    obyektlar: rows(dinosaurs),
  },
  {
    id: 'dengiz-yirtqichlari',
    tur: 'dengiz',
    soya: true,
    nomlar: t('Ocean predators (Shadow)', 'Okean yirtqichlari (Soya)', 'Хищники океана (Тень)', 'Okyanus yırtıcıları (Gölge)'),
    mavzular: t(
      'Ocean predators from smallest to largest',
      'Okean yirtqichlari: eng kichigidan eng kattasigacha',
      'Хищники океана от самого маленького до самого большого',
      'En küçüğünden en büyüğüne okyanus yırtıcıları',
    ),
    sarlavhalar: t('The *biggest* predator of the ocean', 'Okeanning eng *katta* yirtqichi', 'Самый *большой* хищник океана', 'Okyanusun en *büyük* yırtıcısı'),
    obyektlar: rows([
      ['Piranha', 'Piranya', 'Пиранья', 'Pirana', 0.3, 'L', true, 'A piranha fish with a deep body and sharp teeth.'],
      ['Great barracuda', 'Katta barrakuda', 'Большая барракуда', 'Büyük barakuda', 1.8, 'L', true, 'A long silver barracuda with a pointed jaw full of teeth.'],
      ['Bull shark', "Buqa akula", 'Тупорылая акула', 'Boğa köpekbalığı', 3.4, 'L', true, 'A stout grey shark with a short blunt snout.'],
      ['Great white shark', 'Oq akula', 'Большая белая акула', 'Büyük beyaz köpekbalığı', 6, 'L', true, 'A large shark with a grey back, white belly and rows of sharp teeth.'],
      ['Saltwater crocodile', "Taroqli timsoh", 'Гребнистый крокодил', 'Tuzlu su timsahı', 6.2, 'L', true, 'A huge crocodile with a long armoured body and powerful jaws.'],
      ['Orca', 'Qotil kit', 'Косатка', 'Katil balina', 8, 'L', true, 'A black and white killer whale with a tall dorsal fin.'],
      ['Giant squid', 'Ulkan kalmar', 'Гигантский кальмар', 'Dev kalamar', 13, 'L', true, 'A reddish giant squid with two long feeding tentacles and eight arms.'],
      ['Sperm whale', 'Kashalot', 'Кашалот', 'İspermeçet balinası', 16, 'L', true, 'A dark grey whale with a huge square head and a narrow lower jaw.'],
      ['Mosasaurus (prehistoric)', 'Mozazavr (qadimgi)', 'Мозазавр (доисторический)', 'Mosasaurus (tarih öncesi)', 17, 'L', true, 'A huge prehistoric marine reptile with flippers and long toothy jaws.'],
      ['Megalodon (prehistoric)', 'Megalodon (qadimgi)', 'Мегалодон (доисторический)', 'Megalodon (tarih öncesi)', 18, 'L', true, 'A prehistoric giant shark with a massive jaw and a thick grey body.'],
    ]),
  },
  {
    id: 'ulkan-hayvonlar',
    tur: 'hayvon',
    soya: true,
    nomlar: t('Giant animals (Shadow)', 'Ulkan hayvonlar (Soya)', 'Гигантские животные (Тень)', 'Dev hayvanlar (Gölge)'),
    mavzular: t(
      'Giant land animals from smallest to largest',
      'Ulkan quruqlik hayvonlari: eng kichigidan eng kattasigacha',
      'Гигантские наземные животные от самого маленького до самого большого',
      'En küçüğünden en büyüğüne dev kara hayvanları',
    ),
    sarlavhalar: t('The *tallest* animals on land', 'Quruqlikdagi eng *baland* hayvonlar', 'Самые *высокие* животные на суше', 'Karadaki en *uzun* hayvanlar'),
    obyektlar: rows([
      ['Emperor penguin', 'Imperator pingvin', 'Императорский пингвин', 'İmparator penguen', 1.2, 'H', false, 'A tall black and white penguin with a yellow neck patch.'],
      ['Gorilla', 'Gorilla', 'Горилла', 'Goril', 1.8, 'H', true, 'A large black gorilla standing upright.'],
      ['Moose', 'Los', 'Лось', 'Sığın', 2.1, 'H', true, 'A tall brown moose with wide flat antlers.'],
      ['Ostrich', 'Tuyaqush', 'Страус', 'Devekuşu', 2.7, 'H', false, 'A tall ostrich with a long neck, long legs and black and white feathers.'],
      ['Kodiak bear (standing)', 'Kodiak ayig\'i (tik turgan)', 'Кадьяк (стоя)', 'Kodiak ayısı (ayakta)', 3, 'H', true, 'A huge brown bear standing on its hind legs.'],
      ['African elephant', 'Afrika fili', 'Африканский слон', 'Afrika fili', 4, 'H', false, 'A grey African elephant with big ears and long tusks.'],
      ['Paraceratherium (prehistoric)', 'Paraseraterij (qadimgi)', 'Парацератерий (доисторический)', 'Paraceratherium (tarih öncesi)', 4.8, 'H', true, 'A giant hornless prehistoric rhinoceros with a long neck.'],
      ['Giraffe', 'Jirafa', 'Жираф', 'Zürafa', 5.5, 'H', false, 'A tall giraffe with a long neck and brown patches on a cream coat.'],
    ]),
  },
];

export function findSizePreset(id: string): SizePreset | undefined {
  return sizePresets.find((p) => p.id === id);
}

/** "{first} → {last}" in the language. */
export function sizePresetRange(preset: SizePreset, til: string): string {
  const first = preset.obyektlar[0];
  const last = preset.obyektlar[preset.obyektlar.length - 1];
  return first && last ? `${pickLanguage(first.nomlar, til)} → ${pickLanguage(last.nomlar, til)}` : '';
}

/** A new document with the preset's objects (unconfirmed, without notes), its title and stage style. */
export function sizePresetWork(preset: SizePreset, o: { til: string; xizmat?: string; qidiruv?: boolean }): SizeDoc {
  let doc = newSizeDoc({ mavzu: pickLanguage(preset.mavzular, o.til), tur: preset.tur, til: o.til, soni: preset.obyektlar.length, xizmat: o.xizmat, qidiruv: o.qidiruv });
  const items: NewSizeItem[] = preset.obyektlar.map((x) => ({ nom: pickLanguage(x.nomlar, o.til), olcham: x.olcham, olchov: x.olchov, izoh: '', rasm: x.rasm, manba: x.manba }));
  doc = addSizeObjects(doc, items, true).ish;
  if (preset.soya) doc = { ...doc, sozlama: setStageStyle(doc.sozlama, 'soya') };
  return { ...doc, sarlavha: pickLanguage(preset.sarlavhalar, o.til) };
}
