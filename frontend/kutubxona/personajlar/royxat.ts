// The 57 built-in characters: id, kind, Uzbek name and role, and the English locked look
// (each look ends with the same consistency sentence, added by the catalogue).
import type { CharacterKind } from '../personaj';

export type CharacterRow = readonly [id: string, tur: CharacterKind, nom: string, rol: string, qulf: string];

const stk = 'a stick figure with a perfectly round white head with a thick black outline, a single thick black line body, line arms and legs';
const kb = 'a cartoon stick figure with a large round white head';
const d3 = 'a stylized 3D animated';
const vx = 'a blocky voxel';
const st = 'a hand-drawn watercolour';
const sticker = 'drawn as a cut-out sticker with a thick white border';
const zb = 'a goofy cartoon zombie with pale green skin and big round bulging eyes';

export const characterRows: readonly CharacterRow[] = [
  ['kozoynakli', 'stickman', "Ko'zoynakli", "Stickman kanalining asosiy qahramoni: kundalik vaziyatlarni boshdan kechiradi", `the main stick figure, standard design: ${stk}, wearing round glasses drawn as two joined thin black circles around the eyes, no other markings`],
  ['stk-qiz', 'stickman', 'Stickman qiz', "Stickman hikoyalaridagi do'st, hamkasb yoki opa-singil", `${stk}, a woman with a short black ponytail drawn as one curved line and a tiny bow`],
  ['stk-bola', 'stickman', 'Stickman bola', "Bolalik xotiralari va oila sahnalaridagi kichik qahramon", `a smaller stick figure child at two thirds of the adult height, ${stk}, with one small spiky tuft of hair`],
  ['stk-bobo', 'stickman', 'Stickman bobo', "Hayot tajribasini aytib beradigan keksa maslahatchi", `an elderly stick figure grandfather, ${stk}, with a slightly hunched torso, a short white beard with a black outline and a thin walking cane`],

  ['plashli', 'kattaBosh', 'Plashli sayyoh', "Tarixiy kanalning qahramoni: o'tmish voqealariga guvoh bo'ladi", `${kb}, wearing a brown hooded traveller's cloak with a small red scarf`],
  ['olim', 'kattaBosh', 'Xalatli olim', "Ilmiy-ommabop kanalning qahramoni: tajribalar o'tkazadi va tushuntiradi", `${kb}, wearing a white lab coat with round goggles pushed up on the forehead`],
  ['biznesmen', 'kattaBosh', 'Tadbirkor', "Biznes kanalining qahramoni: har bir saboqni o'zida sinaydi", `${kb}, wearing a teal blazer with a bright orange tie`],
  ['patli', 'kattaBosh', 'Patli tojdor', "Qadimiy sivilizatsiyalar kanalining qahramoni: tomoshabinni qadimiy shaharlarda kezdiradi", `${kb}, wearing a crown of tall colourful feathers and a plain cream linen tunic with a gold armband`],
  ['xudili', 'kattaBosh', 'Xudili qahramon', "Psixologiya kanalining qahramoni: kundalik tuyg'ularni boshdan kechiradi", `${kb}, wearing a soft coral hoodie`],
  ['detektiv', 'kattaBosh', 'Detektiv', "Sirli voqealar kanalining qahramoni: izlar va dalillarni kuzatadi", `${kb}, wearing a tan trench coat with the collar turned up and a dark brown fedora hat`],
  ['sayohatchi', 'kattaBosh', 'Sayohatchi', "Uzoq joylarni kezadigan yigit: sayohat va kashfiyot sahnalari uchun", `${kb}, a man with short brown stubble, wearing a wide-brimmed khaki explorer hat, a khaki shirt and a green backpack`],
  ['kb-qiz', 'kattaBosh', 'Katta boshli qiz', "Hikoyalardagi ayol qahramon: hamkasb, do'st yoki guvoh", `${kb}, a woman with long black hair in a ponytail, wearing a mustard yellow dress with a thin brown belt`],

  ['yigit', 'cartoon', 'Yigit', "Kundalik hikoyalardagi yosh erkak: ishchi, do'st yoki qo'shni", 'a friendly cartoon young man with short black hair and light stubble, wearing a blue denim jacket over a white t-shirt and dark jeans'],
  ['qiz', 'cartoon', 'Qiz', "Kundalik hikoyalardagi yosh ayol: talaba, hamkasb yoki opa", 'a friendly cartoon young woman with long dark hair in a single braid, wearing a red dress with small white dots and white sneakers'],
  ['bobo', 'cartoon', 'Bobo', "Oilaviy hikoyalardagi dono bobo", 'a kind cartoon grandfather with a white beard, a dark blue skullcap and a long striped robe, leaning on a wooden cane'],
  ['buvi', 'cartoon', 'Buvi', "Oilaviy hikoyalardagi mehribon buvi", 'a warm cartoon grandmother with grey hair under a flowered headscarf, wearing a long green dress and a knitted cream cardigan'],
  ['talaba', 'cartoon', 'Talaba', "Maktab va o'qish haqidagi hikoyalardagi o'quvchi", 'a cheerful cartoon teenage boy student with messy brown hair, wearing a yellow sweater, blue jeans and a red school backpack'],
  ['shifokor', 'cartoon', 'Shifokor', "Salomatlik mavzusidagi hikoyalardagi shifokor", 'a calm cartoon doctor, a woman with black hair tied in a bun, wearing a white coat with a stethoscope around the neck over light blue scrubs'],
  ['oqituvchi', 'cartoon', "O'qituvchi", "Dars va tushuntirish sahnalaridagi ustoz", 'a friendly cartoon teacher, a man with short grey-streaked hair and a neat beard, wearing round glasses, a brown cardigan over a checked shirt and holding a book'],

  ['uch-kozoynakli', 'uch3d', "3D ko'zoynakli", "Stickman psixologiya 3D ko'rinishining asosiy qahramoni", `${d3} young man with short dark hair and round thin-rimmed glasses, wearing a plain white t-shirt and grey trousers`],
  ['uch-plashli', 'uch3d', '3D plashli sayyoh', "Tarixiy 3D ko'rinishning qahramoni", `${d3} traveller, a man with a friendly face, wearing a brown hooded traveller's cloak with a small red scarf and leather boots`],
  ['uch-olim', 'uch3d', '3D olim', "Ilmiy-ommabop 3D ko'rinishning qahramoni", `${d3} scientist, a man with messy grey hair, wearing a white lab coat with round goggles pushed up on the forehead`],
  ['uch-biznesmen', 'uch3d', '3D tadbirkor', "Biznes 3D ko'rinishining qahramoni", `${d3} entrepreneur, a man with neat dark hair, wearing a teal blazer with a bright orange tie and a white shirt`],
  ['uch-yigit', 'uch3d', '3D yigit', "3D hikoyalardagi yosh erkak", `${d3} young man with wavy brown hair and light stubble, wearing an olive bomber jacket, a white t-shirt and dark jeans`],
  ['uch-qiz', 'uch3d', '3D qiz', "3D hikoyalardagi yosh ayol", `${d3} young woman with long chestnut hair in a high ponytail, wearing a lilac sweater, a white skirt and white sneakers`],
  ['uch-bobo', 'uch3d', '3D bobo', "3D hikoyalardagi dono bobo", `${d3} grandfather with a white beard and bushy eyebrows, wearing a navy vest over a white shirt and holding a wooden cane`],
  ['uch-buvi', 'uch3d', '3D buvi', "3D hikoyalardagi mehribon buvi", `${d3} grandmother with grey hair in a bun and small glasses, wearing a plum knitted cardigan over a long floral dress`],
  ['uch-bola', 'uch3d', '3D bola', "3D hikoyalardagi bola", `${d3} ten-year-old child, a boy with a tousled black fringe, wearing an orange hoodie, blue shorts and red sneakers`],

  ['blok-kozoynakli', 'blok', "Blokli ko'zoynakli", "Stickman psixologiya blok ko'rinishining asosiy qahramoni", `${vx} young man with a square head, wearing round glasses drawn as two black block rings, a white block shirt and grey trousers`],
  ['blok-plashli', 'blok', 'Blokli sayyoh', "Tarixiy blok ko'rinishning qahramoni", `${vx} traveller, a man with a square head, wearing a brown hooded traveller's cloak with a small red scarf made of blocks`],
  ['blok-olim', 'blok', 'Blokli olim', "Ilmiy-ommabop blok ko'rinishning qahramoni", `${vx} scientist, a man with a square head and grey block hair, wearing a white block lab coat with round goggles on the forehead`],
  ['blok-biznesmen', 'blok', 'Blokli tadbirkor', "Biznes blok ko'rinishining qahramoni", `${vx} entrepreneur, a man with a square head, wearing a teal block blazer with a bright orange tie`],
  ['blok-yigit', 'blok', 'Blokli yigit', "Blok hikoyalardagi yosh erkak", `${vx} young man with a square head and short black block hair with stubble, wearing a blue block jacket and dark trousers`],
  ['blok-qiz', 'blok', 'Blokli qiz', "Blok hikoyalardagi yosh ayol", `${vx} young woman with a square head and a long brown block braid, wearing a pink block sweater and blue trousers`],
  ['blok-bobo', 'blok', 'Blokli bobo', "Blok hikoyalardagi bobo", `${vx} grandfather with a square head and a white block beard, wearing a brown block vest and holding a block cane`],
  ['blok-buvi', 'blok', 'Blokli buvi', "Blok hikoyalardagi buvi", `${vx} grandmother with a square head, grey block hair in a bun and a purple block headscarf, wearing a green block dress`],
  ['blok-bola', 'blok', 'Blokli bola', "Blok hikoyalardagi bola", `${vx} child, a smaller kid with a square head and orange block hair, wearing a red block t-shirt and blue shorts`],

  ['stiker-sallali', 'stiker', 'Sallali sayyoh', "Tarixiy stiker ko'rinishning qahramoni", `${st} traveller, a man with a short dark beard, wearing a white turban, a striped green robe with a wide sash and soft leather boots, ${sticker}`],
  ['stiker-patli', 'stiker', 'Stiker patli tojdor', "Qadimiy sivilizatsiyalar stiker ko'rinishining qahramoni", `${st} guide wearing a crown of tall colourful feathers and a cream linen tunic with a gold armband, ${sticker}`],
  ['stiker-detektiv', 'stiker', 'Stiker detektiv', "Sirli voqealar stiker ko'rinishining qahramoni", `${st} detective wearing a tan trench coat with the collar turned up and a dark brown fedora hat, ${sticker}`],
  ['stiker-xudili', 'stiker', 'Stiker xudili', "Psixologiya stiker ko'rinishining qahramoni", `${st} young person with short dark hair, wearing a soft coral hoodie and blue jeans, ${sticker}`],
  ['stiker-kozoynakli', 'stiker', "Stiker ko'zoynakli", "Stickman psixologiya stiker ko'rinishining qahramoni", `${st} young man with short dark hair and round thin-rimmed glasses, wearing a white t-shirt and grey trousers, ${sticker}`],
  ['stiker-olim', 'stiker', 'Stiker olim', "Ilmiy-ommabop stiker ko'rinishining qahramoni", `${st} scientist, a man with messy grey hair, wearing a white lab coat with round goggles pushed up on the forehead, ${sticker}`],
  ['stiker-biznesmen', 'stiker', 'Stiker tadbirkor', "Biznes stiker ko'rinishining qahramoni", `${st} entrepreneur, a man with neat dark hair, wearing a teal blazer with a bright orange tie, ${sticker}`],
  ['stiker-qiz', 'stiker', 'Stiker qiz', "Stiker hikoyalardagi yosh ayol", `${st} young woman with two long red braids, wearing a mustard yellow dress and a green cardigan, ${sticker}`],
  ['stiker-bobo', 'stiker', 'Stiker bobo', "Stiker hikoyalardagi bobo", `${st} grandfather with a long white beard, wearing a blue skullcap and a long brown robe, ${sticker}`],
  ['stiker-bola', 'stiker', 'Stiker bola', "Stiker hikoyalardagi bola", `${st} child, a small kid with curly black hair, wearing a red t-shirt and blue dungarees, ${sticker}`],

  ['zombi-plashli', 'zombi', 'Zombi sayyoh', "Tarixiy zombi ko'rinishning qahramoni", `${zb}, wearing a brown hooded traveller's cloak with a small red scarf`],
  ['zombi-patli', 'zombi', 'Zombi patli tojdor', "Qadimiy sivilizatsiyalar zombi ko'rinishining qahramoni", `${zb}, wearing a crown of tall colourful feathers and a cream linen tunic with a gold armband`],
  ['zombi-detektiv', 'zombi', 'Zombi detektiv', "Sirli voqealar zombi ko'rinishining qahramoni", `${zb}, wearing a tan trench coat with the collar turned up and a dark brown fedora hat`],
  ['zombi-xudili', 'zombi', 'Zombi xudili', "Psixologiya zombi ko'rinishining qahramoni", `${zb}, wearing a soft coral hoodie with a patched elbow`],
  ['zombi-kozoynakli', 'zombi', "Zombi ko'zoynakli", "Stickman psixologiya zombi ko'rinishining qahramoni", `${zb} behind round thin-rimmed glasses, wearing a white t-shirt and grey trousers`],
  ['zombi-olim', 'zombi', 'Zombi olim', "Ilmiy-ommabop zombi ko'rinishining qahramoni", `${zb}, with messy grey hair, wearing a white lab coat with round goggles pushed up on the forehead`],
  ['zombi-biznesmen', 'zombi', 'Zombi tadbirkor', "Biznes zombi ko'rinishining qahramoni", `${zb}, a man with slicked dark hair, wearing a teal blazer with a bright orange tie`],
  ['zombi-qiz', 'zombi', 'Zombi qiz', "Zombi hikoyalardagi yosh ayol", 'a goofy cartoon zombie with pale green skin and big round bulging eyes, with one long dark braid, wearing a terracotta jacket and cream trousers'],
  ['zombi-bobo', 'zombi', 'Zombi bobo', "Zombi hikoyalardagi bobo", `${zb}, a grandfather with a scraggly white beard, wearing a brown cardigan and leaning on a crooked cane`],
  ['zombi-bola', 'zombi', 'Zombi bola', "Zombi hikoyalardagi bola", `${zb}, a small kid with a messy orange fringe, wearing a striped green t-shirt and blue shorts`],
];
