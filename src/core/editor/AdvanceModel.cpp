/*
 * Holds the advanced-settings dialog as three maps keyed by control id: control texts and states,
 * list items, and list selections. The constructor fills them from the paper record and its
 * reserved numbers, converting stored dots into the user's unit. TextEdited and the spin steps
 * change only the edit texts and their echo labels. Accept runs Validate first and writes the
 * record back only when every value is in range, using the reserved values copied at construction.
 */
#include "editor/AdvanceModel.h"

#include "app/FormatMessage.h"
#include "app/ResourceIds.h"
#include "app/Units.h"
#include "editor/ControlsToPaper.h"
#include "editor/SpinStep.h"
#include "editor/ValidatePaper.h"
#include "papers/ReservedNumbers.h"

namespace qlx {

namespace ac = advance_controls;

namespace {

// A kind list maps value v to item v + 2, so -2 is item 0 and 2 is item 4.
constexpr int kEnergyItems = 11; // ranks 0 to 10
constexpr int kKindItems = 5;    // values -2 to 2
constexpr int kNeutralItem = 2;  // value 0

} // namespace

// A resolution of 0 or below becomes 203, so SetEdit and Accept never divide by zero.
AdvanceModel::AdvanceModel(PaperDef& paper, bool bInch, char decimalSeparator,
                           int32_t nResolutionDpi, const StringSource& strings)
    : paper_(paper), bInch_(bInch), decimalSeparator_(decimalSeparator),
      nResolutionDpi_(nResolutionDpi > 0 ? nResolutionDpi : 203), strings_(strings) {
    const std::string unit = bInch_ ? "\"" : "mm";
    for (int id : {ac::kOffsetXUnit, ac::kOffsetYUnit, ac::kAfterFeedUnit}) {
        controls_[id].text = unit;
    }

    // The range label shows ±150.0 mm, or its inch equivalent to two decimals; the signed
    // conversion keeps the minus sign.
    auto shown = [this](const std::string& mm) {
        return ToLocaleDecimal(bInch_ ? MmTextToInchTextSigned(mm, 2) : mm, decimalSeparator_);
    };
    const std::string range =
        "[ " + shown(FormatFixed(-150.0, 1)) + " - " + shown(FormatFixed(150.0, 1)) + " ]";
    controls_[ac::kOffsetXRange].text = range;
    controls_[ac::kOffsetYRange].text = range;

    auto& energy = listItems_[ac::kEnergyRank];
    for (int i = 0; i < kEnergyItems; ++i) {
        energy.push_back(std::to_string(i));
    }
    // A stored rank above 10 selects the last item, 10.
    selections_[ac::kEnergyRank] = std::min<int>(paper_.byEnergyRank, kEnergyItems - 1);

    std::vector<std::string> kindItems;
    for (int id = resource::string::kKindValueFirst; id <= resource::string::kKindValueLast; ++id) {
        kindItems.push_back(strings_.String(id));
    }
    // All twelve numbers are kept; Accept writes back every one except 9 and 10 unchanged.
    const ReservedNumbers numbers = ParseReservedNumbers(paper_.reserved_12_);
    for (size_t i = 0; i < numbers.size(); ++i) {
        reservedValues_[i] = static_cast<int16_t>(numbers[i]);
    }
    // A value outside -2..2 has no item: the list shows none, and OK then keeps the value.
    auto itemOf = [](int value) {
        const int item = value + kNeutralItem;
        return item >= 0 && item < kKindItems ? item : -1;
    };
    for (int list :
         {ac::kDieCutValue9, ac::kDieCutValue10, ac::kBlackMarkValue9, ac::kBlackMarkValue10}) {
        listItems_[list] = kindItems;
        const bool value9 = list == ac::kDieCutValue9 || list == ac::kBlackMarkValue9;
        // The two "9" lists read value 9 and the others value 10; value -1 selects item 1, and
        // value 3 selects none.
        selections_[list] = itemOf(reservedValues_[value9 ? 9 : 10]);
    }
    const bool dieCut = paper_.nType == kTypeDieCut;
    const bool blackMark = paper_.nType == kTypeBlackMark;
    // A disabled list is forced to the neutral item, overriding what itemOf chose; Accept never
    // reads a list whose kind does not match nType.
    auto setList = [this](int list, bool enabled) {
        controls_[list].enabled = enabled;
        if (!enabled) {
            selections_[list] = kNeutralItem;
        }
    };
    setList(ac::kDieCutValue9, dieCut);
    setList(ac::kDieCutValue10, dieCut);
    setList(ac::kBlackMarkValue9, blackMark);
    setList(ac::kBlackMarkValue10, blackMark);

    SetEdit(ac::kOffsetX, ac::kOffsetXEcho, paper_.nVirtualOffsetX);
    SetEdit(ac::kOffsetY, ac::kOffsetYEcho, paper_.nVirtualOffsetY);
    // The after-feed is stored as text and has no echo label, hence echo 0.
    SetEdit(ac::kAfterFeed, 0, ParseDotDouble(paper_.nAfterFeedPlus));
}

// At 203 dpi, 24 dots show as 24 × 254 / 2030 = 3.0029 → "3.0" mm, or 24 / 203 = 0.118 → "0.12"
// inch, then with the locale's separator.
void AdvanceModel::SetEdit(int id, int echo, double dots) {
    std::string text;
    if (bInch_) {
        const float inch = static_cast<float>(dots / nResolutionDpi_);
        text = FormatFixed(RoundToDecimalsSigned(inch, 2), 2);
    } else {
        const float mm = static_cast<float>(dots * 254.0 / (nResolutionDpi_ * 10.0));
        text = FormatFixed(RoundToDecimalsSigned(mm, 1), 1);
    }
    text = ToLocaleDecimal(text, decimalSeparator_);
    if (echo != 0) {
        controls_[echo].text = text + (bInch_ ? " \"" : " mm");
    }
    controls_[id].text = std::move(text);
}

const ControlState& AdvanceModel::Control(int id) const {
    // An unknown id gets a shared default state (empty, enabled, visible) instead of inserting an
    // entry into the map.
    static const ControlState kNone;
    const auto it = controls_.find(id);
    return it == controls_.end() ? kNone : it->second;
}

const std::vector<std::string>& AdvanceModel::ListItems(int list) const {
    static const std::vector<std::string> kNone;
    const auto it = listItems_.find(list);
    return it == listItems_.end() ? kNone : it->second;
}

int AdvanceModel::Selection(int list) const {
    const auto it = selections_.find(list);
    return it == selections_.end() ? -1 : it->second;
}

// An index outside the list is ignored, and so is any index for a list with no items.
void AdvanceModel::Select(int list, int index) {
    const auto& items = ListItems(list);
    if (index >= 0 && index < static_cast<int>(items.size())) {
        selections_[list] = index;
    }
}

int AdvanceModel::EchoOf(int id) const {
    return id == ac::kOffsetX ? ac::kOffsetXEcho : id == ac::kOffsetY ? ac::kOffsetYEcho : 0;
}

FilterOutcome AdvanceModel::TextEdited(int id, std::string_view newText, TextSelection selection) {
    if (id != ac::kOffsetX && id != ac::kOffsetY && id != ac::kAfterFeed) {
        return FilterOutcome{true, std::string(newText), selection};
    }
    // The stored text becomes whatever the filter returns, and the echo label is rebuilt from it.
    FilterOutcome f = FilterDecimalInput(controls_[id].text, newText, selection, decimalSeparator_,
                                         AdvanceValueRules(bInch_));
    controls_[id].text = f.text;
    if (const int echo = EchoOf(id); echo != 0) {
        controls_[echo].text = f.text + (bInch_ ? " \"" : " mm");
    }
    return f;
}

void AdvanceModel::Step(int spin, bool up) {
    int id = 0;
    double bound = 0;
    if (spin == ac::kOffsetXSpin || spin == ac::kOffsetYSpin) {
        id = spin == ac::kOffsetXSpin ? ac::kOffsetX : ac::kOffsetY;
        // Offsets step against a bound of ±150 and the after-feed against ±10; any other spin id
        // does nothing.
        bound = up ? 150.0 : -150.0;
    } else if (spin == ac::kAfterFeedSpin) {
        id = ac::kAfterFeed;
        bound = up ? 10.0 : -10.0;
    } else {
        return;
    }
    controls_[id].text = SpinStep(controls_[id].text, up, bound, bInch_, decimalSeparator_);
    if (const int echo = EchoOf(id); echo != 0) {
        controls_[echo].text = controls_[id].text + (bInch_ ? " \"" : " mm");
    }
}

void AdvanceModel::StepUp(int spin) {
    Step(spin, true);
}

void AdvanceModel::StepDown(int spin) {
    Step(spin, false);
}

std::optional<std::string> AdvanceModel::Validate() const {
    auto read = [this](int id) {
        return ParseScaledDecimal(Control(id).text, 3, decimalSeparator_);
    };
    // Limits are in thousandths of the shown unit: 150000 is 150.000 mm and 5910 is 5.910 inch.
    // The first failing check, in the order X, Y, after-feed, gives the message.
    const int32_t offsetLimit = bInch_ ? 5910 : 150000;
    const int32_t feedLimit = bInch_ ? 390 : 10000;
    const struct {
        int id;
        int label;
        int32_t limit;
    } checks[] = {{ac::kOffsetX, resource::string::kLabelOffsetX, offsetLimit},
                  {ac::kOffsetY, resource::string::kLabelOffsetY, offsetLimit},
                  {ac::kAfterFeed, resource::string::kLabelAfterFeed, feedLimit}};
    for (const auto& check : checks) {
        const int32_t v = read(check.id);
        if (v < -check.limit || v > check.limit) {
            return FormatMessage(strings_.String(resource::string::kEnterValidValue),
                                 {strings_.String(check.label)}) +
                   FormatRangeText(-check.limit, check.limit, bInch_, decimalSeparator_);
        }
    }
    return std::nullopt;
}

std::optional<std::string> AdvanceModel::Accept() {
    if (auto message = Validate()) {
        return message;
    }
    auto dots = [this](int id) {
        // Uses the same thousandths text that Validate accepted, so a refused value never reaches
        // the record.
        return ThousandthsToDots(ParseScaledDecimal(Control(id).text, 3, decimalSeparator_), bInch_,
                                 nResolutionDpi_);
    };
    paper_.nVirtualOffsetX = static_cast<int16_t>(dots(ac::kOffsetX));
    paper_.nVirtualOffsetY = static_cast<int16_t>(dots(ac::kOffsetY));
    // Both offsets are also written as decimal text into nDieStartRevPlus and wDieStartFwdPlus.
    paper_.nDieStartRevPlus = std::to_string(paper_.nVirtualOffsetX);
    paper_.wDieStartFwdPlus = std::to_string(paper_.nVirtualOffsetY);
    paper_.nAfterFeedPlus = std::to_string(static_cast<int16_t>(dots(ac::kAfterFeed)));

    // With no rank selected, the stored rank stays as it was.
    if (const int rank = Selection(ac::kEnergyRank); rank >= 0) {
        paper_.byEnergyRank = static_cast<uint8_t>(rank);
    }
    auto takeValue = [this](int list, int index) {
        if (const int item = Selection(list); item >= 0) {
            // The item is turned back into a value by subtracting 2; with no selection, the stored
            // value is kept, even one outside -2..2.
            reservedValues_[static_cast<size_t>(index)] = static_cast<int16_t>(item - 2);
        }
    };
    if (paper_.nType == kTypeDieCut) {
        takeValue(ac::kDieCutValue9, 9);
        takeValue(ac::kDieCutValue10, 10);
    } else if (paper_.nType == kTypeBlackMark) {
        takeValue(ac::kBlackMarkValue9, 9);
        takeValue(ac::kBlackMarkValue10, 10);
    }
    ReservedNumbers numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = reservedValues_[i];
    }
    paper_.reserved_12_ = FormatReservedNumbers(numbers);
    return std::nullopt;
}

} // namespace qlx
