#pragma once

#include "app/ModelProfile.h"

#include <cstdint>
#include <string>

namespace qlx {

// The value boxes of the paper editor that have limits of their own.
enum class EditorField {
    Width,
    Length,
    BlackMarkLength, // the length of black-mark tape, which must hold a mark
    Gap,
    RightMargin,
    LeftMargin,
    TopMargin,
    BottomMargin,
    MarkWidth,
    MarkOffset,
};

// One field's limits in hundredths of a millimetre, the one place they are written: the spin
// arrows stop at them, the range labels show them and the save checks hold the value to
// them (where a check's limit depends on the paper itself, as for the margins, it says so).
// Inch limits are these converted and rounded to hundredths of an inch.
struct FieldLimits {
    int32_t minimumMm100;
    int32_t maximumMm100;
};
FieldLimits LimitsOf(EditorField field, const ModelProfile& profile);

// A limit as the range labels show it, with '.': "11.9" in millimetres, "0.47" in inches.
std::string LimitText(int32_t mm100, bool inch);
// A limit in thousandths of the unit, as the save checks compare: 11900 in millimetres, 470
// in inches (the inch text above, so labels and checks always agree).
int32_t LimitThousandths(int32_t mm100, bool inch);
// A limit in millimetres, as the spin arrows take it.
inline double LimitMm(int32_t mm100) {
    return mm100 / 100.0;
}

} // namespace qlx
