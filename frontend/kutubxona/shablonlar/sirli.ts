// Mysteries and detective stories, told with tension and care.
export default {
  id: 'sirli',
  tartib: 3,
  nom: 'Sirli voqealar va detektiv',
  tavsif: "Sirli voqealar va tergovlar: plashli detektiv qahramon, tungi ko'chalar, soyalar va sovuq ko'k ranglar.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language channel about unsolved mysteries and real investigations, illustrated with bold cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds that opens on the strangest detail of the case, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter follows one step of the investigation: a clue, a witness, a theory or a dead end; lay out what was found, what it could mean, and which question stays open.',
    'Speak to the viewer as "you", as a fellow investigator weighing the evidence. The hero, a detective in a trench coat, follows the trail.',
    'Stick to documented facts and clearly label speculation; treat victims and families with respect and never mock or sensationalise a death.',
    'Every scene must show one clear moment with stick figures: a clue, a place, a reaction; no readable documents, no gore.',
  ].join('\n'),
  ohang: 'suspenseful, measured and serious; builds tension without sensationalism',
  davomiylik: 15,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 25,
  rasmPrefiks:
    'Flat 2D cartoon illustration of a mystery scene with simple stick figures. Characters have a large round white head with a clean black outline, two small black dot eyes, short line eyebrows and a simple curved mouth, a thin black line body with line arms and legs, and coats, hats and everyday clothes drawn as simple flat shapes. Backgrounds are moody but readable: rainy night streets under lamp posts, empty corridors, foggy forests, old houses, offices with pinned clues and lonely roads. Palette of deep navy, slate blue, teal and charcoal with small warm accents of amber lamplight. Lighting is low and directional, a single lamp or moonlight casting long flat shadow shapes. Clean bold outlines, strong silhouettes, one readable action per frame and plenty of dark negative space.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, readable documents, captions, watermark, logo, gore, blood, corpses, weapons pointed at the viewer, horror monsters, jump-scare faces, photorealism, 3D render, realistic faces, cluttered scenes, detailed hands, extra limbs, bright cheerful colours, heavy gradients.',
  videoSuffiks:
    'One single slow camera move, a slow creeping push-in or a careful pan, with small natural motion: rain falling, fog drifting, a lamp flickering, a figure turning its head. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no captions, no logos, no new characters, no morphing faces, no style change, no gore, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    'a cartoon stick figure with a large round white head, wearing a tan trench coat with the collar turned up and a dark brown fedora hat; exactly the same design in every scene.',
  korinish: {
    nom: 'Sirli voqealar',
    tavsif: "Sirli voqealar 3D multfilmda: plashli detektiv, yomg'irli tungi ko'chalar va chiroq yorug'idagi izlar.",
    muhit:
      'Moody mystery setting: rainy night streets under lamp posts, foggy alleys, old houses and an office wall of pinned photographs, cool blue moonlight with warm lamp accents',
    avoid: 'gore, blood, corpses, horror monsters, readable documents',
    qahramon:
      'the detective: a stylized 3D investigator with a calm face, wearing a tan trench coat with the collar turned up and a dark brown fedora hat; exactly the same design in every scene.',
    blokTavsif: "Sirli voqealar bloklardan qurilgan shaharda: detektiv, tungi kubik ko'chalar va fonarlar.",
    blokMuhit:
      'Night city built from blocks: dark stone-block streets, block lamp posts with warm light, foggy block alleys and rain of small blue cubes',
    blokQahramon:
      'the detective: a blocky voxel investigator with a square head, wearing a tan trench coat of blocks and a dark brown block fedora hat; exactly the same design in every scene.',
    stiker: {
      tavsif: "Sirli voqealar akvarel ertak kitobida: detektiv stiker bo'lib tumanli ko'chalarda izlar qidiradi.",
      muhit: 'Painted mystery backgrounds: foggy cobbled streets, lamplit doorways and moonlit gardens in soft blue and grey watercolour washes',
      qahramon:
        'the detective: a hand-drawn investigator wearing a tan trench coat with the collar turned up and a dark brown fedora hat, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Sirli voqealar kulgili zombi multfilmida: zombi detektiv tumanli ko'chalarda sirlarni ochadi.",
      muhit: 'Foggy night town with a playful spooky touch: crooked houses, friendly glowing lanterns, green mist and a big round moon',
      qahramon:
        'the detective: a goofy cartoon zombie with pale green skin and big round eyes, wearing a tan trench coat with the collar turned up and a dark brown fedora hat; exactly the same design in every scene.',
    },
  },
};
