"""The look rules of tools/make_levels.py: hazards and balls stand out from their road by WCAG's
contrast ratio, and no decor piece shares a ball's shape or colour."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_levels as m  # noqa: E402


class Contrast(unittest.TestCase):
    def test_ratios_match_wcag(self):
        cases = [("#FFFFFF", "#000000", 21.0), ("#000000", "#FFFFFF", 21.0), ("#777777", "#FFFFFF", 4.48),
                 ("#E11D48", "#DC2626", 1.03), ("#3B6FE0", "#3B6FE0", 1.0)]
        for a, b, ratio in cases:
            with self.subTest(a=a, b=b):
                self.assertAlmostEqual(m.contrast_ratio(a, b), ratio, delta=0.01)

    def test_an_alpha_byte_is_ignored(self):
        self.assertEqual(m.relative_luminance("#FFFFFF99"), 1.0)


class LookRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.materials = m.read_materials()
        cls.decor = m.read_decor(cls.materials)

    def problems(self, level, materials=None, decor=None):
        return m.look_problems(level, m.Builder(level).build(), materials or self.materials,
                               self.decor if decor is None else decor)

    def test_every_shipped_level_passes(self):
        for level in m.LEVELS:
            with self.subTest(level=level.number):
                self.assertEqual(self.problems(level), [])

    def test_a_hazard_or_the_balls_the_colour_of_the_road_fail(self):
        level = m.LEVELS[9]  # bars, sliders, risers and spinners
        for material, named in [("mat/bar", "Bar's"), ("mat/riser", "Riser's"), ("mat/spinner", "Spinner's"),
                                ("mat/ball", "the balls'")]:
            with self.subTest(material=material):
                materials = dict(self.materials)
                materials[material] = level.road[0]
                found = self.problems(level, materials)
                self.assertTrue(found)
                self.assertTrue(all(p.startswith(named) for p in found), found)

    def test_decor_with_a_balls_shape_or_colour_fails(self):
        level = m.LEVELS[0]
        ball = self.materials["mat/ball"]
        for parts, expected in [([("mesh/sphere", "#F8FAFC")], "a shape of the balls"),
                                ([("mesh/cube", ball)], "too close to the balls'"),
                                ([("mesh/cone", "#166534")], None)]:
            with self.subTest(parts=parts):
                found = self.problems(level, decor=[("piece.json", parts)])
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(found and all(expected in p for p in found), found)


if __name__ == "__main__":
    unittest.main()
