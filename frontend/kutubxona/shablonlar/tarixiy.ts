// Historical stories told as a journey through the past.
export default {
  id: 'tarixiy',
  tartib: 1,
  nom: 'Tarixiy',
  tavsif: "Tarixiy voqealar hikoyasi: plashli sayyoh qahramon, iliq qog'oz ranglari va davrga mos 2D multfilm ko'rinishi.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language history channel that retells real events as vivid stories, illustrated with bright cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds that drops the viewer into one dramatic moment of the past, a one-sentence promise, 4–6 chapters in time order, a short recap and one call to action.',
    'Each chapter covers one turning point: where and when we are, who acts and why, what happens, and what it changed; end each chapter with a question that pulls into the next.',
    'Speak to the viewer as "you", as if you both stand in that place and time. The hero, a cloaked traveller, walks through the events as a witness.',
    'Use only well-documented facts; when historians disagree, say so in one sentence instead of picking a side.',
    'Every scene must show one concrete action in a period-accurate place with stick figures: no maps with writing, no text on banners or documents.',
  ].join('\n'),
  ohang: 'immersive and vivid, a little suspenseful; respectful towards the people of the past',
  davomiylik: 12,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 30,
  rasmPrefiks:
    'Flat 2D cartoon illustration of a historical scene with simple stick figures. Characters have a large round white head with a clean black outline, two small black dot eyes, short line eyebrows and a simple curved mouth, a thin black line body with line arms and legs, and period clothing drawn as simple flat shapes over the lines. Backgrounds show the period faithfully but simply: stone and mud-brick walls, wooden carts, tents, market stalls, ships, city gates and fields, built from flat shapes with light texture. Palette of warm parchment tones: sand, ochre, terracotta, olive and faded blue, with deep brown outlines. Lighting is warm late-afternoon sunlight with soft flat shadow shapes and a little golden dust in the air. Clean bold outlines, clear silhouettes, one readable action per frame and generous empty space around the main figure.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, captions, labels, watermark, logo, maps with writing, modern objects, anachronisms, photorealism, 3D render, realistic faces, faces of real historical figures, gore, blood, weapons pointed at the viewer, cluttered crowds, detailed hands, extra limbs, dark muddy colours, heavy gradients.',
  videoSuffiks:
    'One single slow camera move, a gentle push-in or a slow pan across the scene, with small natural motion: cloth and banners moving in the wind, dust drifting, figures breathing and gesturing. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no captions, no logos, no new characters, no morphing faces, no style change, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    "the hero: a cartoon stick figure with a large round white head, wearing a brown hooded traveller's cloak with a small red scarf; exactly the same design in every scene.",
  korinish: {
    nom: 'Tarixiy',
    tavsif: "Tarixiy hikoyalar 3D multfilm ko'rinishida: plashli sayyoh, quyoshli qadimiy shaharlar va davr buyumlari.",
    muhit:
      'Historical setting with period-accurate architecture, tools, carts, clothing and banners, warm sunlight and golden dust in the air',
    avoid: 'modern objects, anachronisms, faces of real historical figures, gore',
    qahramon:
      "the hero: a stylized 3D traveller with a friendly face, wearing a brown hooded traveller's cloak with a small red scarf and leather boots; exactly the same design in every scene.",
    blokTavsif: "Tarixiy hikoyalar kubik bloklardan qurilgan dunyoda: plashli sayyoh, blokli qal'alar va bozorlar.",
    blokMuhit:
      'Historical world built from blocks: stone-block city walls, timber-block houses, block carts and market stalls, banners made of coloured blocks, warm sunlight',
    blokQahramon:
      "the hero: a blocky voxel traveller with a square head, wearing a brown hooded traveller's cloak with a small red scarf made of blocks; exactly the same design in every scene.",
    stiker: {
      tavsif: "Tarixiy hikoyalar akvarel ertak kitobi uslubida: sallali sayyoh stiker bo'lib sahifalar bo'ylab yuradi.",
      muhit: 'Painted historical backgrounds: caravanserais, bazaars, desert roads and old city gates in soft watercolour washes under a warm sky',
      qahramon:
        'the hero: a hand-drawn traveller wearing a white turban, a striped green robe with a wide sash and soft leather boots, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Tarixiy hikoyalar kulgili zombi multfilmida: plashli do'stona zombi qadimiy shaharlarda sarguzasht qiladi.",
      muhit: 'Historical places with a playful spooky touch: old city streets, castles and market squares under a purple-orange dusk sky with friendly glowing lanterns',
      qahramon:
        "the hero: a goofy cartoon zombie with pale green skin and big round eyes, wearing a brown hooded traveller's cloak with a small red scarf; exactly the same design in every scene.",
    },
  },
};
