/*
 * Holds the state of the paper editor dialog, keyed by control number, with no window of its own.
 * The constructor fills each control's text, echo, unit and enabled state from the paper record
 * and then snapshots both record and texts. TextEdited and the spin steps filter and mirror values
 * as the user types. The kind list decides which values are enabled and which length range shows.
 * A save converts the texts back into paper_ and keeps the stored values of unchanged texts. It
 * then checks the result against the stored papers and hands a copy of the list with the paper in
 * place to a publish function.
 */
#include "editor/PaperEditorModel.h"

#include "app/ResourceIds.h"
#include "app/Units.h"
#include "editor/ControlsToPaper.h"
#include "editor/FieldLimits.h"
#include "editor/FilterDecimalInput.h"
#include "editor/KeepUnchangedValues.h"
#include "editor/NameText.h"
#include "editor/SpinStep.h"
#include "editor/ValidatePaper.h"
#include "papers/ReservedNumbers.h"

#include <algorithm>
#include <memory>
#include <span>

namespace qlx {

namespace pc = paper_controls;

namespace {

constexpr PaperEditorMode kModeEdit = PaperEditorMode::Edit;

} // namespace

PaperEditorModel::PaperEditorModel(PaperDef& paper, PaperEditorRequest setup,
                                   const StringSource& strings)
    : paper_(paper), setup_(std::move(setup)), strings_(strings) {
    const EditorSettings& s = setup_.settings;
    const ModelProfile& profile = s.profile;
    // Each value box with its echo, its arrows and the limits the arrows stop at.
    const auto value = [&profile](int id, int echo, int spin, EditorField field) {
        const FieldLimits limits = LimitsOf(field, profile);
        return ValueControl{id, echo, spin, LimitMm(limits.maximumMm100),
                            LimitMm(limits.minimumMm100)};
    };
    values_ = {
        value(pc::kWidth, pc::kWidthEcho, pc::kWidthSpin, EditorField::Width),
        value(pc::kLength, pc::kLengthEcho, pc::kLengthSpin, EditorField::Length),
        value(pc::kGap, pc::kGapEcho, pc::kGapSpin, EditorField::Gap),
        value(pc::kRightMargin, pc::kRightEcho, pc::kRightSpin, EditorField::RightMargin),
        value(pc::kLeftMargin, pc::kLeftEcho, pc::kLeftSpin, EditorField::LeftMargin),
        value(pc::kTopMargin, pc::kTopEcho, pc::kTopSpin, EditorField::TopMargin),
        value(pc::kBottomMargin, pc::kBottomEcho, pc::kBottomSpin, EditorField::BottomMargin),
        value(pc::kMarkWidth, pc::kMarkWidthEcho, pc::kMarkWidthSpin, EditorField::MarkWidth),
        value(pc::kMarkOffset, pc::kMarkOffsetEcho, pc::kMarkOffsetSpin, EditorField::MarkOffset),
    };

    // Title and the Overwrite button, which only editing offers.
    title_ = strings_.String(setup_.mode == kModeEdit ? resource::string::kEditPaperTitle
                                                      : resource::string::kNewPaperTitle);
    // Overwrite replaces an existing paper, so a new paper has no use for it.
    controls_[pc::kOverwrite].visible = setup_.mode == kModeEdit;

    // A black-mark paper is stored as die-cut with kind code 2.
    if (ParseReservedNumbers(paper_.reserved_12_)[6] == 2) {
        paper_.nType = kTypeBlackMark;
    }

    // The unit labels show '"' for inches and "mm" for millimetres.
    const std::string unit = s.bInch ? "\"" : "mm";
    for (int id :
         {pc::kWidthUnit, pc::kLengthUnit, pc::kGapUnit, pc::kMarginUnit1, pc::kMarginUnit2,
          pc::kMarginUnit3, pc::kMarginUnit4, pc::kMarkWidthUnit, pc::kMarkOffsetUnit}) {
        controls_[id].text = unit;
    }

    // This is cleared before opened_ is taken, so the snapshot and any saved record both hold 0.
    paper_.bProtected = 0;

    // Each unit has its own name array, and the name shown is the one for the current unit.
    controls_[pc::kName].text =
        NameToUtf8(s.bInch ? paper_.szPaperName_inch : paper_.szPaperName_mm);

    // The resolution falls back to 203 dpi when the profile gives none, as ShowDots does.
    const int32_t r = profile.nResolutionDpi > 0 ? profile.nResolutionDpi : 203;
    if (s.bInch) {
        // Width and length are stored in tenths of a millimetre: 620 shows as 62.0 mm, or 2.44
        // inches (620 / 254 = 2.441).
        SetValue(pc::kWidth, FormatFixed(RoundToDecimals(paper_.nPaperWidth / 254.0f, 2), 2));
        SetValue(pc::kLength, FormatFixed(RoundToDecimals(paper_.nPaperLength / 254.0f, 2), 2));
    } else {
        SetValue(pc::kWidth, FormatFixed(RoundToDecimals(paper_.nPaperWidth / 10.0f, 1), 1));
        SetValue(pc::kLength, FormatFixed(RoundToDecimals(paper_.nPaperLength / 10.0f, 1), 1));
    }
    // The right margin is derived: paper width minus left offset minus image width, in dots.
    SetValue(pc::kRightMargin,
             ShowDots(paper_.nPaperWidthRes - paper_.nPhysicalOffsetX - paper_.nImageAreaWidthRes));
    SetValue(pc::kTopMargin, ShowDots(paper_.nPhysicalOffsetY));
    SetValue(pc::kLeftMargin, ShowDots(paper_.nPhysicalOffsetX));
    // Continuous tape has no bottom of its own, so it shows the top margin there.
    SetValue(pc::kBottomMargin, paper_.nType == kTypeContinuous
                                    ? ShowDots(paper_.nPhysicalOffsetY)
                                    : ShowDots(paper_.nPaperLengthRes - paper_.nPhysicalOffsetY -
                                               paper_.nImageAreaLengthRes));
    SetValue(pc::kMarkWidth, ShowDots(paper_.nMarkWidth));
    {
        // The only signed value: rounded on its magnitude.
        const float v = s.bInch ? static_cast<float>(static_cast<double>(paper_.nMarkOffset) / r)
                                : static_cast<float>(paper_.nMarkOffset * 254.0 / (r * 10.0));
        const int digits = s.bInch ? 2 : 1;
        // At 203 dpi, −24 dots give −24 × 254 / 2030 = −3.003, shown as −3.0 mm.
        SetValue(pc::kMarkOffset, FormatFixed(RoundToDecimalsSigned(v, digits), digits));
    }
    {
        // The gap is the pitch minus the length in dots: 24 dots at 203 dpi give 3.0 mm.
        const float gapDots = static_cast<float>(paper_.lblPitchDot - paper_.nPaperLengthRes);
        SetValue(pc::kGap, ShowMm(static_cast<float>(gapDots * 254.0 / (r * 10.0))));
    }

    // Width range; the length range follows the kind.
    controls_[pc::kWidthRange].text = RangeLabel(EditorField::Width);

    kindNames_ = {strings_.String(resource::string::kKindContinuous),
                  strings_.String(resource::string::kKindDieCut),
                  strings_.String(resource::string::kKindBlackMark)};
    // ApplyKind runs after every text is filled, so copying top to bottom for continuous tape sees
    // the real top.
    kindSelection_ = SelectionFromKind(paper_.nType);
    ApplyKind();

    // OK starts as the caller says and is cleared for a full list; filling the name counts
    // as a change of the name, which enables OK unless the list is full.
    controls_[pc::kOk].enabled = !setup_.bListFull;

    // The snapshot is taken last, after the kind code has become kind 76 and every text is set.
    // KeepUnchangedValues then compares against exactly what the user first saw.
    opened_ = paper_;
    openedTexts_ = Texts();
}

const ControlState& PaperEditorModel::Control(int id) const {
    // An unknown id gets a shared default state; nothing is added to the map.
    static const ControlState kNone;
    const auto it = controls_.find(id);
    return it == controls_.end() ? kNone : it->second;
}

bool PaperEditorModel::OkEnabled() const {
    return Control(pc::kOk).enabled;
}

PaperTexts PaperEditorModel::Texts() const {
    PaperTexts t;
    t.name = Control(pc::kName).text;
    t.width = Control(pc::kWidth).text;
    t.length = Control(pc::kLength).text;
    t.gap = Control(pc::kGap).text;
    t.rightMargin = Control(pc::kRightMargin).text;
    t.leftMargin = Control(pc::kLeftMargin).text;
    t.topMargin = Control(pc::kTopMargin).text;
    t.bottomMargin = Control(pc::kBottomMargin).text;
    t.markWidth = Control(pc::kMarkWidth).text;
    t.markOffset = Control(pc::kMarkOffset).text;
    t.kindSelection = kindSelection_;
    return t;
}

PreviewBitmaps PaperEditorModel::Bitmaps() const {
    // The preview pictures depend on the kind and on the sign of the mark offset text.
    return ChoosePreviewBitmaps(previewType_, MarkOffsetNegative());
}

const PaperEditorModel::ValueControl* PaperEditorModel::FindValue(int id) const {
    for (const ValueControl& v : values_) {
        // A linear search over the nine value boxes.
        if (v.value == id) {
            return &v;
        }
    }
    return nullptr;
}

const PaperEditorModel::ValueControl* PaperEditorModel::FindSpin(int arrow) const {
    for (const ValueControl& v : values_) {
        if (v.spin == arrow) {
            return &v;
        }
    }
    return nullptr;
}

std::string PaperEditorModel::Echo(const std::string& text) const {
    return text + (setup_.settings.bInch ? " \"" : " mm");
}

// Ids that are not value boxes are ignored. The text is put into the locale's separator before it
// fills both the box and its echo.
void PaperEditorModel::SetValue(int id, std::string text) {
    const ValueControl* v = FindValue(id);
    if (v == nullptr) {
        return;
    }
    text = ToLocaleDecimal(text, setup_.settings.decimalSeparator);
    controls_[v->echo].text = Echo(text);
    controls_[id].text = std::move(text);
}

std::string PaperEditorModel::ShowMm(float mm) const {
    if (setup_.settings.bInch) {
        // Millimetres divided by 25.4 give inches, rounded to two decimals.
        return FormatFixed(RoundToDecimals(static_cast<float>(mm / 25.4), 2), 2);
    }
    return FormatFixed(RoundToDecimals(mm, 1), 1);
}

// At 203 dpi, 24 dots show as 0.12" (24 / 203 = 0.118) or 3.0 mm (24 × 254 / 2030).
std::string PaperEditorModel::ShowDots(int32_t dots) const {
    const int32_t r =
        setup_.settings.profile.nResolutionDpi > 0 ? setup_.settings.profile.nResolutionDpi : 203;
    if (setup_.settings.bInch) {
        const float inch = static_cast<float>(static_cast<double>(dots) / r);
        return FormatFixed(RoundToDecimals(inch, 2), 2);
    }
    const float mm = static_cast<float>(dots * 254.0 / (r * 10.0));
    return FormatFixed(RoundToDecimals(mm, 1), 1);
}

// The label is built with '.' and then localised, so a width label starts "[ 11,9 - " in a comma
// locale.
std::string PaperEditorModel::RangeLabel(EditorField field) const {
    const EditorSettings& s = setup_.settings;
    const FieldLimits limits = LimitsOf(field, s.profile);
    const std::string text = "[ " + LimitText(limits.minimumMm100, s.bInch) + " - " +
                             LimitText(limits.maximumMm100, s.bInch) + " ]";
    return ToLocaleDecimal(text, s.decimalSeparator);
}

// Black-mark tape has its own length minimum, since it must hold a mark.
std::string PaperEditorModel::LengthRangeText() const {
    return RangeLabel(previewType_ == kTypeBlackMark ? EditorField::BlackMarkLength
                                                     : EditorField::Length);
}

// Copies the text rather than a value, so the bottom shows exactly what the top shows.
void PaperEditorModel::CopyTopToBottom() {
    controls_[pc::kBottomMargin].text = controls_[pc::kTopMargin].text;
    controls_[pc::kBottomEcho].text = Echo(controls_[pc::kTopMargin].text);
}

// Called at open and on each kind change. It sets previewType_, which the length range and the
// preview bitmaps read.
void PaperEditorModel::ApplyKind() {
    const int16_t kind = KindFromSelection(kindSelection_);
    previewType_ = kind;
    const bool continuous = kind == kTypeContinuous;
    const bool dieCut = kind == kTypeDieCut;
    const bool blackMark = kind == kTypeBlackMark;
    // A disabled value's spin arrow is disabled with it, so that a value the kind does not
    // use (the bottom margin of continuous tape above all) cannot be stepped either.
    auto enable = [this](int value, int spin, bool on) {
        controls_[value].enabled = on;
        controls_[spin].enabled = on;
    };
    enable(pc::kLength, pc::kLengthSpin, !continuous);
    enable(pc::kGap, pc::kGapSpin, dieCut);
    enable(pc::kMarkWidth, pc::kMarkWidthSpin, blackMark);
    enable(pc::kMarkOffset, pc::kMarkOffsetSpin, blackMark);
    enable(pc::kBottomMargin, pc::kBottomSpin, !continuous);
    controls_[pc::kLengthEcho].visible = !continuous;
    controls_[pc::kGapEcho].visible = dieCut;
    controls_[pc::kMarkWidthEcho].visible = blackMark;
    controls_[pc::kMarkOffsetEcho].visible = blackMark;
    if (continuous) {
        CopyTopToBottom();
    }
    // The echo is refreshed on every kind change, so it matches the bottom text even when nothing
    // was copied.
    controls_[pc::kBottomEcho].text = Echo(controls_[pc::kBottomMargin].text);
    controls_[pc::kLengthRange].text = LengthRangeText();
}

bool PaperEditorModel::KindChanged(int selection) {
    kindSelection_ = selection;
    ApplyKind();
    // Every kind change reports true, since the preview follows the kind.
    return true;
}

bool PaperEditorModel::MarkOffsetNegative() const {
    return IsMarkOffsetNegative(Control(pc::kMarkOffset).text, setup_.settings.decimalSeparator);
}

PaperEditorModel::EditOutcome PaperEditorModel::TextEdited(int id, std::string_view newText,
                                                           TextSelection selection) {
    EditOutcome out;
    // Any edit of the name enables OK unless the list is full, even when the filter refuses the
    // change.
    if (id == pc::kName) {
        if (!setup_.bListFull) {
            controls_[pc::kOk].enabled = true;
        }
        const FilterOutcome f = FilterNameInput(Text(pc::kName), newText, selection);
        Text(pc::kName) = f.text;
        out.text = f.text;
        out.selection = f.selection;
        return out;
    }
    const ValueControl* v = FindValue(id);
    // A control that is not a value box gets its change back unfiltered.
    if (v == nullptr) {
        out.text = std::string(newText);
        out.selection = selection;
        return out;
    }
    const EditorSettings& s = setup_.settings;
    if (id == pc::kTopMargin) {
        // A top-margin edit writes the selected kind into the record's nType.
        paper_.nType = KindFromSelection(kindSelection_);
    }
    // Taken before filtering, so NeedsRepaint can compare the mark offset before and after.
    const std::string markOffsetBefore = Control(pc::kMarkOffset).text;
    const FilterOutcome f = FilterDecimalInput(Text(id), newText, selection, s.decimalSeparator,
                                               PaperValueRules(s.bInch, id == pc::kMarkOffset));
    Text(id) = f.text;
    controls_[v->echo].text = Echo(f.text);
    // Continuous tape mirrors the filtered top text into the bottom after every top edit.
    if (id == pc::kTopMargin && KindFromSelection(kindSelection_) == kTypeContinuous) {
        CopyTopToBottom();
    }
    if (id == pc::kMarkOffset) {
        out.repaint = NeedsRepaint(markOffsetBefore, f.text, s.decimalSeparator);
    }
    out.text = f.text;
    out.selection = f.selection;
    return out;
}

// The value box is found by its arrow. A disabled arrow changes nothing and returns false, though
// the record's kind has already been synchronised.
bool PaperEditorModel::Step(int arrow, bool up, int steps) {
    const ValueControl* v = FindSpin(arrow);
    if (v == nullptr) {
        return false;
    }
    paper_.nType = KindFromSelection(kindSelection_);
    if (!Control(arrow).enabled) {
        return false;
    }
    const EditorSettings& s = setup_.settings;
    const std::string before = Text(v->value);
    // Up steps toward the maximum and down toward the minimum, in the current unit and separator.
    Text(v->value) = SpinStep(Text(v->value), up, up ? v->upBoundMm : v->downBoundMm, s.bInch,
                              s.decimalSeparator, steps);
    controls_[v->echo].text = Echo(Text(v->value));
    if (v->value == pc::kTopMargin && KindFromSelection(kindSelection_) == kTypeContinuous) {
        CopyTopToBottom();
    }
    // Returns true only for a mark offset change that NeedsRepaint reports.
    return v->value == pc::kMarkOffset && NeedsRepaint(before, Text(v->value), s.decimalSeparator);
}

bool PaperEditorModel::StepUp(int arrow, int steps) {
    return Step(arrow, true, steps);
}

bool PaperEditorModel::StepDown(int arrow, int steps) {
    return Step(arrow, false, steps);
}

// The advanced dialog edits paper_ through this reference, so its kind must match the selection
// first.
PaperDef& PaperEditorModel::PrepareAdvanced() {
    paper_.nType = KindFromSelection(kindSelection_);
    return paper_;
}

// The lowest free paper size, or the current one when the list has none.
int16_t PaperEditorModel::FirstFreePaperSize(const PaperList& stored, int16_t current) {
    return stored.LowestFreePaperSize().value_or(current);
}

// The order matters. ControlsToPaper overwrites fields from the texts; KeepUnchangedValues then
// restores those whose text is unchanged. Only after that are a changed kind's preset values
// taken, which read the kept energy rank.
void PaperEditorModel::Convert(const PaperList& stored) {
    const PaperTexts texts = Texts();
    bBlackMark_ = false;
    bBlackMark_ = ControlsToPaper(texts, setup_.settings, paper_);
    KeepUnchangedValues(opened_, openedTexts_, texts, bBlackMark_, paper_);
    // The count is clamped to the list's capacity, so the span never runs past the slots.
    const int count = std::clamp(stored.count, 0, PaperList::kCapacity);
    TakeKindValuesFromPreset(opened_, bBlackMark_,
                             std::span<const PaperDef>(stored.slots.data(), count), paper_);
}

// Checks the texts and the converted record against the stored papers, with edit mode passed on.
std::optional<PaperCheckFailure> PaperEditorModel::Validate(const PaperList& stored) {
    const int count = std::clamp(stored.count, 0, PaperList::kCapacity);
    return CheckPaper(Texts(), paper_, bBlackMark_, setup_.settings,
                      std::span<const PaperDef>(stored.slots.data(), count),
                      setup_.mode == kModeEdit, strings_);
}

SaveOutcome PaperEditorModel::Publish(const PaperList& stored,
                                      const PublishEnvironment& environment,
                                      const PublishFunction& publish,
                                      const UserSourceWriter& writeUserSource,
                                      PublishVariant variant, int slot, int numberOfPapers) {
    // The source is written from a copy: the stored list changes only when the main dialog
    // takes the result.
    auto papers = std::make_shared<PaperList>(stored);
    // The edited paper and the new count go into the copy only. The shared pointer keeps that copy
    // alive as long as the writer exists.
    papers->slots[static_cast<size_t>(slot)] = paper_;
    papers->count = numberOfPapers;
    const SourceWriter writer = [papers, numberOfPapers, writeUserSource](const std::string& path) {
        return writeUserSource(*papers, path, numberOfPapers);
    };
    const PublishOutcome outcome = publish(environment, variant, writer, setup_.driverFolder);
    if (!outcome.ok) {
        // Why, when the driver update knows (a refused private folder, a tool that hung,
        // another program's change to the installed source).
        const std::string failed = strings_.String(resource::string::kInstallFailed);
        // Any reason from the driver update follows the general message after a blank line.
        return SaveOutcome{kEditorResultNone,
                           outcome.problem.empty() ? failed : failed + "\n\n" + outcome.problem};
    }
    // A successful Add or Replace reports which one, so the main dialog can take the result.
    return SaveOutcome{variant == PublishVariant::Add ? kEditorResultAdd : kEditorResultReplace,
                       std::nullopt};
}

SaveOutcome PaperEditorModel::AddAsNew(const PaperList& stored,
                                       const PublishEnvironment& environment,
                                       const PublishFunction& publish,
                                       const UserSourceWriter& writeUserSource) {
    // In edit mode the paper's id is remembered, so a refused or failed add can leave the edited
    // paper with its own id.
    const bool edit = setup_.mode == kModeEdit;
    const int16_t rememberedSize = paper_.nPaperSize;
    const std::string rememberedId = paper_.wPafMediaID;
    auto restoreId = [&] {
        if (edit) {
            paper_.nPaperSize = rememberedSize;
            paper_.wPafMediaID = rememberedId;
        }
    };
    // The conversion runs first: it writes wPafMediaID from the id the paper has now.
    Convert(stored);
    if (edit) {
        // A copy of an edited paper becomes a new paper with an id of its own.
        paper_.nPaperSize = FirstFreePaperSize(stored, paper_.nPaperSize);
        paper_.wPafMediaID = std::to_string(paper_.nPaperSize);
    }
    const int count = std::clamp(stored.count, 0, PaperList::kCapacity);
    if (auto failure = Validate(stored)) {
        restoreId();
        return SaveOutcome{kEditorResultNone, std::move(failure->message), failure->control};
    }
    // The full-list check comes after validation, so a validation message still reaches the user
    // first.
    if (count >= PaperList::kCapacity) {
        // OK is disabled for a full list; a hundred papers leave no slot to add to.
        restoreId();
        return SaveOutcome{kEditorResultNone, std::nullopt};
    }
    // The new paper goes into the first slot past the stored ones, and the list grows by one.
    SaveOutcome outcome = Publish(stored, environment, publish, writeUserSource,
                                  PublishVariant::Add, count, count + 1);
    // On a result of 0 the id is restored, as on every other failure above.
    if (outcome.result == 0) {
        // The paper stays what it was, so that Overwrite or another attempt starts from the
        // edited paper's own id.
        restoreId();
    }
    return outcome;
}

SaveOutcome PaperEditorModel::Overwrite(const PaperList& stored,
                                        const PublishEnvironment& environment,
                                        const PublishFunction& publish,
                                        const UserSourceWriter& writeUserSource) {
    // Overwrite only applies in edit mode; otherwise it returns a default outcome without
    // converting.
    if (setup_.mode != kModeEdit) {
        return SaveOutcome{};
    }
    Convert(stored);
    if (auto failure = Validate(stored)) {
        return SaveOutcome{kEditorResultNone, std::move(failure->message), failure->control};
    }
    const int count = std::clamp(stored.count, 0, PaperList::kCapacity);
    // The selected index must name a stored paper; otherwise nothing is published.
    if (setup_.selectedIndex < 0 || setup_.selectedIndex >= count) {
        return SaveOutcome{};
    }
    // The paper replaces its own slot, and the count stays the same.
    return Publish(stored, environment, publish, writeUserSource, PublishVariant::Replace,
                   setup_.selectedIndex, count);
}

} // namespace qlx
