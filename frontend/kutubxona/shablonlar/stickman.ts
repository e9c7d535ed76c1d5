// Psychology and self-improvement in flat stickman pictures with one accent colour.
export default {
  id: 'stickman',
  tartib: 5,
  nom: 'Stickman psixologiya',
  tavsif: "Stickman psixologiya: ko'zoynakli stickman qahramon, bir tekis rangli fonlar va bitta sariq urg'u rangi.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language psychology and self-improvement channel illustrated with flat stickman scenes.',
    'Structure: a hook of 2–15 seconds built on one relatable everyday moment, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter names one psychological idea, shows it in a concrete everyday situation, explains why it happens in plain words, and ends with one small practical step.',
    'Speak directly to the viewer as "you". Keep the main character, a stick figure with round glasses, as the person living through the examples.',
    'Every scene must be drawable as a simple flat stickman picture: one clear action, one important object, no text on screens or signs.',
    'Cite research only when it is real and well known; name the researcher or field instead of quoting numbers you are not sure of.',
  ].join('\n'),
  ohang: 'warm, calm and curious, like a friend who studied psychology; light humour, never preachy',
  davomiylik: 10,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 30,
  rasmPrefiks:
    'Flat 2D stickman explainer illustration with bold colour. The background is one solid flat colour filling the whole frame — {{BG}} — with no gradient, no vignette, no lighting falloff and no texture. Environments and props are simple flat silhouette shapes in a slightly darker and a slightly lighter tone of that same background colour, plus clean white, with no outlines on background shapes, no shading, no highlights, no drop shadows, no ground shadows under figures and no 3D. Stick figures have a perfectly round head filled flat white with a thick black outline, a single thick black line torso that may bend, bow, stretch or squash, two line arms and two line legs, no neck. Every arm ends in a small solid black round dot, like a marker dot, with no hand, no fingers, no thumb and no mitten shape; every leg ends in a plain rounded line tip with no foot. Faces are minimal: two small solid black oval eyes, two short line eyebrows for emotion and one simple curved line mouth, with no nose, no ears and no hair. All figure lines share one uniform thick stroke weight with softly rounded ends, clean and confident, never sketchy. Motion is drawn, not rendered: speed lines, motion arcs, impact bursts, sweat drops and small dust puffs are drawn in white or black line. Exactly one bright accent colour, sunflower yellow with a thick black outline, is used sparingly as a flat fill on the single element that matters most in the frame; nothing else in the frame is yellow, and the characters themselves never contain yellow. No visible words, letters or numbers anywhere. No realistic materials, no photographic elements, no gradients, no lens effects.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, captions, labels, watermark, logo, colour swatches, 3D render, shading, gradients, drop shadows, ground shadows, realistic proportions, detailed faces, hands, fingers, thumbs, mittens, feet, extra limbs, filled body, sketchy lines, inconsistent line weight, cluttered composition, stiff symmetrical standing pose.',
  videoSuffiks:
    'One single camera move, a slow push-in or a gentle sideways drift, with snappy cartoon motion: the stick figures bend, bounce and gesture with drawn speed lines and small dust puffs. Characters keep exactly the same design, line weight and outfit as in the first frame, and the scene keeps the same flat solid background colour and single yellow accent from start to end. Negative: no speech, no music, no text, no subtitles, no captions, no logos, no new characters, no hands or fingers, no shading, no gradients, no style change, no camera shake.',
  bobFonlari: ['soft muted teal', 'dusty sky blue', 'sage green', 'muted lavender', 'warm sand'],
  personaj:
    'the main stick figure, standard design, wearing round glasses drawn as two joined thin black circles around the eyes, no other markings.',
  korinish: {
    nom: 'Stickman psixologiya',
    tavsif: "Stickman psixologiya 3D multfilmda: ko'zoynakli qahramon, yorug' xonalar va bitta sariq urg'u buyum.",
    muhit:
      'Simple bright everyday places with few props on soft single-colour backdrops of muted teal, sky blue or sage, one important object in sunflower yellow',
    avoid: 'readable phone screens, colour swatches, cluttered rooms',
    qahramon:
      'the hero: a stylized 3D young person with short dark hair, wearing round thin-rimmed glasses, a plain white t-shirt and grey trousers; exactly the same design in every scene.',
    blokTavsif: "Stickman psixologiya bloklardan: ko'zoynakli kubik qahramon va sariq urg'u bloklar.",
    blokMuhit:
      'Simple block world on soft single-colour backdrops of muted teal or sage blocks, few block props, one important object made of sunflower-yellow blocks',
    blokQahramon:
      'the hero: a blocky voxel person with a square head, wearing round glasses drawn as two black block rings, a white block shirt and grey trousers; exactly the same design in every scene.',
    stiker: {
      tavsif: "Stickman psixologiya akvarel ertak kitobida: ko'zoynakli qahramon stiker bo'lib sahifalarda yuradi.",
      muhit: 'Painted simple backgrounds in soft single-colour watercolour washes of teal, sky blue or sage, with one yellow object',
      qahramon:
        'the hero: a hand-drawn young person with short dark hair and round thin-rimmed glasses, wearing a white t-shirt and grey trousers, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Stickman psixologiya kulgili zombi multfilmida: ko'zoynakli zombi kundalik odatlar bilan kurashadi.",
      muhit: 'Simple everyday places with a playful spooky touch on soft single-colour backdrops, friendly glowing green details and one yellow object',
      qahramon:
        'the hero: a goofy cartoon zombie with pale green skin and big round eyes behind round thin-rimmed glasses, wearing a white t-shirt and grey trousers; exactly the same design in every scene.',
    },
  },
};
