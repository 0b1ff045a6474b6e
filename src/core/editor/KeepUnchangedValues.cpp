/*
 * Runs after the texts have been converted into a record. For every text the user left as shown,
 * it puts back the value the opened record stored. It then recomputes only the derived values from
 * the mix of kept and converted ones: the image areas, the label pitch and the reserved_12_
 * numbers. A text counts as unchanged when it equals the opened text, even if the user retyped it.
 * A second step, used when the kind changed, copies the sensor values and energy rank from the
 * first stored preset of the new kind.
 */
#include "editor/KeepUnchangedValues.h"

#include "papers/ReservedNumbers.h"

#include <cstdlib>

namespace qlx {

namespace {

// A stored black-mark paper is die-cut with reserved number 6 equal to 2. Reading it back as black
// mark lets it compare with the kind the editor saved.
int16_t KindOf(const PaperDef& paper) {
    if (paper.nType == kTypeDieCut && ParseReservedNumbers(paper.reserved_12_)[6] == 2) {
        return kTypeBlackMark;
    }
    return paper.nType;
}

// Splits a dot count into the two bytes reserved_12_ holds, low then high: 300 gives 44 and 1.
int32_t LowByte(int32_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) & 0xFFu);
}
int32_t HighByte(int32_t v) {
    return static_cast<int32_t>((static_cast<uint32_t>(v) >> 8) & 0xFFu);
}

} // namespace

void KeepUnchangedValues(const PaperDef& opened, const PaperTexts& openedTexts,
                         const PaperTexts& texts, bool blackMark, PaperDef& paper) {
    // The converted record holds die-cut for black mark, so the flag restores the kind the user
    // chose.
    const int16_t kind = blackMark ? kTypeBlackMark : paper.nType;
    const int16_t openedKind = KindOf(opened);
    const bool sameKind = kind == openedKind;
    // Label kinds here are die-cut and black mark, every kind but continuous.
    const bool labels = kind != kTypeContinuous;

    const bool name = texts.name == openedTexts.name;
    const bool width = texts.width == openedTexts.width;
    const bool left = texts.leftMargin == openedTexts.leftMargin;
    const bool right = texts.rightMargin == openedTexts.rightMargin;
    const bool top = texts.topMargin == openedTexts.topMargin;
    // The lengths of a label mean something only when the paper was a label already.
    const bool length = sameKind && labels && texts.length == openedTexts.length;
    const bool bottom = sameKind && labels && texts.bottomMargin == openedTexts.bottomMargin;
    // A gap exists only on die-cut labels, so only then can it be kept.
    const bool gap = sameKind && kind == kTypeDieCut && texts.gap == openedTexts.gap;
    // The mark values are kept in memory whatever the kind; unchanged texts keep them.
    const bool markWidth = texts.markWidth == openedTexts.markWidth;
    const bool markOffset = texts.markOffset == openedTexts.markOffset;

    if (name) {
        paper.szPaperName_mm = opened.szPaperName_mm;
        paper.szPaperName_inch = opened.szPaperName_inch;
        paper.szSizeMM = opened.szSizeMM;
        paper.szSizeIN = opened.szSizeIN;
    }
    // The stored spelling of the number ("0x201" or "513") stays while it names the same
    // paper.
    if (paper.nPaperSize == opened.nPaperSize &&
        std::strtol(opened.wPafMediaID.c_str(), nullptr, 0) == opened.nPaperSize) {
        paper.wPafMediaID = opened.wPafMediaID;
    }
    // Values tied to the kind stay whenever the kind is unchanged, whatever the texts say.
    if (sameKind) {
        paper.nMaxFeed = opened.nMaxFeed;
        paper.nMaxLength = opened.nMaxLength;
        paper.nMinLength = opened.nMinLength;
        paper.dwPaperAbility01 = opened.dwPaperAbility01;
        paper.markNoChkValu = opened.markNoChkValu;
        paper.byHeadDivide = opened.byHeadDivide;
    }

    // Across the paper.
    const int32_t openedRight =
        opened.nPaperWidthRes - opened.nPhysicalOffsetX - opened.nImageAreaWidthRes;
    // The right margin is not stored; it is whatever the width leaves after the left offset and
    // image width. Both right margins are taken here, before the width or left offset can be
    // replaced.
    int32_t rightDots = paper.nPaperWidthRes - paper.nPhysicalOffsetX - paper.nImageAreaWidthRes;
    if (width) {
        paper.nPaperWidth = opened.nPaperWidth;
        paper.nPaperWidthRes = opened.nPaperWidthRes;
        paper.szPaperWidthString_inch = opened.szPaperWidthString_inch;
        paper.byRollWidMm = opened.byRollWidMm;
    }
    if (left) {
        paper.nPhysicalOffsetX = opened.nPhysicalOffsetX;
    }
    if (right) {
        rightDots = openedRight;
    }
    // The image width comes from whichever width, left and right values survived: a width of 600
    // dots with 12 left and 12 right leaves 576.
    paper.nImageAreaWidthRes =
        static_cast<int16_t>(paper.nPaperWidthRes - paper.nPhysicalOffsetX - rightDots);
    // The millimetre image width and pin offsets stay only when all three texts across the paper
    // are unchanged.
    if (width && left && right) {
        paper.nImageAreaWidth = opened.nImageAreaWidth;
        paper.wPinOffsetLeft = opened.wPinOffsetLeft;
        paper.wPinOffsetRight = opened.wPinOffsetRight;
    }

    // Along the paper. The bottom margin is held twice: as what the lengths leave (which the
    // editor shows) and in reserved_12_; each keeps its own value.
    const ReservedNumbers openedNumbers = ParseReservedNumbers(opened.reserved_12_);
    const ReservedNumbers convertedNumbers = ParseReservedNumbers(paper.reserved_12_);
    const int32_t convertedBottom =
        paper.nPaperLengthRes - paper.nPhysicalOffsetY - paper.nImageAreaLengthRes;
    const int32_t openedBottom =
        opened.nPaperLengthRes - opened.nPhysicalOffsetY - opened.nImageAreaLengthRes;
    // The bottom margin in reserved_12_ sits in numbers 7 and 8, low then high. The converted
    // value is the default.
    int32_t bottomDots = convertedNumbers[7] + 256 * convertedNumbers[8];
    // The length string is kept for any same kind, continuous included, unlike the dot lengths
    // below.
    if (sameKind && texts.length == openedTexts.length) {
        paper.szPaperLengthString_inch = opened.szPaperLengthString_inch;
    }
    if (top) {
        paper.nPhysicalOffsetY = opened.nPhysicalOffsetY;
    }
    if (labels) {
        // The gap is the pitch minus the length in dots. It is taken for both records before the
        // length is replaced.
        const int32_t openedGap = opened.lblPitchDot - opened.nPaperLengthRes;
        const int32_t convertedGap = paper.lblPitchDot - paper.nPaperLengthRes;
        if (length) {
            paper.nPaperLength = opened.nPaperLength;
            paper.nPaperLengthRes = opened.nPaperLengthRes;
        }
        if (bottom) {
            bottomDots = openedNumbers[7] + 256 * openedNumbers[8];
        }
        // The stored image length is reused only when every text along the paper is unchanged.
        // Otherwise the image length is what length and top leave after the kept or converted
        // bottom.
        if (length && top && bottom) {
            paper.nImageAreaLengthRes = opened.nImageAreaLengthRes;
            paper.nImageAreaLength = opened.nImageAreaLength;
        } else {
            paper.nImageAreaLengthRes =
                static_cast<int16_t>(paper.nPaperLengthRes - paper.nPhysicalOffsetY -
                                     (bottom ? openedBottom : convertedBottom));
        }
        // The die-cut pitch is the length plus the kept or converted gap; the black-mark pitch
        // equals the length.
        if (kind == kTypeDieCut) {
            paper.lblPitchDot =
                static_cast<uint16_t>(paper.nPaperLengthRes + (gap ? openedGap : convertedGap));
        } else {
            paper.lblPitchDot = static_cast<uint16_t>(paper.nPaperLengthRes);
        }
    } else if (top) {
        // Continuous tape: the bottom is the top.
        bottomDots = sameKind ? openedNumbers[7] + 256 * openedNumbers[8] : paper.nPhysicalOffsetY;
    }
    if (markWidth) {
        paper.nMarkWidth = opened.nMarkWidth;
    }
    if (markOffset) {
        paper.nMarkOffset = opened.nMarkOffset;
    }

    // reserved_12_ repeats the values above; a stored text that already says the same stays
    // as it was written.
    ReservedNumbers numbers = convertedNumbers;
    // Numbers 0–1 hold the top offset, and 7–8 hold the bottom. Numbers 2–5 hold the mark offset
    // and width, for black mark only. All other numbers, number 6 included, keep their converted
    // values.
    numbers[0] = LowByte(paper.nPhysicalOffsetY);
    numbers[1] = HighByte(paper.nPhysicalOffsetY);
    if (kind == kTypeBlackMark) {
        numbers[2] = LowByte(paper.nMarkOffset);
        numbers[3] = HighByte(paper.nMarkOffset);
        numbers[4] = LowByte(paper.nMarkWidth);
        numbers[5] = HighByte(paper.nMarkWidth);
    }
    numbers[7] = LowByte(bottomDots);
    numbers[8] = HighByte(bottomDots);
    // Equal numbers reuse the opened text itself, so an unchanged paper keeps its stored spelling
    // of reserved_12_.
    if (numbers == openedNumbers) {
        paper.reserved_12_ = opened.reserved_12_;
    } else {
        paper.reserved_12_ = FormatReservedNumbers(numbers);
    }
}

void TakeKindValuesFromPreset(const PaperDef& opened, bool blackMark,
                              std::span<const PaperDef> stored, PaperDef& paper) {
    const int16_t kind = blackMark ? kTypeBlackMark : paper.nType;
    // The kind the paper opened with keeps its own sensor values.
    if (kind == KindOf(opened)) {
        return;
    }
    for (const PaperDef& preset : stored) {
        // Only records with bPreset set count, in list order. The first one of the kind wins and
        // ends the search.
        if (preset.bPreset != 0 && KindOf(preset) == kind) {
            paper.nSensorID = preset.nSensorID;
            paper.MediaAtrInfo = preset.MediaAtrInfo;
            // An energy rank still equal to the opened one was not changed by the user, so the
            // preset's rank replaces it.
            if (paper.byEnergyRank == opened.byEnergyRank) {
                paper.byEnergyRank = preset.byEnergyRank;
            }
            return;
        }
    }
}

} // namespace qlx
