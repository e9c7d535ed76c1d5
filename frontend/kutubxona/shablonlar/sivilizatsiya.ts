// Ancient civilisations explored through their evidence.
export default {
  id: 'sivilizatsiya',
  tartib: 2,
  nom: 'Qadimiy sivilizatsiyalar',
  tavsif: "Qadimiy sivilizatsiyalar sirlari: patli toj kiygan qahramon, ulkan ibodatxonalar va oltin-zangori ranglar.",
  systemPrompt: [
    'You write long-form YouTube videos for an English-language channel about ancient civilisations, illustrated with bright cartoon scenes of simple stick-figure characters.',
    'Structure: a hook of 2–15 seconds built on one astonishing object, ruin or custom, a one-sentence promise, 4–6 chapters, a short recap and one call to action.',
    'Each chapter explores one side of the civilisation (how people lived, built, believed, traded or fell): show it in a scene from daily life, explain what the evidence tells us, and end with what it means for us today.',
    'Speak to the viewer as "you", inviting them to walk the streets of the ancient city. The hero, a figure with a feathered crown, guides them.',
    'Separate what archaeologists know from what they guess; name the kind of evidence (inscriptions, digs, tombs) rather than inventing numbers.',
    'Every scene must show one clear action in a grand ancient setting with stick figures; no readable inscriptions or text.',
  ].join('\n'),
  ohang: 'grand and awe-inspiring but grounded; a documentary narrator who loves the evidence',
  davomiylik: 12,
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 30,
  rasmPrefiks:
    'Flat 2D cartoon illustration of an ancient civilisation with simple stick figures. Characters have a large round white head with a clean black outline, two small black dot eyes, short line eyebrows and a simple curved mouth, a thin black line body with line arms and legs, and tunics, robes, jewellery and headdresses drawn as simple flat shapes. Backgrounds are grand but simple: stepped pyramids, columned temples, terraced fields, river boats, stone statues and busy plazas, seen from a low angle to feel monumental. Palette of sandstone gold, turquoise, jade green, brick red and deep lapis blue with dark outlines. Lighting is bright midday sun with crisp flat shadow shapes and a clear sky. Clean bold outlines, strong silhouettes, one readable action per frame and a sense of scale between small figures and huge buildings.',
  rasmSuffiks:
    'AVOID: text, letters, numbers, hieroglyphs, readable inscriptions, captions, watermark, logo, modern objects, tourists, photorealism, 3D render, realistic faces, gore, sacrifice scenes, cluttered crowds, detailed hands, extra limbs, dull grey colours, heavy gradients, fantasy monsters.',
  videoSuffiks:
    'One single slow camera move, a gentle rising tilt or a slow push-in that reveals the scale of the place, with small natural motion: water flowing, smoke rising, cloth and feathers moving, figures working. Characters keep exactly the same design, proportions and outfit as in the first frame, and the scene keeps the same flat 2D cartoon style, palette and lighting from start to end. Negative: no speech, no music, no text, no inscriptions, no subtitles, no logos, no new characters, no morphing faces, no style change, no camera shake, no fast cuts.',
  bobFonlari: [],
  personaj:
    'the hero: a cartoon stick figure with a large round white head, wearing a crown of tall colourful feathers and a plain cream linen tunic with a gold armband; exactly the same design in every scene.',
  korinish: {
    nom: 'Qadimiy sivilizatsiyalar',
    tavsif: "Qadimiy sivilizatsiyalar 3D multfilmda: patli toj kiygan qahramon, ulkan ibodatxonalar va gavjum maydonlar.",
    muhit:
      'Ancient civilisation with monumental stone temples, stepped pyramids, columned halls, river boats and busy plazas, bright sun and clear turquoise sky',
    avoid: 'modern objects, tourists, readable inscriptions, gore',
    qahramon:
      'the hero: a stylized 3D guide with warm brown skin, wearing a crown of tall colourful feathers and a plain cream linen tunic with a gold armband; exactly the same design in every scene.',
    blokTavsif: "Qadimiy sivilizatsiyalar bloklardan: patli qahramon, kubik piramidalar va zinapoyali ibodatxonalar.",
    blokMuhit:
      'Ancient world built from blocks: sandstone-block pyramids, stepped temples, block columns, water of blue blocks and jungle of green blocks, bright sun',
    blokQahramon:
      'the hero: a blocky voxel guide with a square head, wearing a crown of tall colourful feather blocks and a cream tunic with a gold armband; exactly the same design in every scene.',
    stiker: {
      tavsif: "Qadimiy sivilizatsiyalar akvarel ertak kitobida: patli qahramon stiker bo'lib ibodatxonalarni kezadi.",
      muhit: 'Painted ancient landscapes: temple terraces, river valleys and sunlit stone plazas in soft watercolour washes of gold and turquoise',
      qahramon:
        'the hero: a hand-drawn guide wearing a crown of tall colourful feathers and a cream linen tunic with a gold armband, drawn as a cut-out sticker; exactly the same design in every scene.',
    },
    zombi: {
      tavsif: "Qadimiy sivilizatsiyalar kulgili zombi multfilmida: patli zombi ulkan ibodatxonalar orasida sarguzasht qiladi.",
      muhit: 'Ancient temples and pyramids with a playful spooky touch: friendly torches, glowing green mist and a purple dusk sky',
      qahramon:
        'the hero: a goofy cartoon zombie with pale green skin and big round eyes, wearing a crown of tall colourful feathers and a cream linen tunic with a gold armband; exactly the same design in every scene.',
    },
  },
};
