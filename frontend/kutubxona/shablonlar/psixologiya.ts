// Everyday psychology explained calmly through one hero's life.
export default {
  id: 'psixologiya',
  tartib: 4,
  nom: 'Psixologiya',
  tavsif: "Kundalik psixologiya: marjon rang xudili qahramon, sokin pastel xonalar va tushunarli 2D multfilm sahnalar.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language psychology channel, illustrated with bright cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds built on one relatable feeling or habit, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter names one psychological idea, shows it in a concrete everyday situation, explains why the mind works this way in plain words, and ends with one small step the viewer can try.',
    'Speak directly to the viewer as "you", warmly and without judgement. The hero, a figure in a coral hoodie, lives through the examples.',
    'Cite research only when it is real and well known; name the field or the researcher instead of quoting numbers you are not sure of, and never diagnose the viewer.',
    'Every scene must show one clear everyday action with stick figures: home, work, street or phone; no text on screens or signs.',
  ].join('\n'),
  ohang: 'calm, empathetic and clear; reassuring without being sentimental',
  davomiylik: 10,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 20,
  rasmPrefiks:
    'Flat 2D cartoon illustration of an everyday scene with simple stick figures. Characters have a large round white head with a clean black outline, two small black oval eyes, expressive line eyebrows and a simple curved mouth that show the emotion clearly, a thin black line body with line arms and legs, and everyday clothes drawn as simple flat shapes. Backgrounds are calm modern interiors and streets: bedrooms, kitchens, offices, buses, parks and cafes, reduced to a few flat shapes with little detail. Palette of soft pastels: dusty pink, sage, pale teal, cream and warm grey, with one soft coral accent. Lighting is soft and even, like a bright overcast day, with gentle flat shadow shapes. Clean bold outlines, clear body language, one readable emotion and action per frame and calm empty space around the hero.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, captions, labels, watermark, logo, readable phone screens, photorealism, 3D render, realistic faces, detailed hands, extra limbs, pills, medical scenes, self-harm, dark horror mood, cluttered rooms, harsh neon colours, heavy gradients, drop shadows.',
  videoSuffiks:
    'One single slow camera move, a gentle push-in or a slow sideways drift, with small natural motion: breathing, a blink, a slow gesture, steam from a cup, leaves moving outside a window. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no captions, no logos, no new characters, no morphing faces, no style change, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    'the hero: a cartoon stick figure with a large round white head, wearing a soft coral hoodie; exactly the same design in every scene.',
  korinish: {
    nom: 'Psixologiya',
    tavsif: "Psixologiya 3D multfilmda: marjon xudili qahramon, yorug' uylar va kundalik hayot sahnalari.",
    muhit:
      'Cosy modern everyday places: a bright apartment, a kitchen, an office, a bus and a park, soft daylight through windows and warm pastel colours',
    avoid: 'medical scenes, pills, self-harm, readable phone screens',
    qahramon:
      'the hero: a stylized 3D young person with short dark hair, wearing a soft coral hoodie and blue jeans; exactly the same design in every scene.',
    blokTavsif: "Psixologiya bloklardan qurilgan dunyoda: xudili qahramon, kubik uylar va ko'chalar.",
    blokMuhit:
      'Everyday world built from blocks: a cosy block apartment, block furniture, a block park with square trees and a small block city street, soft daylight',
    blokQahramon:
      'the hero: a blocky voxel young person with a square head and short dark hair, wearing a soft coral hoodie; exactly the same design in every scene.',
    stiker: {
      tavsif: "Psixologiya akvarel ertak kitobida: xudili qahramon stiker bo'lib kundalik sahnalardan o'tadi.",
      muhit: 'Painted everyday places: a sunny room, a quiet street and a park bench in soft pastel watercolour washes',
      qahramon:
        'the hero: a hand-drawn young person with short dark hair, wearing a soft coral hoodie and blue jeans, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Psixologiya kulgili zombi multfilmida: xudili do'stona zombi kundalik tuyg'ular bilan kurashadi.",
      muhit: 'Everyday places with a playful spooky touch: a cosy apartment with jack-o-lantern lamps, a quiet street at dusk and a park with twisty trees',
      qahramon:
        'the hero: a goofy cartoon zombie with pale green skin and big round eyes, wearing a soft coral hoodie; exactly the same design in every scene.',
    },
  },
};
