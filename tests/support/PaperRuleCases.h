/*
 * Valid builds editor texts that pass, in millimetres or inches, and PaperRuleCases lists edits to
 * such texts, each with the save message expected or nullptr when the texts must pass. BlackMark
 * and Continuous switch the kind selection to 2 or 0 (Valid uses 1) and raise the top and bottom
 * margins to 3.0 mm. Several cases break two rules at once, so the expected message also pins
 * which check comes first. The ranges in the messages follow the base label of 50.0 x 30.0 mm, or
 * 2.00 x 1.20 inches.
 */
#pragma once

#include "editor/PaperTexts.h"

#include <functional>
#include <vector>

namespace qlx::testing {

// The paper editor's save checks as one table of cases, run against ValidatePaper by the
// editor's rule tests and against `labelmedia add` by the command's tests, so that the
// window and the command are held to the same texts. The cases use the 300 dpi model
// qlx530e and the messages of testing::EditorStrings() ("S1108:S1201" for format 1108 with string
// 1201).

// A valid die-cut label at 300 dpi (printable width 56.8 mm) in the given unit.
inline PaperTexts Valid(bool inch) {
    PaperTexts t;
    t.name = "Label";
    t.kindSelection = 1;
    if (inch) {
        t.width = "2.00";
        t.length = "1.20";
        t.gap = "0.12";
        t.rightMargin = t.leftMargin = t.topMargin = t.bottomMargin = "0.06";
        t.markWidth = t.markOffset = "0.00";
    } else {
        t.width = "50.0";
        t.length = "30.0";
        t.gap = "3.0";
        // Side margins of 1.5 mm leave 47.0 of the 50.0 mm width, inside the 56.8 mm printable
        // width, so no margin is forced.
        t.rightMargin = t.leftMargin = t.topMargin = t.bottomMargin = "1.5";
        t.markWidth = t.markOffset = "0.0";
    }
    return t;
}

struct PaperRuleCase {
    const char* what;
    bool inch;
    // Edits the texts in place; an empty lambda keeps Valid's texts as they are.
    std::function<void(PaperTexts&)> change;
    const char* message; // nullptr: valid
};

inline void BlackMark(PaperTexts& t) {
    t.kindSelection = 2;
    t.markWidth = "5.0";
    t.markOffset = "0.0";
    // Valid's 1.5 mm margins would fall under the 3.0 mm minimum that the black mark and
    // continuous margin cases expect.
    t.topMargin = t.bottomMargin = "3.0";
}

inline void Continuous(PaperTexts& t) {
    t.kindSelection = 0;
    // As in BlackMark, Valid's 1.5 mm margins would be under the 3.0 mm continuous minimum.
    t.topMargin = t.bottomMargin = "3.0";
}

inline std::vector<PaperRuleCase> PaperRuleCases() {
    return {PaperRuleCase{"valid die-cut", false, [](PaperTexts&) {}, nullptr},
            PaperRuleCase{"valid inch die-cut", true, [](PaperTexts&) {}, nullptr},
            PaperRuleCase{"empty name, before the width", false,
                          [](PaperTexts& t) {
                              // The 5.0 mm width is out of range too, yet the name message is
                              // expected, so the name is checked first.
                              t.name = "";
                              t.width = "5.0";
                          },
                          "S1108:S1209"},
            PaperRuleCase{"name starting with a blank", false, [](PaperTexts& t) { t.name = " A"; },
                          "S1108:S1209"},
            PaperRuleCase{"name that is not UTF-8",
                          false, // std::string(1, ...): GCC 12 warns wrongly on assigning the
                                 // one-byte literal at -O3
                          [](PaperTexts& t) { t.name = std::string(1, '\xC3'); }, "S1108:S1209"},
            PaperRuleCase{"width below 11.9", false, [](PaperTexts& t) { t.width = "11.8"; },
                          "S1108:S1201\n( 11.9mm - 63.0mm )"},
            PaperRuleCase{"width above 63.0", false, [](PaperTexts& t) { t.width = "63.1"; },
                          "S1108:S1201\n( 11.9mm - 63.0mm )"},
            PaperRuleCase{"width 11.9 accepted", false,
                          [](PaperTexts& t) {
                              // 11.9 is the lowest width in the range message, and it must pass
                              // exactly at that bound.
                              t.width = "11.9";
                              t.rightMargin = t.leftMargin = "0.0";
                          },
                          nullptr},
            PaperRuleCase{"die-cut 5.9 mm refused before its bad gap", false,
                          [](PaperTexts& t) {
                              // The 0.0 gap is under the 2.0 mm minimum as well, yet the length
                              // message is expected, so length is checked before the gap.
                              t.length = "5.9";
                              t.gap = "0.0";
                              t.topMargin = t.bottomMargin = "0.0";
                          },
                          "S1108:S1202\n( 6.0mm - 1000.0mm )"},
            PaperRuleCase{"black mark 6.0 mm refused with 12.7", false,
                          [](PaperTexts& t) {
                              // 6.0 mm meets the die-cut minimum but not the 12.7 mm a black-mark
                              // label needs.
                              BlackMark(t);
                              t.length = "6.0";
                          },
                          "S1108:S1202\n( 12.7mm - 1000.0mm )"},
            PaperRuleCase{"length above 1000", false, [](PaperTexts& t) { t.length = "1000.1"; },
                          "S1108:S1202\n( 6.0mm - 1000.0mm )"},
            PaperRuleCase{"continuous tape has no length", false,
                          [](PaperTexts& t) {
                              // A length of 0.0 passes for continuous tape, while a die-cut label
                              // needs at least 6.0 mm.
                              Continuous(t);
                              t.length = "0.0";
                          },
                          nullptr},
            PaperRuleCase{"gap below 2 mm", false, [](PaperTexts& t) { t.gap = "1.9"; },
                          "S1108:S1204\n( 2.0mm - 1000.0mm )"},
            PaperRuleCase{"black mark ignores the gap", false,
                          [](PaperTexts& t) {
                              // The 0.0 gap that fails a die-cut label passes once the kind is
                              // black mark.
                              BlackMark(t);
                              t.gap = "0.0";
                          },
                          nullptr},
            PaperRuleCase{"mark narrower than 2 mm", false,
                          [](PaperTexts& t) {
                              // 1.9 mm is just under the 2.0 mm minimum mark width.
                              BlackMark(t);
                              t.markWidth = "1.9";
                          },
                          "S1108:S1210\n( 2.0mm - 30.0mm )"},
            PaperRuleCase{"mark wider than the label", false,
                          [](PaperTexts& t) {
                              // The upper mark width bound equals the 30.0 mm label length, so
                              // 30.1 fails.
                              BlackMark(t);
                              t.markWidth = "30.1";
                          },
                          "S1108:S1210\n( 2.0mm - 30.0mm )"},
            PaperRuleCase{"mark offset below -L", false,
                          [](PaperTexts& t) {
                              // The offset range is the label length on either side, -30.0 to 30.0
                              // mm here; the next case shows -30.0 itself passes.
                              BlackMark(t);
                              t.markOffset = "-30.1";
                          },
                          "S1108:S1211\n( -30.0mm - 30.0mm )"},
            PaperRuleCase{"mark offset -L accepted", false,
                          [](PaperTexts& t) {
                              BlackMark(t);
                              t.markOffset = "-30.0";
                          },
                          nullptr},
            PaperRuleCase{"width beyond the printable width forces both margins", false,
                          [](PaperTexts& t) { t.width = "60.0"; },
                          "S1108:S1212 , S1213\n( 1.6mm - 58.2mm )"},
            PaperRuleCase{"forced margins met", false,
                          [](PaperTexts& t) {
                              // Width 60.0 minus the 56.8 mm printable width leaves 3.2 mm, 1.6
                              // per side; the upper bound 58.2 is 60.0 minus 1.6 minus 0.2.
                              t.width = "60.0";
                              t.rightMargin = t.leftMargin = "1.6";
                          },
                          nullptr},
            PaperRuleCase{"one forced margin short", false,
                          [](PaperTexts& t) {
                              // Left 1.5 is under the forced 1.6, so one short side is enough to
                              // fail.
                              t.width = "60.0";
                              t.rightMargin = "1.6";
                              t.leftMargin = "1.5";
                          },
                          "S1108:S1212 , S1213\n( 1.6mm - 58.2mm )"},
            PaperRuleCase{"side margins leave under 0.2 mm", false,
                          [](PaperTexts& t) {
                              // Together 49.9 mm, over the 49.8 mm allowed: the 50.0 mm width
                              // minus 0.2 mm left to print.
                              t.leftMargin = "25.0";
                              t.rightMargin = "24.9";
                          },
                          "S1108:S1212 + S1213\n( 0.0mm - 49.8mm )"},
            PaperRuleCase{"die-cut top margin 0 accepted", false,
                          [](PaperTexts& t) { t.topMargin = t.bottomMargin = "0.0"; }, nullptr},
            PaperRuleCase{"continuous top margin below 3 mm", false,
                          [](PaperTexts& t) {
                              // A 2.9 mm top is under the 3.0 mm continuous minimum, while die-cut
                              // accepts 0.0.
                              Continuous(t);
                              t.topMargin = "2.9";
                          },
                          "S1108:S1214 / S1215\n( 3.0mm - 127.0mm )"},
            PaperRuleCase{"black mark bottom margin below 3 mm", false,
                          [](PaperTexts& t) {
                              // For black mark the upper bound is 29.8, the 30.0 mm length minus
                              // 0.2, unlike continuous tape.
                              BlackMark(t);
                              t.bottomMargin = "2.9";
                          },
                          "S1108:S1214 / S1215\n( 3.0mm - 29.8mm )"},
            PaperRuleCase{"continuous allows 127 mm whatever the length", false,
                          [](PaperTexts& t) {
                              // The margins add up to exactly 127.0 mm on a 10.0 mm length and
                              // pass, since the continuous bound does not follow the length.
                              Continuous(t);
                              t.length = "10.0";
                              t.topMargin = t.bottomMargin = "63.5";
                          },
                          nullptr},
            PaperRuleCase{"continuous beyond 127 mm", false,
                          [](PaperTexts& t) {
                              // 63.5 + 63.6 = 127.1, just past the 127.0 mm sum.
                              Continuous(t);
                              t.topMargin = "63.5";
                              t.bottomMargin = "63.6";
                          },
                          "S1108:S1214 + S1215\n( 3.0mm - 127.0mm )"},
            PaperRuleCase{"label margins leave under 0.2 mm", false,
                          [](PaperTexts& t) {
                              // 15.0 + 14.9 = 29.9, past the 29.8 mm left on a 30.0 mm label.
                              t.topMargin = "15.0";
                              t.bottomMargin = "14.9";
                          },
                          "S1108:S1214 + S1215\n( 0.0mm - 29.8mm )"},
            PaperRuleCase{"inch width below 0.47", true, [](PaperTexts& t) { t.width = "0.46"; },
                          "S1108:S1201\n( 0.47\" - 2.48\" )"},
            PaperRuleCase{"inch black mark length below 0.50", true,
                          [](PaperTexts& t) {
                              // Set by hand because BlackMark writes millimetre texts; 0.12 is the
                              // inch minimum margin the continuous inch message shows.
                              t.kindSelection = 2;
                              t.length = "0.49";
                              t.markWidth = "0.10";
                              t.topMargin = t.bottomMargin = "0.12";
                          },
                          "S1108:S1202\n( 0.50\" - 39.37\" )"},
            PaperRuleCase{"inch gap below 0.08", true, [](PaperTexts& t) { t.gap = "0.07"; },
                          "S1108:S1204\n( 0.08\" - 39.37\" )"},
            PaperRuleCase{"inch width beyond 2.20 forces margins", true,
                          [](PaperTexts& t) { t.width = "2.40"; },
                          "S1108:S1212 , S1213\n( 0.10\" - 2.28\" )"},
            PaperRuleCase{"inch continuous up to 5 inches", true,
                          [](PaperTexts& t) {
                              // Kind set directly for the same reason; 2.50 + 2.50 = 5.00 inches
                              // sits on the bound, and the next case adds 0.01 to pass it.
                              t.kindSelection = 0;
                              t.topMargin = "2.50";
                              t.bottomMargin = "2.50";
                          },
                          nullptr},
            PaperRuleCase{"inch continuous beyond 5 inches", true,
                          [](PaperTexts& t) {
                              t.kindSelection = 0;
                              t.topMargin = "2.50";
                              t.bottomMargin = "2.51";
                          },
                          "S1108:S1214 + S1215\n( 0.12\" - 5.00\" )"}};
}

} // namespace qlx::testing
