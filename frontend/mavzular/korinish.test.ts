import { describe, expect, it } from 'vitest';
import { topicCategories } from './katalog';
import { topicCategoryLook } from './korinish';

describe('topicCategoryLook', () => {
  it('gives every category its own colours, an icon and a sample picture', () => {
    const looks = topicCategories.map(topicCategoryLook);
    expect(new Set(looks.map((l) => l.fon)).size).toBe(topicCategories.length);
    for (const l of looks) {
      expect(l.fon).toMatch(/^radial-gradient\(.*\), linear-gradient\(135deg, #[0-9a-f]{6}, #[0-9a-f]{6}\)$/);
      expect(l.ikonka).toBeTruthy();
      expect(l.rasm).not.toBeNull();
    }
    expect(topicCategoryLook('psixologiya').fon).toContain('linear-gradient(135deg, #3a3160, #a99ad6)');
    expect(topicCategoryLook('sirli').fon).toContain('linear-gradient(135deg, #071423, #2b6c82)');
  });
});
