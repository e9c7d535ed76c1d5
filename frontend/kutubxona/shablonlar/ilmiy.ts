// Popular science and surprising facts, explained like a good teacher.
export default {
  id: 'ilmiy',
  tartib: 6,
  nom: 'Ilmiy-ommabop va faktlar',
  tavsif: "Ilmiy-ommabop va qiziq faktlar: oq xalatli olim qahramon, laboratoriya, kosmos va yorqin ko'k-yashil ranglar.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language popular-science channel about how the world works, illustrated with bright cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds built on one surprising question or fact, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter explains one idea: start from something the viewer can see or feel, explain the mechanism step by step with one simple comparison, and end with why it matters.',
    'Speak to the viewer as "you", curious together. The hero, a scientist in a lab coat, runs the experiments and points at the key parts.',
    'Use only established science; say clearly when something is still unknown or debated, and round numbers only when you are sure of them.',
    'Every scene must show one clear thing with stick figures: an experiment, an object up close, a simple diagram drawn as shapes; no formulas or labels.',
  ].join('\n'),
  ohang: 'curious and enthusiastic, clear like a good teacher; wonder without exaggeration',
  davomiylik: 10,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 30,
  rasmPrefiks:
    'Flat 2D cartoon illustration of a science explainer scene with simple stick figures. Characters have a large round white head with a clean black outline, two small black dot eyes, short line eyebrows and a simple curved mouth, a thin black line body with line arms and legs, and lab coats and everyday clothes drawn as simple flat shapes. Backgrounds are clean and inviting: laboratories with flasks and screens without writing, planets and stars, cells and atoms drawn as friendly shapes, nature scenes and cutaway views of machines. Palette of bright cyan, teal, leaf green, white and deep space blue with small orange accents. Lighting is clear and even with soft glow around the key object and simple flat shadow shapes. Clean bold outlines, simple shapes for complex ideas, one readable action per frame and clear empty space.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, formulas, equations, labels, captions, watermark, logo, charts with writing, photorealism, 3D render, realistic faces, detailed hands, extra limbs, cluttered laboratory, dangerous experiments, gore, blurry shapes, dull grey colours, heavy gradients.',
  videoSuffiks:
    'One single camera move, a slow push-in toward the key object or a smooth orbit, with small clear motion: bubbles rising, planets turning, particles moving, a figure pointing. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no formulas, no labels, no subtitles, no logos, no new characters, no morphing faces, no style change, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    'the hero: a cartoon stick figure with a large round white head, wearing a white lab coat with round goggles pushed up on the forehead; exactly the same design in every scene.',
  korinish: {
    nom: 'Ilmiy-ommabop',
    tavsif: "Ilmiy-ommabop 3D multfilmda: xalatli olim, yorug' laboratoriyalar, sayyoralar va jonli tajribalar.",
    muhit:
      'Bright science world: a clean laboratory with glowing flasks, a starry space view with planets, nature close-ups and cutaway machines, clear cool light with soft glow',
    avoid: 'formulas, equations, labels, dangerous experiments',
    qahramon:
      'the hero: a stylized 3D scientist with messy grey hair, wearing a white lab coat with round goggles pushed up on the forehead; exactly the same design in every scene.',
    blokTavsif: "Ilmiy-ommabop bloklardan: xalatli olim, kubik laboratoriya va blokli sayyoralar.",
    blokMuhit:
      'Science world built from blocks: a block laboratory with glowing cube flasks, block planets in a starry sky, block machines opened to show their parts',
    blokQahramon:
      'the hero: a blocky voxel scientist with a square head, wearing a white block lab coat with round goggles on the forehead; exactly the same design in every scene.',
    stiker: {
      tavsif: "Ilmiy-ommabop akvarel ertak kitobida: olim stiker bo'lib tajribalar va sayyoralar orasida yuradi.",
      muhit: 'Painted science backgrounds: a sunny workshop, a night sky of stars and planets and a meadow under a magnifying glass, in soft watercolour washes',
      qahramon:
        'the hero: a hand-drawn scientist with messy grey hair, wearing a white lab coat with round goggles pushed up on the forehead, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Ilmiy-ommabop kulgili zombi multfilmida: xalatli zombi olim g'alati tajribalar qiladi.",
      muhit: 'A playful spooky laboratory with bubbling green flasks, friendly sparks, a big window on a starry sky and glowing gadgets',
      qahramon:
        'the hero: a goofy cartoon zombie scientist with pale green skin and big round eyes, wearing a white lab coat with round goggles pushed up on the forehead; exactly the same design in every scene.',
    },
  },
};
