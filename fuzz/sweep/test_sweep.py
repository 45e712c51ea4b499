"""The sweep's own checks: classification order, reproducible inputs, boundaries found in real files."""
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bank_build  # noqa: E402
import bases  # noqa: E402
import classify  # noqa: E402
import gen_sf2  # noqa: E402
import inputs  # noqa: E402
import riff  # noqa: E402
import snap_format  # noqa: E402


class Classify(unittest.TestCase):
    def test_cases(self):
        cases = [  # exit code, timed out, stderr, output problems -> class
            (1, False, "==1==ERROR: AddressSanitizer: heap-buffer-overflow\nSUMMARY: x", [], classify.SANITIZER),
            (0, False, "a.cpp:3:4: runtime error: shift exponent 40", [], classify.SANITIZER),
            (None, True, "", [], classify.HANG),
            (-signal.SIGSEGV, False, "", [], classify.CRASH),
            (-signal.SIGXFSZ, False, "", [], classify.BAD_OUTPUT),
            (0, False, "", ["FluidSynth refuses out.sf2"], classify.BAD_OUTPUT),
            (0, False, "Error: Error in file: x.sf2\n", [], classify.BAD_OUTPUT),
            (0, False, "Warning: ROM samples\n", [], classify.ACCEPTED),
            (1, False, "Error: Could not open file: x.sf2\n", [], classify.CLEAN_ERROR),
            (1, False, " \n", [], classify.SILENT_ERROR),
            (2, False, "usage: zelto-cli info FILE\n", [], classify.SILENT_ERROR),
        ]
        for code, timed_out, stderr, problems, expected in cases:
            with self.subTest(code=code, stderr=stderr):
                self.assertEqual(classify.classify(code, timed_out, stderr, problems)[0], expected)


class Inputs(unittest.TestCase):
    def test_same_seed_same_inputs_other_seed_other_flips(self):
        base = [bases.Base("tiny", "sf2", bank_build.tiny_sf2(), {"preset": "0:0"})]
        one = gen_sf2.generate(inputs.Picker(7, 0.05), base, 1600)
        two = gen_sf2.generate(inputs.Picker(7, 0.05), base, 1600)
        other = gen_sf2.generate(inputs.Picker(8, 0.05), base, 1600)
        self.assertEqual([(i.id, inputs.digest(i)) for i in one], [(i.id, inputs.digest(i)) for i in two])
        flips = lambda ins: {i.id for i in ins if i.kind == "flip"}
        self.assertTrue(flips(one) and flips(one).isdisjoint(flips(other)))

    def test_cuts_fall_on_the_chunks_of_the_bank(self):
        data = bank_build.tiny_sf2()
        tree = riff.parse(data)
        shdr = riff.find(tree, b"shdr")
        self.assertEqual(shdr.end, len(data))
        self.assertIn(shdr.offset, riff.boundaries(tree))

    def test_snapshot_reader_walks_a_built_snapshot_to_its_end(self):
        data = snap_format.build("bank.sf2", [(100, 10, 90, 22050, 0, "A"), (50, 0, 0, 8000, 200, "B")])
        name, offset, width = snap_format.parse(data)[-1]
        self.assertEqual((name, offset + width), ("samplefpos", len(data)))


if __name__ == "__main__":
    unittest.main()
