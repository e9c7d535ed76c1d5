// Business and motivation through real stories.
export default {
  id: 'biznes',
  tartib: 7,
  nom: 'Biznes va motivatsiya',
  tavsif: "Biznes va motivatsiya: zangori pidjakli tadbirkor qahramon, ofis va shahar, dadil to'q sariq urg'ular.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language business and motivation channel built on real stories, illustrated with bold cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds built on one surprising win or failure, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter teaches one lesson: a real company or founder moment, the decision they faced, what happened, and one practical takeaway the viewer can use this week.',
    'Speak to the viewer as "you", like a coach who believes in them. The hero, a figure in a teal blazer, tries each lesson.',
    'Use only real, verifiable stories and numbers; never promise easy money or guaranteed results, and say when luck played a part.',
    'Every scene must show one clear action with stick figures: meetings, shops, screens without text, growth drawn as simple shapes.',
  ].join('\n'),
  ohang: 'energetic and confident but honest; motivating through real stories, not hype',
  davomiylik: 8,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 25,
  rasmPrefiks:
    'Flat 2D cartoon illustration of a business story scene with simple stick figures. Characters have a large round white head with a clean black outline, two small black dot eyes, short line eyebrows and a simple curved mouth, a thin black line body with line arms and legs, and blazers, shirts and work clothes drawn as simple flat shapes. Backgrounds are clean and modern: open offices, small shops, garages, meeting rooms, city skylines, warehouses and stages, reduced to flat shapes. Palette of deep teal, navy, white and light grey with bold orange and gold accents for success. Lighting is bright morning light with crisp flat shadow shapes and a clear sky. Clean bold outlines, confident poses, one readable action per frame, upward diagonals for growth and clear empty space around the hero.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, currency signs, charts with writing, captions, watermark, logo, real brand logos, money piles, luxury cars, photorealism, 3D render, realistic faces, detailed hands, extra limbs, cluttered offices, stock-photo poses, dull grey colours, heavy gradients.',
  videoSuffiks:
    'One single camera move, a confident push-in or a smooth rising move, with clear purposeful motion: figures walking, shaking hands, building, pointing, doors opening. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no numbers, no subtitles, no logos, no brand names, no new characters, no morphing faces, no style change, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    'the hero: a cartoon stick figure with a large round white head, wearing a teal blazer with a bright orange tie; exactly the same design in every scene.',
  korinish: {
    nom: 'Biznes va motivatsiya',
    tavsif: "Biznes va motivatsiya 3D multfilmda: pidjakli tadbirkor, zamonaviy ofislar va yuksalayotgan shahar.",
    muhit:
      'Modern business world: open offices with glass walls, small shops, a garage workshop, meeting rooms and a city skyline at sunrise, crisp bright light',
    avoid: 'real brand logos, currency signs, money piles, luxury cars',
    qahramon:
      'the hero: a stylized 3D entrepreneur with neat dark hair, wearing a teal blazer with a bright orange tie and white shirt; exactly the same design in every scene.',
    blokTavsif: "Biznes va motivatsiya bloklardan: pidjakli tadbirkor, kubik ofislar va bloklardan qurilgan shahar.",
    blokMuhit:
      'Business world built from blocks: block office towers, a block shop front, block desks and screens without writing, a block city at sunrise',
    blokQahramon:
      'the hero: a blocky voxel entrepreneur with a square head, wearing a teal block blazer with a bright orange tie; exactly the same design in every scene.',
    stiker: {
      tavsif: "Biznes va motivatsiya akvarel ertak kitobida: tadbirkor stiker bo'lib do'kon va ofislardan o'tadi.",
      muhit: 'Painted business backgrounds: a little shop street, a bright office and a city at sunrise in soft watercolour washes of teal and gold',
      qahramon:
        'the hero: a hand-drawn entrepreneur with neat dark hair, wearing a teal blazer with a bright orange tie, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Biznes va motivatsiya kulgili zombi multfilmida: zombi tadbirkor o'z biznesini quradi.",
      muhit: 'A playful spooky business town: crooked office towers, a cosy shop with glowing green signs without writing and a purple dusk sky',
      qahramon:
        'the hero: a goofy cartoon zombie businessman with pale green skin and big round eyes, wearing a teal blazer with a bright orange tie; exactly the same design in every scene.',
    },
  },
};
