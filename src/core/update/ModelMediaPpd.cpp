/*
 * Builds the PPD text for one model. It reads the model's preset tables through the MDT library
 * and asks the capabilities code for the paper and printable-area entries at the model's own
 * resolution. It then turns those entries into page sizes and writes them out as a PPD. Answer is
 * called twice for each code: first with a null buffer to get the count, then into buffers sized
 * from that count.
 */
#include "update/ModelMediaPpd.h"

#include "devcaps/BuildProfile.h"
#include "devcaps/CapabilityAnswers.h"
#include "devcaps/CapabilityTables.h"
#include "devcaps/DevMode.h"
#include "devcaps/ModelTableReader.h"
#include "update/MediaPpd.h"

#include <cstring>

namespace qlx {

std::optional<std::string> ModelMediaPpd::Make(const std::string& driverFolder,
                                               const std::string& modelCode,
                                               const std::string& driverName, bool inch) {
    using devcaps::CapabilityAnswers;
    const devcaps::BuildProfile& build = devcaps::BuildProfile::Wide();
    devcaps::CapabilityTables tables;
    if (!devcaps::ModelTableReader::Read(driverFolder, build.mdtLibraryName,
                                         devcaps::ModelTableReader::PresetTableName(modelCode),
                                         tables))
        return std::nullopt;
    const devcaps::ModelData& model = tables.Model();
    // A zero resolution would make the dots-to-points factor in PageSizesFromCapabilities divide
    // by zero.
    if (model.resolutionX == 0 || model.resolutionY == 0)
        return std::nullopt;

    // The model's own resolution and no private data: factors 1, the near side.
    devcaps::DevModeA devmode{};
    devmode.dmSize = devcaps::kDevModePublicSize;
    devmode.dmPrintQuality = static_cast<int16_t>(model.resolutionX);
    devmode.dmYResolution = static_cast<int16_t>(model.resolutionY);

    qlx::CapabilityAnswers answers;
    answers.dpiX = model.resolutionX;
    answers.dpiY = model.resolutionY;
    // With a null buffer, Answer returns only the number of entries.
    const uint32_t count =
        CapabilityAnswers::Answer(&tables, build, devcaps::code::kPapers, nullptr, &devmode);
    const uint32_t areas = CapabilityAnswers::Answer(&tables, build, devcaps::code::kPrintableAreas,
                                                     nullptr, &devmode);
    // Paper and area entries are paired by index, so differing counts would pair clips with the
    // wrong papers.
    if (count == devcaps::kNotAnswered || areas != count)
        return std::nullopt;
    answers.count = count;
    answers.papers.assign(size_t{count} * devcaps::kPaperEntryBytes, 0);
    answers.clips.assign(size_t{count} * devcaps::kAreaEntryBytes, 0);
    // With zero entries the fill calls are skipped, and WriteMediaPpd returns only the header
    // part.
    if (count > 0) {
        CapabilityAnswers::Answer(&tables, build, devcaps::code::kPapers, answers.papers.data(),
                                  &devmode);
        CapabilityAnswers::Answer(&tables, build, devcaps::code::kPrintableAreas,
                                  answers.clips.data(), &devmode);
    }
    // The driver name goes into NickName, so the queue keeps its make and model.
    return WriteMediaPpd(driverName, PageSizesFromCapabilities(answers, inch));
}

} // namespace qlx
