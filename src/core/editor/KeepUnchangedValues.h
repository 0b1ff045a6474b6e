#pragma once

#include "editor/PaperTexts.h"
#include "papers/PaperDef.h"

#include <span>

namespace qlx {

// After the save conversion: every value whose text the user left as the editor showed it
// keeps the values the record held when the editor opened, and only what depends on a
// changed text is computed anew. A text shows a stored value rounded to 0.1 mm or 0.01 inch,
// so converting it back would move a value by up to half of that (a paper saved in
// millimetres and saved again in inches would lose dots); Overwrite without a change thus
// writes the record exactly as it was. `opened` is the record as the editor opened it (kind
// 76 for black mark) and `openedTexts` the texts it showed then; `paper` is the converted
// record (kind 75 for black mark, with `blackMark` set).
void KeepUnchangedValues(const PaperDef& opened, const PaperTexts& openedTexts,
                         const PaperTexts& texts, bool blackMark, PaperDef& paper);

// When the saved kind differs from the kind the paper opened with, the values a printer uses
// to find the label edge (nSensorID, MediaAtrInfo) and the energy rank come from the first
// preset of the saved kind among `stored`; an energy rank the user already changed in the
// advanced settings stays. Without a preset of that kind nothing changes.
void TakeKindValuesFromPreset(const PaperDef& opened, bool blackMark,
                              std::span<const PaperDef> stored, PaperDef& paper);

} // namespace qlx
