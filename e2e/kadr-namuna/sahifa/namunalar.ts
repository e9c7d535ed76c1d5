// The fixture plan of the frame tests and the benchmark: three generated pictures and the frames
// drawn from them. Everything is drawn by code, so the pictures are the same on every run.
import type { RenderLayer } from '../../../frontend/render/reja/turlar';
import type { QatlamMedia } from '../../../frontend/render/yuklovchi/turlar';
import type { WatermarkSettings } from '../../../frontend/render/kompozitor/suv';
import { buildSizeScene, type SceneItem } from '../../../frontend/formatlar/olcham/sahna';
import { serializeCameraKeys, serializeSizeObjects } from '../../../frontend/render/olcham/geometriya';
import { getDescriptionAnchor, sizeCompareZoomKeyframes } from '../../../frontend/render/olcham/ramka';

export type Rasmlar = Record<'manzara' | 'portret' | 'shahar' | 'jonivor' | 'soya', QatlamMedia>;

function rasm(eni: number, boyi: number, chiz: (k: OffscreenCanvasRenderingContext2D) => void): QatlamMedia {
  const c = new OffscreenCanvas(eni, boyi);
  chiz(c.getContext('2d')!);
  return { rasm: c.transferToImageBitmap(), eni, boyi };
}

/** A 16:9 landscape (blue sky, sun, green hills), a 3:4 portrait (orange, rings) and a 4:3 town (violet, houses). */
export function makePictures(): Rasmlar {
  const manzara = rasm(1600, 900, (k) => {
    const osmon = k.createLinearGradient(0, 0, 0, 900);
    osmon.addColorStop(0, '#1b4f9c');
    osmon.addColorStop(1, '#9fd3f5');
    k.fillStyle = osmon;
    k.fillRect(0, 0, 1600, 900);
    k.fillStyle = '#ffd23f';
    k.beginPath();
    k.arc(1200, 230, 110, 0, 2 * Math.PI);
    k.fill();
    k.fillStyle = '#2e8b45';
    k.beginPath();
    k.moveTo(0, 900);
    k.bezierCurveTo(300, 480, 700, 760, 1000, 600);
    k.bezierCurveTo(1250, 470, 1450, 640, 1600, 560);
    k.lineTo(1600, 900);
    k.fill();
    k.fillStyle = '#1f6b34';
    k.fillRect(0, 800, 1600, 100);
  });
  const portret = rasm(900, 1200, (k) => {
    const fon = k.createLinearGradient(0, 0, 900, 1200);
    fon.addColorStop(0, '#ff7b29');
    fon.addColorStop(1, '#b3122e');
    k.fillStyle = fon;
    k.fillRect(0, 0, 900, 1200);
    for (let i = 6; i >= 1; i--) {
      k.fillStyle = i % 2 ? '#fff1c9' : '#ff9f43';
      k.beginPath();
      k.arc(450, 560, i * 60, 0, 2 * Math.PI);
      k.fill();
    }
  });
  const shahar = rasm(1200, 900, (k) => {
    k.fillStyle = '#3b1f6e';
    k.fillRect(0, 0, 1200, 900);
    const uylar = [[60, 380, 160, 520], [260, 220, 200, 680], [500, 420, 150, 480], [690, 160, 220, 740], [960, 330, 180, 570]];
    uylar.forEach(([x, y, w, h], i) => {
      k.fillStyle = ['#e84393', '#fd79a8', '#a29bfe', '#ff6b81', '#f8a5c2'][i];
      k.fillRect(x, y, w, h);
      k.fillStyle = '#fff7b0';
      for (let r = y + 30; r < y + h - 40; r += 70) for (let c = x + 25; c < x + w - 30; c += 55) k.fillRect(c, r, 28, 36);
    });
  });
  // A cut-out creature on transparency (3:4) and its dark silhouette with red eyes.
  const creature = (k: OffscreenCanvasRenderingContext2D, body: string, eye: string) => {
    k.fillStyle = body;
    k.beginPath();
    k.ellipse(300, 470, 170, 230, 0, 0, 2 * Math.PI);
    k.fill();
    k.beginPath();
    k.arc(300, 170, 120, 0, 2 * Math.PI);
    k.fill();
    k.fillRect(170, 620, 70, 180);
    k.fillRect(360, 620, 70, 180);
    k.fillStyle = eye;
    k.beginPath();
    k.arc(255, 150, 18, 0, 2 * Math.PI);
    k.arc(345, 150, 18, 0, 2 * Math.PI);
    k.fill();
  };
  const jonivor = rasm(600, 800, (k) => creature(k, '#c98b3a', '#1d1d1d'));
  const soya = rasm(600, 800, (k) => creature(k, '#26262a', '#ff3030'));
  return { manzara, portret, shahar, jonivor, soya };
}

const sizeItems: SceneItem[] = [
  ['Mushuk', '25 sm', 0.25],
  ['Odam', '1,8 m', 1.8],
  ['Fil', '3,3 m', 3.3],
  ['Jirafa', '5,5 m', 5.5],
  ['Dinozavr', '12 m', 12],
].map(([nom, yorliq, olcham], i) => ({ id: `O0${i + 1}`, nom: String(nom), yorliq: String(yorliq), olcham: Number(olcham), olchov: 'boy', en: 600, boy: 800 }));

/** A size-comparison stage: background, objects with their camera keyframes, labels and extras. */
function sizeStage(soya: boolean, t: number): Pick<Namuna, 'reja' | 'rasmlar'> {
  const sc = buildSizeScene(sizeItems, '16:9', 2500, soya ? 'chapga' : 'ongga');
  const dunyo = serializeSizeObjects(soya ? sc.dunyo.map((o) => ({ ...o, toifa: 'sutemizuvchi' })) : sc.dunyo);
  const kamera = serializeCameraKeys(sc.kamera);
  const L = sc.davomiylik;
  const reja: RenderLayer[] = [
    layer('fon', 'shakl', { element: 'olcham-fon', davomiylik: L, sozlama: { dunyo, kamera, olchamFon: soya ? 'bulut' : 'osmon' } }),
    layer('chizgich', 'shakl', { element: 'olcham-chizgich', davomiylik: L, sozlama: { kamera, til: 'uz' } }),
  ];
  const rasmlar: Namuna['rasmlar'] = {};
  for (const k of sc.kliplar) {
    const id = `obyekt-${k.id}`;
    reja.push(layer(id, 'rasm', { boshlanish: k.bosh, davomiylik: k.oxir - k.bosh, nuqtalar: k.nuqtalar, kadr: { ...k.nuqtalar[0]!, burilish: 0 } }));
    rasmlar[id] = soya ? 'soya' : 'jonivor';
  }
  const izoh = 'Fil quruqlikdagi eng og‘ir hayvon: bo‘yi uch metrdan oshadi.';
  const ramka = soya ? getDescriptionAnchor(1920, 1080, [...izoh].length) : null;
  reja.push(
    layer('yorliq', 'shakl', {
      element: 'olcham-yorliq', davomiylik: L,
      sozlama: { dunyo, kamera, ...(soya ? { yorliqUslub: 'soya', ramka: JSON.stringify({ chap: Number(ramka!.chap.toFixed(4)), past: Number(ramka!.past.toFixed(4)) }) } : {}) },
    }),
  );
  if (soya) {
    const bosh = t - 1000;
    reja.push(
      layer('ramka', 'shakl', { element: 'olcham-ramka', boshlanish: bosh, davomiylik: 3000, sozlama: { tavsif: izoh } }),
      layer('ramkaRasm', 'rasm', { boshlanish: bosh, davomiylik: 3000, nuqtalar: sizeCompareZoomKeyframes(3000, { en: 600, boy: 800 }, 1920, 1080).map((z) => ({ ...z, burilish: 0 })) }),
      layer('bosqich', 'shakl', { element: 'olcham-bosqich', boshlanish: t - 400, davomiylik: 2000, sozlama: { bosqich: '2 m+' } }),
    );
    rasmlar.ramkaRasm = 'jonivor';
  } else {
    reja.push(layer('sarlavha', 'shakl', { element: 'olcham-sarlavha', boshlanish: t - 800, davomiylik: 3000, sozlama: { sarlavha: 'Mushukdan *dinozavrgacha*' } }));
  }
  return { reja, rasmlar };
}

const kadr0 = { joyX: 0, joyY: 0, olcham: 1, burilish: 0 };
const kesish0 = { chap: 0, ong: 0, tepa: 0, past: 0 };

export function layer(id: string, turi: RenderLayer['turi'], q: Partial<RenderLayer> = {}): RenderLayer {
  return {
    id, turi, url: turi === 'rasm' ? `namuna://${id}` : null, matn: '', boshlanish: 0, davomiylik: 6000, kesim: 0, tezlik: 1,
    kadr: kadr0, kesish: kesish0, nuqtalar: [], harakat: null, element: null, sozlama: {}, ...q,
  };
}

export interface Namuna {
  /** The plan, bottom to top. */
  reja: RenderLayer[];
  /** Which picture each picture layer shows; a layer without one has failed to load. */
  rasmlar: Record<string, keyof Rasmlar>;
  t: number;
  belgilar: boolean;
  suv?: WatermarkSettings;
}

const otishJuft = (id: string, davomiylik: number, sozlamaB: RenderLayer['sozlama'] = {}): Pick<Namuna, 'reja' | 'rasmlar'> => {
  const link = { id, vaqt: 3000, davomiylik };
  return {
    reja: [
      layer('a', 'rasm', { davomiylik: 3000, chiqish: { ...link, qoshni: 'b' } }),
      layer('b', 'rasm', { boshlanish: 3000, davomiylik: 3000, sozlama: sozlamaB, kirish: { ...link, qoshni: 'a' } }),
    ],
    rasmlar: { a: 'manzara', b: 'shahar' },
  };
};

/** The reference frames: each name is one committed picture. */
export const namunalar: Record<string, Namuna> = {
  // A covering landscape with a slow zoom, a grey portrait inset at the left, and a contained 4:3
  // town at the right with the warm filter.
  rasmlar: {
    reja: [
      layer('fon', 'rasm', { harakat: { id: 'zoom-kirish', kuch: 0.2 } }),
      layer('chap', 'rasm', { kadr: { joyX: -0.27, joyY: 0.05, olcham: 0.42, burilish: -4 }, sozlama: { filtr: 'oqqora' } }),
      layer('ong', 'rasm', { kadr: { joyX: 0.26, joyY: -0.05, olcham: 0.4, burilish: 0 }, sozlama: { filtr: 'vinyetka' } }),
    ],
    rasmlar: { fon: 'manzara', chap: 'portret', ong: 'shahar' },
    t: 3000,
    belgilar: false,
  },
  // A portrait in a landscape frame over its own blurred, darkened copy, coming out of hiding.
  xiraFon: {
    reja: [layer('p', 'rasm', { sozlama: { xiraFon: 1, filtr: 'iliq', sir: 1000, sirDav: 800 } })],
    rasmlar: { p: 'portret' },
    t: 700,
    belgilar: false,
  },
  // A circle transition at its joint: the town shows inside a circle of half the half-diagonal.
  otish: { ...otishJuft('doira', 1000), t: 3000, belgilar: false },
  // A tile transition half-way, the incoming town with film grain.
  kafel: { ...otishJuft('kafel', 1000, { filtr: 'dona' }), t: 3000, belgilar: false },
  // Captions: a karaoke line with word times on its third word, a place plate, a text watermark.
  matn: {
    reja: [
      layer('fon', 'rasm'),
      layer('k', 'matn', { element: 'karaoke', matn: "Bugun biz tog'larga sayohat qilamiz", sozVaqt: [0, 400, 800, 1300, 1700], sozlama: { soya: 0.6 } }),
      layer('p', 'matn', { element: 'plashka', matn: 'Chimyon\nToshkent viloyati', sozlama: { plashka: 'joy', balandlik: 0.3 } }),
    ],
    rasmlar: { fon: 'manzara' },
    t: 1000,
    belgilar: true,
    suv: { tur: 'matn', matn: '@lumivar', joy: 'ong-yuqori', olcham: 12, korinish: 80 },
  },
  // Styled graphics: a news headline, a title card, a marker arrow and ring, emoji.
  uslub: {
    reja: [
      layer('fon', 'rasm'),
      layer('sarlavha', 'matn', { element: 'kartochka', matn: 'Birinchi bob: Shahar' }),
      layer('katta', 'matn', { element: 'katta', matn: 'Muhim xabar', sozlama: { uslub: 'yangiliklar', balandlik: 0.12 } }),
      layer('strelka', 'shakl', { element: 'strelka', kadr: { joyX: 0.12, joyY: 0.05, olcham: 1, burilish: 180 }, sozlama: { uslub: 'marker' } }),
      layer('doira', 'shakl', { element: 'doira', kadr: { joyX: -0.2, joyY: 0.02, olcham: 1, burilish: 0 }, sozlama: { uslub: 'marker', nisbat: 1.3 } }),
      layer('emoji', 'matn', { element: 'emoji', matn: '🌆 ✨', sozlama: { balandlik: 0.55, olcham: 0.6 } }),
    ],
    rasmlar: { fon: 'shahar' },
    t: 2000,
    belgilar: true,
  },
  // Quiz graphics while a question is read: the background pattern, the number badge, the card with
  // the second option being read, and a ring timer at 3.1 s of 5.
  quizSavol: {
    reja: [
      layer('fon', 'shakl', { element: 'quiz-fon', davomiylik: 8000, sozlama: { naqsh: 'nur' } }),
      layer('belgi', 'matn', { element: 'quiz-sarlavha', davomiylik: 8000, matn: '3/10', sozlama: { sarlavhaTuri: 'belgi' } }),
      layer('karta', 'matn', {
        element: 'quiz-savol', davomiylik: 8000,
        matn: 'Quyosh tizimidagi eng katta sayyora qaysi?\nA) Yupiter\nB) Saturn\nC) Neptun\nD) Yer',
        sozlama: { togri: 'A', ochilish: 2.5, oqish: '1000-1500,1900-2500,2600-3100,3200-3600' },
      }),
      layer('taymer', 'shakl', { element: 'quiz-taymer', boshlanish: 900, davomiylik: 5000, sozlama: { korinish: 'halqa' } }),
    ],
    rasmlar: {},
    t: 2000,
    belgilar: false,
  },
  // The answer revealed on the neon theme over a picture, an hourglass timer in its last seconds and
  // a boxed karaoke subtitle.
  quizOchilish: {
    reja: [
      layer('fon', 'rasm', { davomiylik: 8000 }),
      layer('karta', 'matn', {
        element: 'quiz-savol', davomiylik: 8000,
        matn: 'Kim yolg‘on gapiryapti?\nA) Bog‘bon\nB) Oshpaz\nC) Haydovchi\nD) Qorovul',
        sozlama: { togri: 'C', ochilish: 2.5, quizMavzu: 'neon', subtitr: 1 },
      }),
      layer('taymer', 'shakl', { element: 'quiz-taymer', boshlanish: 1000, davomiylik: 5000, sozlama: { korinish: 'qum', quizMavzu: 'neon' } }),
      layer('sub', 'matn', {
        element: 'quiz-subtitr', davomiylik: 8000, matn: 'To‘g‘ri javob: Haydovchi.',
        sozlama: { vaqtlar: '5000-7000', subtitrUslub: 'karaokeQuti', quizMavzu: 'neon' },
      }),
    ],
    rasmlar: { fon: 'shahar' },
    t: 5800,
    belgilar: false,
  },
  // The title screen with two picture cards opening, the badge and the channel name.
  quizIntro: {
    reja: [
      layer('r1', 'rasm', { davomiylik: 4000, kadr: { joyX: -0.17, joyY: 0.22, olcham: 0.33, burilish: -2.5 } }),
      layer('r2', 'rasm', { davomiylik: 4000, kadr: { joyX: 0.17, joyY: 0.22, olcham: 0.33, burilish: 2.5 } }),
      layer('intro', 'matn', {
        element: 'quiz-intro', davomiylik: 4000, matn: 'Koinot haqida *10 savol*\nHar savolga 5 soniya',
        sozlama: { palitra: 'kok', naqsh: 'nur', harakat: 'sakrash', kartalar: 2, kartaUrug: 'abc', kanal: 'Bilimdon' },
      }),
    ],
    rasmlar: { r1: 'manzara', r2: 'shahar' },
    t: 1500,
    belgilar: false,
  },
  // A size-comparison stage on the sky background while the camera travels to the elephant: the
  // ground grid and shadows, cut-out pictures, two-line labels, the height ruler and the title.
  olchamSahna: { ...sizeStage(false, 6600), t: 6600, belgilar: false },
  // The silhouette style among the clouds: serif label left of the picture frame with its note,
  // and a stage caption.
  olchamSoya: { ...sizeStage(true, 6000), t: 6000, belgilar: false },
  // A picture that failed to load over the landscape: the preview shows the panel and its label...
  yoqPrevyu: {
    reja: [layer('fon', 'rasm'), layer('yoq', 'yoq', { matn: "S004: fayl yo'q" })],
    rasmlar: { fon: 'manzara' },
    t: 1000,
    belgilar: true,
  },
  // ...the export leaves the layer below visible.
  yoqEksport: {
    reja: [layer('fon', 'rasm'), layer('yoq', 'yoq', { matn: "S004: fayl yo'q" })],
    rasmlar: { fon: 'manzara' },
    t: 1000,
    belgilar: false,
  },
};

/** The benchmark's frame: three pictures, a crossfade, two text layers, at 1920 × 1080. */
export const olchovNamuna: Namuna = {
  reja: [
    layer('a', 'rasm', { davomiylik: 4000, harakat: { id: 'pan-chap', kuch: 0.15 }, chiqish: { id: 'crossfade', qoshni: 'b', vaqt: 4000, davomiylik: 2000 } }),
    layer('b', 'rasm', { boshlanish: 4000, davomiylik: 4000, sozlama: { xiraFon: 1, filtr: 'kino' }, kirish: { id: 'crossfade', qoshni: 'a', vaqt: 4000, davomiylik: 2000 } }),
    layer('c', 'rasm', { boshlanish: 0, davomiylik: 8000, kadr: { joyX: 0.3, joyY: -0.25, olcham: 0.3, burilish: 3 } }),
    layer('k', 'matn', { element: 'karaoke', davomiylik: 8000, matn: "Bugun biz tog'larga sayohat qilamiz", sozVaqt: [0, 1500, 3000, 4500, 6000] }),
    layer('s', 'matn', { element: 'katta', davomiylik: 8000, matn: 'Muhim xabar', sozlama: { uslub: 'yangiliklar', balandlik: 0.8 } }),
  ],
  rasmlar: { a: 'manzara', b: 'portret', c: 'shahar' },
  t: 3000,
  belgilar: false,
};
