/*
 * Checks the paper editor's texts and record before a save, in a fixed order, and stops at the
 * first broken rule: the name is present, no other stored paper uses it, then width, label length,
 * gap, mark width and offset, side margins, and finally top and bottom margins. CheckPaper returns
 * the message together with the control to focus, and ValidatePaper keeps only the message. All
 * values are compared in thousandths of the current unit. Range messages end with the allowed span
 * that FormatRangeText builds.
 */
#include "editor/ValidatePaper.h"

#include "app/FormatMessage.h"
#include "app/ResourceIds.h"
#include "app/Units.h"
#include "editor/FieldLimits.h"

#include <string_view>

namespace qlx {

namespace rs = resource::string;

namespace {

// Stops at the first NUL or at the array's end, so a name that fills every slot still gives a
// bounded view.
std::u16string_view NameView(const PaperName& name) {
    size_t n = 0;
    while (n < name.size() && name[n] != 0) {
        ++n;
    }
    return std::u16string_view(name.data(), n);
}

// Either name of one record matching either name of the other counts as the same name.
bool SameName(const PaperDef& a, const PaperDef& b) {
    const auto a1 = NameView(a.szPaperName_mm);
    const auto a2 = NameView(a.szPaperName_inch);
    const auto b1 = NameView(b.szPaperName_mm);
    const auto b2 = NameView(b.szPaperName_inch);
    return a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2;
}

} // namespace

// Limits arrive in thousandths. For example, 12000 and 62000 in mm give "\n( 12.0mm - 62.0mm )",
// with the decimal point then turned into the user's separator.
std::string FormatRangeText(int32_t minimum, int32_t maximum, bool inch, char decimalSeparator) {
    const int digits = inch ? 2 : 1;
    const char* unit = inch ? "\"" : "mm";
    const std::string text = "\n( " + FormatFixed(minimum / 1000.0, digits) + unit + " - " +
                             FormatFixed(maximum / 1000.0, digits) + unit + " )";
    return ToLocaleDecimal(text, decimalSeparator);
}

std::optional<std::string> ValidatePaper(const PaperTexts& texts, const PaperDef& paper,
                                         bool bBlackMark, const EditorSettings& settings,
                                         std::span<const PaperDef> storedPapers, bool editMode,
                                         const StringSource& strings) {
    // Keeps only the message; a caller that needs the control to focus calls CheckPaper itself.
    if (auto failure =
            CheckPaper(texts, paper, bBlackMark, settings, storedPapers, editMode, strings)) {
        return std::move(failure->message);
    }
    return std::nullopt;
}

std::optional<PaperCheckFailure> CheckPaper(const PaperTexts& texts, const PaperDef& paper,
                                            bool bBlackMark, const EditorSettings& settings,
                                            std::span<const PaperDef> storedPapers, bool editMode,
                                            const StringSource& strings) {
    namespace pc = paper_controls;
    const bool inch = settings.bInch;
    const char sep = settings.decimalSeparator;
    const ModelProfile& profile = settings.profile;
    auto label = [&strings](int id) { return strings.String(id); };
    auto rangeMessage = [&](const std::string& field, int32_t minimum, int32_t maximum) {
        return FormatMessage(strings.String(rs::kEnterValidValue), {field}) +
               FormatRangeText(minimum, maximum, inch, sep);
    };

    // All nine values are read in thousandths of the current unit, in PaperValues' field order.
    const auto [w, l, gap, rt, lf, t, b, mw, mo] = ReadPaperValues(texts, sep);

    // A black-mark paper with the die-cut type code is not treated as die-cut here. Its gap is not
    // checked, and its vertical minimum stays above zero.
    const bool dieCut = paper.nType == kTypeDieCut && !bBlackMark;
    const bool continuous = paper.nType == kTypeContinuous;

    // Limits in thousandths of the unit.
    const auto minimum = [&](EditorField field) {
        return LimitThousandths(LimitsOf(field, profile).minimumMm100, inch);
    };
    const auto maximum = [&](EditorField field) {
        return LimitThousandths(LimitsOf(field, profile).maximumMm100, inch);
    };
    const int32_t minWidth = minimum(EditorField::Width);
    const int32_t maxWidth = maximum(EditorField::Width);
    // Black-mark paper has its own minimum length, while the maximum length is shared.
    const int32_t minLength =
        minimum(bBlackMark ? EditorField::BlackMarkLength : EditorField::Length);
    const int32_t maxLength = maximum(EditorField::Length);
    const int32_t minGap = minimum(EditorField::Gap);
    const int32_t maxGap = maximum(EditorField::Gap);
    const int32_t minMarkWidth = minimum(EditorField::MarkWidth);
    // The profile's print width is multiplied by ten to match the thousandths. For example, 70000
    // paper on a 62000 print width gives minH = (70000 - 62000) / 2 = 4000.
    const int32_t printWidth =
        inch ? profile.nPrintWidthInch100 * 10 : profile.nPrintWidthMm100 * 10;
    // The paper's edges beyond the printable width must lie inside the margins.
    const int32_t minH = w > printWidth ? (w - printWidth) / 2 : 0;
    // Both side margins together must leave 0.2 mm (0.02 inch) of the width. For example, 70000
    // wide paper gives sideSpace 69800.
    const int32_t sideSpace = w - (inch ? 20 : 200);
    // Die-cut labels need no vertical margin; other papers need at least 3 mm or 0.12 inch.
    const int32_t minV = dieCut ? 0 : (inch ? 120 : 3000);
    // Continuous tape has a fixed ceiling of 127 mm or 5 inches. Otherwise the margins must leave
    // 0.2 mm (0.02 inch) of the label length.
    const int32_t maxV = continuous ? (inch ? 5000 : 127000) : l - (inch ? 20 : 200);

    // 1: a name, not starting with a blank.
    const auto name = NameView(paper.szPaperName_mm);
    // Only the mm name is checked here. A blank as the first character fails just as an empty name
    // does.
    if (name.empty() || name.front() == u' ') {
        return PaperCheckFailure{
            FormatMessage(strings.String(rs::kEnterValidValue), {label(rs::kLabelName)}),
            pc::kName};
    }
    // 2: no other stored paper of the same name.
    for (const PaperDef& stored : storedPapers) {
        // In edit mode, a stored paper with this record's size number is skipped, so the record
        // may keep its own name.
        if (editMode && stored.nPaperSize == paper.nPaperSize) {
            continue;
        }
        if (SameName(paper, stored)) {
            return PaperCheckFailure{strings.String(rs::kDuplicateName), pc::kName};
        }
    }
    // 3: width.
    if (w < minWidth || w > maxWidth) {
        return PaperCheckFailure{rangeMessage(label(rs::kLabelWidth), minWidth, maxWidth),
                                 pc::kWidth};
    }
    // 4: length of labels.
    if (paper.nType == kTypeDieCut && (l < minLength || l > maxLength)) {
        // Length is checked for the die-cut type code, black mark included, against the minLength
        // chosen above.
        return PaperCheckFailure{rangeMessage(label(rs::kLabelLength), minLength, maxLength),
                                 pc::kLength};
    }
    // 5: gap between die-cut labels.
    if (dieCut && (gap < minGap || gap > maxGap)) {
        return PaperCheckFailure{rangeMessage(label(rs::kLabelGap), minGap, maxGap), pc::kGap};
    }
    // The mark's width and offset are bounded by the label length l, so the offset may reach a
    // whole label either way.
    if (bBlackMark) {
        // 6, 7: the mark lies within one label.
        if (mw > l || mw < minMarkWidth) {
            // The range shown runs from the mark minimum up to the current length.
            return PaperCheckFailure{rangeMessage(label(rs::kLabelMarkWidth), minMarkWidth, l),
                                     pc::kMarkWidth};
        }
        if (mo > l || mo < -l) {
            return PaperCheckFailure{rangeMessage(label(rs::kLabelMarkOffset), -l, l),
                                     pc::kMarkOffset};
        }
    }
    // 8, 9: side margins.
    if (rt < minH || lf < minH) {
        // When both side margins are too small, the message names both, and focus goes to the
        // right margin.
        const std::string side =
            rt < minH && lf < minH
                ? FormatMessage("%s , %s",
                                {label(rs::kLabelRightMargin), label(rs::kLabelLeftMargin)})
                : label(rt < minH ? rs::kLabelRightMargin : rs::kLabelLeftMargin);
        // The upper end shown is what the other margin leaves at its minimum. With minH 4000 and
        // sideSpace 69800, the message reads 4.0 - 65.8 mm.
        return PaperCheckFailure{rangeMessage(side, minH, sideSpace - minH),
                                 rt < minH ? pc::kRightMargin : pc::kLeftMargin};
    }
    // The sum is taken in 64 bits, so two large margins cannot overflow before the comparison.
    if (static_cast<int64_t>(lf) + rt > sideSpace) {
        // An oversized sum always puts focus on the right margin.
        return PaperCheckFailure{
            rangeMessage(FormatMessage("%s + %s",
                                       {label(rs::kLabelRightMargin), label(rs::kLabelLeftMargin)}),
                         minH, sideSpace),
            pc::kRightMargin};
    }
    // 10, 11: top and bottom margins.
    if (t < minV || b < minV) {
        // The bottom of continuous tape is the top: its box is disabled, so the top is named.
        const bool topWrong = t < minV || continuous;
        const bool bottomWrong = b < minV && !continuous;
        // Both margins are named only on paper that is not continuous. For example, a black-mark
        // paper in mm with t = 1000 and b = 2000, both under 3000, names top and bottom together.
        const std::string side =
            topWrong && bottomWrong
                ? FormatMessage("%s / %s",
                                {label(rs::kLabelTopMargin), label(rs::kLabelBottomMargin)})
                : label(topWrong ? rs::kLabelTopMargin : rs::kLabelBottomMargin);
        // On continuous tape in mm, the message reads 3.0 - 127.0 mm.
        return PaperCheckFailure{rangeMessage(side, minV, maxV),
                                 topWrong ? pc::kTopMargin : pc::kBottomMargin};
    }
    // The sum is taken in 64 bits here too. For example, a die-cut label 50000 long allows top
    // plus bottom up to 49800.
    if (static_cast<int64_t>(t) + b > maxV) {
        return PaperCheckFailure{
            rangeMessage(FormatMessage("%s + %s",
                                       {label(rs::kLabelTopMargin), label(rs::kLabelBottomMargin)}),
                         minV, maxV),
            pc::kTopMargin};
    }
    // No check failed, so there is no message and no control to focus.
    return std::nullopt;
}

} // namespace qlx
