/*
 * Filters every change the user makes to the editor's numeric boxes and its name box. A numeric
 * text first has the other convention's separator replaced by the locale's own. It is then
 * checked, in order, for length in code points, for its characters, decimals and sign, and finally
 * for its magnitude. A refusal returns the old text, with the caret stepped one place left. The
 * paper editor and the advanced dialog use the same filter. Their rule sets differ only in sign,
 * largest magnitude and caret handling on a range refusal.
 */
#include "editor/FilterDecimalInput.h"

#include "app/Units.h"
#include "editor/NameText.h"

#include <algorithm>
#include <cmath>

namespace qlx {

namespace {

constexpr int kMaxNameUnits = 31;

// Counts each byte that is not a UTF-8 continuation byte (top bits 10). So "2,5" counts 3, and a
// two-byte character counts 1.
int CodePoints(std::string_view text) {
    int n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

// Both ends of the selection move one place left and are clamped at zero, so a caret at 0 stays at
// 0.
FilterOutcome Refuse(std::string_view oldText, TextSelection selection, bool moveCaret) {
    FilterOutcome out;
    out.accepted = false;
    out.text = std::string(oldText);
    out.selection = selection;
    if (moveCaret) {
        out.selection.start = std::max(0, selection.start - 1);
        out.selection.end = std::max(0, selection.end - 1);
    }
    return out;
}

} // namespace

char OtherDecimalSeparator(char decimalSeparator) {
    if (decimalSeparator == ',') {
        return '.';
    }
    if (decimalSeparator == '.') {
        return ',';
    }
    return '\0';
}

std::string TakeOtherSeparator(std::string_view text, char decimalSeparator) {
    const char other = OtherDecimalSeparator(decimalSeparator);
    std::string taken(text);
    if (other != '\0') {
        std::replace(taken.begin(), taken.end(), other, decimalSeparator);
    }
    return taken;
}

FilterOutcome FilterDecimalInput(std::string_view oldText, std::string_view typedText,
                                 TextSelection selection, char decimalSeparator,
                                 const DecimalInputRules& rules) {
    // A point typed or pasted in a comma locale (or a comma in a point locale) means the
    // decimal separator: dropping it would turn 29.5 into 295 without a word.
    const std::string taken = TakeOtherSeparator(typedText, decimalSeparator);
    const std::string_view newText = taken;
    // One separator byte replaces another, so the swap leaves this count unchanged.
    if (CodePoints(newText) > rules.maxLength) {
        return Refuse(oldText, selection, true);
    }
    bool separatorSeen = false;
    int decimals = 0;
    for (size_t i = 0; i < newText.size(); ++i) {
        const char c = newText[i];
        if (c >= '0' && c <= '9') {
            // Only digits after the separator count as decimals: in millimetres "12.34" is refused
            // at the 4. A second separator falls through to the refusal below.
            if (separatorSeen && ++decimals > rules.maxDecimals) {
                return Refuse(oldText, selection, true);
            }
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
        } else if (c == '-' && i == 0 && rules.allowLeadingMinus) {
            // the sign of a signed value
        } else {
            return Refuse(oldText, selection, true);
        }
    }
    // The value is checked only after every character has passed. This lets a magnitude refusal
    // keep the caret (PaperValueRules) while a character refusal always moves it.
    const double value = ParseDotDouble(ToDotDecimal(newText, decimalSeparator));
    if (std::fabs(value) > rules.maxMagnitude) {
        return Refuse(oldText, selection, rules.moveCaretOnRangeRefusal);
    }
    return FilterOutcome{true, std::string(newText), selection};
}

FilterOutcome FilterNameInput(std::string_view oldText, std::string_view newText,
                              TextSelection selection) {
    // The count is of UTF-16 units, not code points, so a character outside the basic plane uses
    // two of the 31.
    if (NameUnits(newText) > kMaxNameUnits) {
        return Refuse(oldText, selection, true);
    }
    return FilterOutcome{true, std::string(newText), selection};
}

DecimalInputRules PaperValueRules(bool inch, bool signedValue) {
    DecimalInputRules rules;
    rules.maxLength = 6;
    // One decimal in millimetres and two in inches, matching the 0.1 mm and 0.01 inch the editor
    // shows.
    rules.maxDecimals = inch ? 2 : 1;
    rules.allowLeadingMinus = signedValue;
    rules.maxMagnitude = 9999.9;
    rules.moveCaretOnRangeRefusal = false;
    return rules;
}

DecimalInputRules AdvanceValueRules(bool inch) {
    DecimalInputRules rules;
    rules.maxLength = 6;
    rules.maxDecimals = inch ? 2 : 1;
    rules.allowLeadingMinus = true;
    rules.maxMagnitude = 999.9;
    rules.moveCaretOnRangeRefusal = true;
    return rules;
}

} // namespace qlx
